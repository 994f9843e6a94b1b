#include "model/CorteItens.h"

#include "util/Numeros.h"

#include <algorithm>

namespace tallora {

namespace {

// The marks, in the character type of the text being cut.
template <class Char>
struct Marcas;
template <>
struct Marcas<char16_t> {
    static constexpr TextoView inicio = u"<det nItem=", fim = u"</det>";
};
template <>
struct Marcas<char> {
    static constexpr std::string_view inicio = "<det nItem=", fim = "</det>";
};
constexpr TextoView kInicioItem = Marcas<char16_t>::inicio;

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
    // Where each CR LF pair goes, in the items text without them: the k-th (from 0) stood
    // at that place plus 2k.
    for (std::size_t cr = AcharCaractere(itens, u'\r'); cr != TextoView::npos; cr = AcharCaractere(itens, u'\r', cr + 1)) {
        if (cr + 1 < itens.size() && itens[cr + 1] == u'\n') {
            remocoes_.push_back(cr - 2 * remocoes_.size());
            ++cr;
        }
    }
    if (remocoes_.empty())
        return;
    // The copy, in the narrower form when it can, made in one go.
    auto copiar = [&](auto& copia) {
        using Char = typename std::decay_t<decltype(copia)>::value_type;
        copia.resize(itens.size() - 2 * remocoes_.size());
        auto saida = copia.begin();
        std::size_t copiado = 0;
        for (std::size_t k = 0; k <= remocoes_.size(); ++k) {
            const std::size_t ate = k < remocoes_.size() ? remocoes_[k] + 2 * k : itens.size();
            saida = std::transform(itens.begin() + std::ptrdiff_t(copiado), itens.begin() + std::ptrdiff_t(ate),
                                   saida, [](char16_t c) { return static_cast<Char>(c); });
            copiado = ate + 2;
        }
    };
    if (std::all_of(itens.begin(), itens.end(), [](char16_t c) { return c <= 0xFF; })) {
        copiar(estreito_.emplace());
    } else {
        copiar(semCrLf_);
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

Texto TextoDosItens(TextoView documento)
{
    const TextoDeItens itens(documento);
    if (!itens.Estreito())
        return Texto(itens.Ver());
    return TextoLargo(itens.VerEstreito());
}

Texto TextoLargo(std::string_view estreito)
{
    Texto r(estreito.size(), u'\0');
    std::transform(estreito.begin(), estreito.end(), r.begin(),
                   [](char c) { return char16_t(static_cast<unsigned char>(c)); });
    return r;
}

template <class Char>
std::size_t CorteDeItensDe<Char>::Achar(View marca) const
{
    // A mark can only start in the skipped text's last characters and end in the rest.
    const std::size_t cauda = std::min(saltado_.size(), marca.size() - 1);
    if (cauda > 0) {
        std::basic_string<Char> costura(View(saltado_).substr(saltado_.size() - cauda));
        costura.append(resto_.substr(pos_, marca.size() - 1));
        const std::size_t k = costura.find(marca);
        if (k != View::npos)
            return saltado_.size() - cauda + k;
    }
    std::size_t p;
    if constexpr (std::is_same_v<Char, char16_t>) {
        p = Pos(marca, resto_, pos_ + 1);
        p = p == 0 ? View::npos : p - 1;
    } else {
        p = resto_.find(marca, pos_);
    }
    return p == View::npos ? View::npos : saltado_.size() + (p - pos_);
}

template <class Char>
bool CorteDeItensDe<Char>::Proximo(View& item)
{
    constexpr View kInicio = Marcas<Char>::inicio, kFim = Marcas<Char>::fim;
    const std::size_t inicio = Achar(kInicio);
    if (inicio == View::npos)
        return false;
    const std::size_t fechamento = Achar(kFim);
    if (fechamento == View::npos || fechamento < inicio)
        return false;
    // The item reaches into the rest: its start tag is longer than the skipped text's
    // part that can hold it, and the closing tag cannot overlap the start tag.
    const std::size_t n = saltado_.size();
    const std::size_t fim = fechamento + kFim.size();
    const std::size_t inicioNoResto = pos_ + (inicio > n ? inicio - n : 0);
    const std::size_t fimNoResto = pos_ + (fim - n);
    if (inicio < n) {
        juntado_.assign(View(saltado_).substr(inicio));
        juntado_.append(resto_.substr(inicioNoResto, fimNoResto - inicioNoResto));
        item = juntado_;
        posicao_ = View::npos;
        saltado_.resize(inicio);
    } else {
        item = resto_.substr(inicioNoResto, fimNoResto - inicioNoResto);
        posicao_ = inicioNoResto;
        saltado_.append(resto_.substr(pos_, inicio - n));
    }
    pos_ = fimNoResto;
    return true;
}

template class CorteDeItensDe<char16_t>;
template class CorteDeItensDe<char>;

std::int32_t NumeroDoItem(TextoView item, char16_t aspas)
{
    // An item as cut begins with the mark, whose "nItem=" is then the first one: no
    // earlier place of "<det " starts it. (Pos counts from 1.)
    constexpr TextoView kAtributo = u"nItem=";
    constexpr std::size_t kNaMarca = kInicioItem.find(kAtributo) + 1;
    const std::size_t atributo = item.starts_with(kInicioItem) ? kNaMarca : Pos(kAtributo, item);
    const std::size_t primeiraAspa = AcharCaractere(item, aspas);
    const std::ptrdiff_t quantos = primeiraAspa == TextoView::npos ? 0 : std::ptrdiff_t(primeiraAspa + 1);
    TextoView numero = Copiar(item, std::ptrdiff_t(atributo) + 7, quantos);
    const std::size_t corte = AcharCaractere(numero, aspas);
    if (corte != TextoView::npos)
        numero = numero.substr(0, corte);
    return StrToInt(numero);
}

} // namespace tallora
