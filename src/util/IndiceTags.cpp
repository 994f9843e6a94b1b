#include "util/IndiceTags.h"

#include "util/Simd.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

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

// Names are short: a loop beats a call to the library's comparison.
inline bool IguaisCurtos(const char16_t* a, const char16_t* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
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
    static std::atomic<std::uint64_t> proxima{1};
    serie_ = proxima.fetch_add(1, std::memory_order_relaxed);
    dobrados_.emplace_back();
    variantes_.emplace_back();
    exatos_.emplace_back();
    dobradoDe_.push_back(kTagDesconhecida);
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
        dobradoDe_.push_back(dobrado);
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
        if (IguaisCurtos(vaga.primeira, nome.data(), nome.size())) {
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

namespace {

// A short name by value: the bytes of a name of one to eight ASCII characters, read from
// `p` (which has eight characters to read), in one integer; 0 for any other name. Name
// characters are above 32, so the zeros after a shorter name tell its length.
inline std::uint64_t ChaveCurta(const char16_t* p, std::size_t tamanho)
{
    if (tamanho > 8)
        return 0;
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < tamanho; ++i) {
        if (p[i] >= 0x80)
            return 0;
        bytes |= std::uint64_t(p[i]) << (8 * i);
    }
    return bytes;
}

// The construction's work space, kept by each thread from text to text.
struct Rascunho {
    struct Aberto {
        TextoView nome;
        std::uint64_t chave; // ChaveCurta of the name, or 0
        TagId exato, dobrado;
    };
    std::vector<std::uint32_t> livre;
    std::vector<Aberto> abertos;
    // Names resolved lately in this text, by a hash of their ends and length.
    using Recente = Aberto;
    static constexpr std::size_t kRecentes = 64;
    std::array<Recente, kRecentes> recentes;
    // The ids of short names, by their key, in the dictionary of `serie`: kept from text
    // to text, as the texts of one kind of document use the same few dozen names.
    struct Curta {
        std::uint64_t chave = 0;
        TagId exato = kTagDesconhecida, dobrado = kTagDesconhecida;
    };
    static constexpr unsigned kBitsCurtas = 11;
    std::array<Curta, std::size_t(1) << kBitsCurtas> curtas;
    std::uint64_t serie = 0;
};

} // namespace

void TIndiceTags::Construir(TextoView texto, const TDicionarioTags& dicionario)
{
    thread_local Rascunho rascunho;
    // Plain references: a lambda may not capture structured bindings in every compiler.
    // The tags in text order are kept: the groups' tables are built from them.
    auto& lidas = porPosicao_;
    auto& outras = outrasGrafias_;
    auto& livre = rascunho.livre;
    auto& abertos = rascunho.abertos;
    dicionario_ = &dicionario;
    dobradoDe_ = dicionario.DobradosPorExato();
    lidas.clear();
    outras.clear();
    abertos.clear();
    // Documents hold about a tag for every eleven characters: room for one every ten
    // spares a new index the copies of growing by doubling.
    lidas.reserve(texto.size() / 10);
    // The tags of each key are counted as they are found, for the grouping below.
    auto& contagem = inicio_;
    contagem.assign(dicionario.QuantosDobrados() * 2 + 1, 0);
    // The names of the last text are not this one's to compare against.
    rascunho.recentes.fill(Rascunho::Recente{});
    if (rascunho.serie != dicionario.Serie()) {
        rascunho.curtas.fill(Rascunho::Curta{});
        rascunho.serie = dicionario.Serie();
    }
    const char16_t* base = texto.data();
    const std::size_t n = texto.size();
    auto tag = [&](std::size_t p) __attribute__((always_inline)) {
        const bool fechamento = p + 1 < n && base[p + 1] == u'/';
        const std::size_t inicio = p + 1 + (fechamento ? 1 : 0);
        const std::size_t fim = simd::FimDoNome(base, inicio, n);
        if (fim == inicio)
            return;
        const TextoView nome(base + inicio, fim - inicio);
        const std::uint64_t chave = inicio + 8 <= n ? ChaveCurta(base + inicio, nome.size()) : 0;
        auto fechaOUltimo = [&] {
            const Rascunho::Aberto& ultimo = abertos.back();
            if (chave != 0 && ultimo.chave != 0)
                return chave == ultimo.chave;
            return ultimo.nome.size() == nome.size() && IguaisCurtos(ultimo.nome.data(), nome.data(), nome.size());
        };
        TagId exato, dobrado;
        if (fechamento && !abertos.empty() && fechaOUltimo()) {
            // Most closing tags close the element opened last: its name was resolved.
            exato = abertos.back().exato;
            dobrado = abertos.back().dobrado;
            abertos.pop_back();
        } else if (chave != 0) {
            Rascunho::Curta& curta =
                rascunho.curtas[(chave * 0x9E3779B97F4A7C15ull) >> (64 - Rascunho::kBitsCurtas)];
            if (curta.chave != chave) {
                curta.chave = chave;
                dicionario.Ids(nome, curta.exato, curta.dobrado);
            }
            exato = curta.exato;
            dobrado = curta.dobrado;
            if (!fechamento && (fim >= n || base[fim] != u'/'))
                abertos.push_back(Rascunho::Aberto{nome, chave, exato, dobrado});
        } else {
            // A name met a little earlier in the text is compared with that occurrence,
            // still in the processor's nearest cache, before the dictionary is asked.
            Rascunho::Recente& recente =
                rascunho.recentes[(nome[0] * 31u + nome.back() * 7u + nome.size()) % Rascunho::kRecentes];
            if (recente.nome.size() == nome.size() && IguaisCurtos(recente.nome.data(), nome.data(), nome.size())) {
                exato = recente.exato;
                dobrado = recente.dobrado;
            } else {
                dicionario.Ids(nome, exato, dobrado);
                recente = Rascunho::Recente{nome, 0, exato, dobrado};
            }
            if (!fechamento && (fim >= n || base[fim] != u'/'))
                abertos.push_back(Rascunho::Aberto{nome, 0, exato, dobrado});
        }
        if (dobrado == kTagDesconhecida)
            return;
        if (exato == kTagDesconhecida)
            outras.push_back(OutraGrafia{std::uint32_t(lidas.size()), dobrado});
        ++contagem[ChaveDaTag(dobrado, fechamento) + 1];
        const std::uint8_t depois = fim < n ? std::uint8_t(base[fim]) : 0;
        lidas.push_back(OcorrenciaTag{std::uint32_t(p), exato, depois, fechamento});
    };
    simd::ParaCadaCaractere(texto.data(), texto.size(), u'<', tag);
    // A large text's list of tags has room to spare (reserved at a guess, or grown by
    // doubling): it is cut to its size when more than a sixteenth would be left empty, so
    // that the index of a document of many items costs what its tags hold while it is
    // read. The copy comes before the model is read, under the reading's peak.
    constexpr std::size_t kGrande = std::size_t(1) << 16;
    if (lidas.capacity() > kGrande && lidas.capacity() > lidas.size() + lidas.size() / 16)
        lidas.shrink_to_fit();

    // Grouped by name and kind by counting, each group keeping text order.
    for (std::size_t k = 1; k < inicio_.size(); ++k)
        inicio_[k] += inicio_[k - 1];
    grupos_.resize(lidas.size());
    livre.assign(inicio_.begin(), inicio_.end() - 1);
    for (std::size_t i = 0; i < lidas.size(); ++i)
        grupos_[livre[ChaveDe(i)]++] = std::uint32_t(i);
    if (grupos_.capacity() > kGrande && grupos_.capacity() > grupos_.size() + grupos_.size() / 4)
        grupos_.shrink_to_fit();

    // Each list is in text order; most are written one way and followed by one
    // character, and so already in the lists' order.
    const OcorrenciaTag* tags = lidas.data();
    auto porGrupo = [tags](std::uint32_t a, std::uint32_t b) { return tags[a].Grupo() < tags[b].Grupo(); };
    for (std::size_t k = 0; k + 1 < inicio_.size(); ++k) {
        const auto primeira = grupos_.begin() + inicio_[k], fim = grupos_.begin() + inicio_[k + 1];
        if (fim - primeira > 1 && !std::is_sorted(primeira, fim, porGrupo))
            std::stable_sort(primeira, fim, porGrupo);
    }
}

void TIndiceTags::Liberar()
{
    dicionario_ = nullptr;
    std::vector<std::uint32_t>().swap(inicio_);
    std::vector<std::uint32_t>().swap(grupos_);
    std::vector<OcorrenciaTag>().swap(porPosicao_);
    std::vector<OutraGrafia>().swap(outrasGrafias_);
}

TagId TIndiceTags::DobradoDeOutraGrafia(std::size_t i) const
{
    const auto o = std::lower_bound(outrasGrafias_.begin(), outrasGrafias_.end(), i,
                                    [](const OutraGrafia& a, std::size_t b) { return a.indice < b; });
    return o != outrasGrafias_.end() && o->indice == i ? o->dobrado : kTagDesconhecida;
}

namespace {

// The first index in [baixo, alto) for which `antes` does not hold: the indices for which
// it holds come first.
template <class Predicado>
std::size_t PrimeiraQueNao(std::size_t baixo, std::size_t alto, Predicado antes)
{
    while (baixo < alto) {
        const std::size_t meio = baixo + (alto - baixo) / 2;
        if (antes(meio))
            baixo = meio + 1;
        else
            alto = meio;
    }
    return baixo;
}

} // namespace

std::size_t ListaDeTags::PrimeiraDesde(std::size_t posicao) const
{
    return PrimeiraQueNao(0, size(), [&](std::size_t i) { return (*this)[i].posicao < posicao; });
}

std::size_t TIndiceTags::PrimeiraPorPosicao(std::size_t posicao, std::size_t dica) const
{
    const std::size_t n = porPosicao_.size();
    auto antes = [&](std::size_t i) { return porPosicao_[i].posicao < posicao; };
    // [baixo, alto] holds the answer once the steps have doubled past it.
    std::size_t baixo, alto;
    dica = std::min(dica, n);
    if (dica < n && antes(dica)) {
        baixo = dica + 1;
        std::size_t passo = 1;
        while (baixo + passo <= n && antes(baixo + passo - 1)) {
            baixo += passo;
            passo *= 2;
        }
        alto = std::min(n, baixo + passo - 1);
    } else {
        alto = dica;
        std::size_t passo = 1;
        while (alto >= passo && !antes(alto - passo)) {
            alto -= passo;
            passo *= 2;
        }
        baixo = alto >= passo ? alto - passo + 1 : 0;
    }
    return PrimeiraQueNao(baixo, alto, antes);
}

template <class V>
ListaDeTags TIndiceTags::Parte(ListaDeTags lista, V valor, V OcorrenciaTag::*campo)
{
    const std::size_t a = PrimeiraQueNao(0, lista.size(), [&](std::size_t i) { return lista[i].*campo < valor; });
    const std::size_t b = PrimeiraQueNao(a, lista.size(), [&](std::size_t i) { return lista[i].*campo == valor; });
    return lista.subspan(a, b - a);
}

template ListaDeTags TIndiceTags::Parte(ListaDeTags, std::uint8_t, std::uint8_t OcorrenciaTag::*);
template ListaDeTags TIndiceTags::Parte(ListaDeTags, TagId, TagId OcorrenciaTag::*);

} // namespace tallora
