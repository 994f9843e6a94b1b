#include "util/DicionarioTags.h"

#include "util/Simd.h"

#include <atomic>

namespace tallora {

namespace {

// The hash of a name without regard to ASCII case, from its length and its first and
// last two characters: names are short, and this runs for every tag of every text. With
// bit 5 cleared, a letter hashes as its other case does.
std::uint32_t HashDobrado(const char16_t* p, std::size_t n)
{
    constexpr std::uint32_t kSemCaixa = ~std::uint32_t(0x00200020);
    const std::uint32_t inicio = (std::uint32_t(p[0]) | std::uint32_t(n > 1 ? p[1] : 0) << 16) & kSemCaixa;
    const std::uint32_t fim = (std::uint32_t(p[n - 1]) | std::uint32_t(n > 2 ? p[n - 2] : 0) << 16) & kSemCaixa;
    std::uint64_t h = (std::uint64_t(inicio) * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t(fim) * 0xC2B2AE3D27D4EB4Full) ^ n;
    h ^= h >> 29;
    return std::uint32_t(h * 0xBF58476D1CE4E5B9ull >> 32) | 1; // 0 marks a free slot
}

bool IguaisSemCaixa(const char16_t* a, TextoView maiusculas)
{
    for (std::size_t i = 0; i < maiusculas.size(); ++i)
        if (MaiusculaAscii(a[i]) != maiusculas[i])
            return false;
    return true;
}

std::size_t NomeInicial(TextoView texto) { return simd::FimDoNome(texto.data(), 0, texto.size()); }

} // namespace

TDicionarioTags::TDicionarioTags(const std::vector<TextoView>& nomes)
{
    static std::atomic<std::uint64_t> proxima{1};
    serie_ = proxima.fetch_add(1, std::memory_order_relaxed);
    dobrados_.emplace_back();
    variantes_.push_back({kTagDesconhecida});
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
        if (exato != kTagDesconhecida || exatos_.size() >= 0xFFFF)
            continue;
        if (dobrado == kTagDesconhecida) {
            if (dobrados_.size() > kMaisDobrados)
                continue;
            dobrado = TagId(dobrados_.size());
            dobrados_.push_back(MaiusculasAscii(nome));
            variantes_.emplace_back();
            const std::uint32_t h = HashDobrado(nome.data(), nome.size());
            std::uint32_t i = h & mascara_;
            while (tabela_[i].hash != 0)
                i = (i + 1) & mascara_;
            tabela_[i] = Vaga{h, dobrado, TagId(exatos_.size()), std::uint32_t(nome.size()), nome.data()};
        }
        variantes_[dobrado].push_back(TagId(exatos_.size()));
        exatos_.emplace_back(nome);
    }
    // The slots point at the dictionary's own copy of each first spelling.
    for (Vaga& vaga : tabela_)
        if (vaga.hash != 0)
            vaga.primeira = exatos_[vaga.exato].data();
}

const TDicionarioTags& TDicionarioTags::Vazio()
{
    static const TDicionarioTags vazio({});
    return vazio;
}

void TDicionarioTags::Ids(TextoView nome, TagId& exato, TagId& dobrado) const
{
    exato = dobrado = kTagDesconhecida;
    if (nome.empty())
        return;
    const std::uint32_t h = HashDobrado(nome.data(), nome.size());
    for (std::uint32_t i = h & mascara_; tabela_[i].hash != 0; i = (i + 1) & mascara_) {
        const Vaga& vaga = tabela_[i];
        if (vaga.hash != h || vaga.tamanho != nome.size())
            continue;
        // The first spelling the dictionary holds is the usual one; the others after.
        if (MesmoNome(vaga.primeira, nome.data(), nome.size())) {
            exato = vaga.exato;
            dobrado = vaga.dobrado;
            return;
        }
        if (!IguaisSemCaixa(nome.data(), dobrados_[vaga.dobrado]))
            continue;
        dobrado = vaga.dobrado;
        for (TagId v : variantes_[vaga.dobrado])
            if (exatos_[v] == nome)
                exato = v;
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

} // namespace tallora
