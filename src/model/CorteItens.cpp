#include "model/CorteItens.h"

#include "util/Numeros.h"

#include <algorithm>

namespace tallora {

namespace {
constexpr TextoView kInicioItem = u"<det nItem=";
constexpr TextoView kFimItem = u"</det>";
} // namespace

TextoDeItens::TextoDeItens(TextoView documento)
{
    const std::size_t total = Pos(u"<total", documento);
    const std::size_t det = Pos(kInicioItem, documento);
    if (det == 0 || total <= det)
        return;
    inicio_ = det - 1;
    const TextoView itens = documento.substr(inicio_, total - det);
    texto_ = itens;
    std::size_t copiado = 0;
    for (std::size_t cr = AcharCaractere(itens, u'\r'); cr != TextoView::npos; cr = AcharCaractere(itens, u'\r', cr + 1)) {
        if (cr + 1 < itens.size() && itens[cr + 1] == u'\n') {
            if (remocoes_.empty())
                semCrLf_.reserve(itens.size());
            semCrLf_.append(itens.substr(copiado, cr - copiado));
            remocoes_.push_back(semCrLf_.size());
            copiado = ++cr + 1;
        }
    }
    if (!remocoes_.empty()) {
        semCrLf_.append(itens.substr(copiado));
        texto_ = semCrLf_;
    }
}

std::size_t TextoDeItens::NoDocumento(std::size_t inicio, std::size_t tamanho) const
{
    // The removals up to `inicio` shift the piece by two each; one inside it changes it.
    const auto depois = std::upper_bound(remocoes_.begin(), remocoes_.end(), inicio);
    if (depois != remocoes_.end() && *depois < inicio + tamanho)
        return TextoView::npos;
    return inicio_ + inicio + 2 * std::size_t(depois - remocoes_.begin());
}

Texto TextoDosItens(TextoView documento) { return Texto(TextoDeItens(documento).Ver()); }

std::size_t CorteDeItens::Achar(TextoView marca) const
{
    // A mark can only start in the skipped text's last characters and end in the rest.
    const std::size_t cauda = std::min(saltado_.size(), marca.size() - 1);
    if (cauda > 0) {
        Texto costura(TextoView(saltado_).substr(saltado_.size() - cauda));
        costura.append(resto_.substr(pos_, marca.size() - 1));
        const std::size_t k = costura.find(marca);
        if (k != Texto::npos)
            return saltado_.size() - cauda + k;
    }
    const std::size_t p = Pos(marca, resto_, pos_ + 1);
    return p == 0 ? Texto::npos : saltado_.size() + (p - 1 - pos_);
}

bool CorteDeItens::Proximo(TextoView& item)
{
    const std::size_t inicio = Achar(kInicioItem);
    if (inicio == Texto::npos)
        return false;
    const std::size_t fechamento = Achar(kFimItem);
    if (fechamento == Texto::npos || fechamento < inicio)
        return false;
    // The item reaches into the rest: its start tag is longer than the skipped text's
    // part that can hold it, and the closing tag cannot overlap the start tag.
    const std::size_t n = saltado_.size();
    const std::size_t fim = fechamento + kFimItem.size();
    const std::size_t inicioNoResto = pos_ + (inicio > n ? inicio - n : 0);
    const std::size_t fimNoResto = pos_ + (fim - n);
    if (inicio < n) {
        juntado_.assign(TextoView(saltado_).substr(inicio));
        juntado_.append(resto_.substr(inicioNoResto, fimNoResto - inicioNoResto));
        item = juntado_;
        posicao_ = TextoView::npos;
        saltado_.resize(inicio);
    } else {
        item = resto_.substr(inicioNoResto, fimNoResto - inicioNoResto);
        posicao_ = inicioNoResto;
        saltado_.append(resto_.substr(pos_, inicio - n));
    }
    pos_ = fimNoResto;
    return true;
}

std::int32_t NumeroDoItem(TextoView item, char16_t aspas)
{
    const std::size_t atributo = Pos(u"nItem=", item);
    const std::size_t primeiraAspa = AcharCaractere(item, aspas);
    const std::ptrdiff_t quantos = primeiraAspa == TextoView::npos ? 0 : std::ptrdiff_t(primeiraAspa + 1);
    TextoView numero = Copiar(item, std::ptrdiff_t(atributo) + 7, quantos);
    const std::size_t corte = AcharCaractere(numero, aspas);
    if (corte != TextoView::npos)
        numero = numero.substr(0, corte);
    return StrToInt(numero);
}

} // namespace tallora
