#include "util/IndiceTags.h"

#include <algorithm>

namespace tallora {

namespace {

inline std::uint32_t Misturar(std::uint32_t h, char16_t c) { return (h ^ MaiusculaAscii(c)) * 0x01000193u; }

// The hash of a name without regard to ASCII case.
std::uint32_t HashDobrado(const char16_t* p, std::size_t n)
{
    std::uint32_t h = 0x811C9DC5u ^ std::uint32_t(n);
    for (std::size_t i = 0; i < n; ++i)
        h = Misturar(h, p[i]);
    return h | 1; // 0 marks a free slot
}

bool IguaisSemCaixa(const char16_t* a, TextoView maiusculas)
{
    for (std::size_t i = 0; i < maiusculas.size(); ++i)
        if (MaiusculaAscii(a[i]) != maiusculas[i])
            return false;
    return true;
}

std::size_t NomeInicial(TextoView texto)
{
    std::size_t n = 0;
    while (n < texto.size() && EhCaractereDeNome(texto[n]))
        ++n;
    return n;
}

} // namespace

TDicionarioTags::TDicionarioTags(const std::vector<TextoView>& nomes)
{
    dobrados_.emplace_back();
    variantes_.emplace_back();
    exatos_.emplace_back();
    std::size_t tamanho = 16;
    while (tamanho < nomes.size() * 4)
        tamanho *= 2;
    tabela_.resize(tamanho);
    mascara_ = std::uint32_t(tamanho - 1);

    for (TextoView nome : nomes) {
        if (nome.empty() || NomeInicial(nome) != nome.size())
            continue;
        TagId exato, dobrado;
        Ids(nome, exato, dobrado);
        if (exato != kTagDesconhecida)
            continue;
        if (dobrado == kTagDesconhecida) {
            dobrado = TagId(dobrados_.size());
            dobrados_.push_back(MaiusculasAscii(nome));
            variantes_.emplace_back();
            const std::uint32_t h = HashDobrado(nome.data(), nome.size());
            std::uint32_t i = h & mascara_;
            while (tabela_[i].hash != 0)
                i = (i + 1) & mascara_;
            tabela_[i] = Vaga{h, dobrado};
        }
        variantes_[dobrado].push_back(TagId(exatos_.size()));
        exatos_.emplace_back(nome);
    }
}

void TDicionarioTags::Ids(TextoView nome, TagId& exato, TagId& dobrado) const
{
    exato = dobrado = kTagDesconhecida;
    const std::uint32_t h = HashDobrado(nome.data(), nome.size());
    for (std::uint32_t i = h & mascara_; tabela_[i].hash != 0; i = (i + 1) & mascara_) {
        const Vaga& vaga = tabela_[i];
        if (vaga.hash != h || dobrados_[vaga.dobrado].size() != nome.size() ||
            !IguaisSemCaixa(nome.data(), dobrados_[vaga.dobrado]))
            continue;
        dobrado = vaga.dobrado;
        for (TagId v : variantes_[dobrado])
            if (exatos_[v] == nome) {
                exato = v;
                break;
            }
        return;
    }
}

TNomeTag TDicionarioTags::Nome(TNomeTag tag) const
{
    tag.dicionario = this;
    tag.nome = std::uint32_t(NomeInicial(tag.texto));
    tag.exato = tag.dobrado = kTagDesconhecida;
    if (tag.nome > 0)
        Ids(tag.texto.substr(0, tag.nome), tag.exato, tag.dobrado);
    return tag;
}

void TIndiceTags::Construir(TextoView texto, const TDicionarioTags& dicionario)
{
    dicionario_ = &dicionario;
    lidas_.clear();
    chaves_.clear();
    const char16_t* base = texto.data();
    const std::size_t n = texto.size();
    for (std::size_t p = AcharCaractere(texto, u'<'); p != TextoView::npos; p = AcharCaractere(texto, u'<', p + 1)) {
        const bool fechamento = p + 1 < n && base[p + 1] == u'/';
        const std::size_t inicio = p + 1 + (fechamento ? 1 : 0);
        std::size_t fim = inicio;
        while (fim < n && EhCaractereDeNome(base[fim]))
            ++fim;
        if (fim == inicio)
            continue;
        TagId exato, dobrado;
        dicionario.Ids(TextoView(base + inicio, fim - inicio), exato, dobrado);
        if (dobrado == kTagDesconhecida)
            continue;
        lidas_.push_back(OcorrenciaTag{std::uint32_t(p), exato, fim < n ? base[fim] : u'\0'});
        chaves_.push_back(std::uint32_t(dobrado) * 2 + (fechamento ? 1 : 0));
    }

    // Grouped by name and kind by counting, each group keeping text order.
    inicio_.assign(dicionario.QuantosDobrados() * 2 + 1, 0);
    for (std::uint32_t k : chaves_)
        ++inicio_[k + 1];
    for (std::size_t k = 1; k < inicio_.size(); ++k)
        inicio_[k] += inicio_[k - 1];
    ocorrencias_.resize(lidas_.size());
    livre_.assign(inicio_.begin(), inicio_.end() - 1);
    for (std::size_t i = 0; i < lidas_.size(); ++i)
        ocorrencias_[livre_[chaves_[i]]++] = lidas_[i];
}

} // namespace tallora
