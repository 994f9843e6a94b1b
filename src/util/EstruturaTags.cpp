#include "util/EstruturaTags.h"

#include "util/Simd.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tallora {

namespace {

// An element of a known name open at some point of the pass.
struct Aberto {
    std::uint32_t tag;
    const char16_t* nome;
    std::uint32_t tamanho;
};

// A name the pass has met, with what the dictionary says of it. It holds its characters,
// so that it outlives the text it was read in; a longer name is asked of the dictionary
// every time (the layout has few, and a document holds them once).
struct NomeLembrado {
    static constexpr std::size_t kCaracteres = 16;
    char16_t nome[kCaracteres];
    std::uint8_t tamanho = 0; // no name when 0
    bool primeiraGrafia = false;
    TagId dobrado = kTagDesconhecida;
};

// What each thread keeps from one pass to the next. The documents of a folder use the
// same few dozen names, so after its first document a thread seldom asks the dictionary;
// and the lists a pass fills keep their room for the next text instead of being
// allocated anew for each.
struct MemoriaDaThread {
    // Names by a hash of their first characters (Lugar), two to a place, the one met last
    // first: two frequent names that share a place do not push each other out.
    static constexpr std::size_t kLugares = 256;
    // The dictionary the names' answers are from (its Serie), 0 for none yet.
    std::uint64_t dicionario = 0;
    std::array<std::array<NomeLembrado, 2>, kLugares> nomes{};
    std::vector<Aberto> abertos;
    std::vector<std::uint8_t> abertosDoNome;
    // A list of elements let go (Liberar), for the next text's; at most kGuardada long.
    static constexpr std::size_t kGuardada = std::size_t(1) << 15;
    std::vector<TagLida> tags;
};

// The place of a name in the memory, from its first characters: the hash does not wait
// for the name's end to be found, so that the place is read while that is being done. The
// characters past a short name (its '>' or blank, or the first of its content) make it
// take more than one place at times; the names of one document that share their first
// four characters are few.
inline std::size_t Lugar(const char16_t* base, std::size_t inicio, std::size_t n)
{
    std::uint64_t quatro = 0;
    if (inicio + 4 <= n)
        std::memcpy(&quatro, base + inicio, sizeof quatro);
    else
        for (std::size_t i = inicio; i < n; ++i)
            quatro = quatro << 16 | base[i];
    return std::size_t((quatro * 0x9E3779B97F4A7C15ull) >> 56) % MemoriaDaThread::kLugares;
}

MemoriaDaThread& Memoria()
{
    thread_local MemoriaDaThread memoria;
    return memoria;
}

} // namespace

void TEstruturaTags::Construir(TextoView texto, const TDicionarioTags& dicionario)
{
    dicionario_ = &dicionario;
    tags_.clear();
    grandes_.clear();
    regular_ = texto.size() <= kMaisCaracteres && dicionario.QuantosDobrados() > 1;
    if (!regular_)
        return;
    MemoriaDaThread& memoria = Memoria();
    if (memoria.dicionario != dicionario.Serie()) {
        memoria.nomes.fill({});
        memoria.dicionario = dicionario.Serie();
    }
    std::array<NomeLembrado, 2>* const lembrados = memoria.nomes.data();
    // The elements of known names open at this point, and how many of each folded name:
    // the thread's lists, which keep their room for its next text.
    std::vector<Aberto>& abertos = memoria.abertos;
    std::vector<std::uint8_t>& abertosDoNome = memoria.abertosDoNome;
    abertos.clear();
    abertosDoNome.assign(dicionario.QuantosDobrados(), 0);
    if (tags_.capacity() == 0)
        tags_.swap(memoria.tags);
    // Documents hold about an element of a known name for every twenty characters: room
    // for one every sixteen spares the copies of growing by doubling.
    tags_.reserve(texto.size() / 16);

    const char16_t* base = texto.data();
    const std::size_t n = texto.size();
    const simd::Caminho caminho = simd::CaminhoEscolhido();
    // Whether the name of `tamanho` characters at `inicio` is the one met earlier at
    // `anterior`: most names are short, and compared at once where the text allows.
    auto mesmoNome = [&](const char16_t* anterior, std::size_t inicio, std::size_t tamanho) {
        if (tamanho <= 8 && inicio + 8 <= n)
            return simd::MesmosAteOito(anterior, base + inicio, tamanho, caminho);
        return MesmoNome(anterior, base + inicio, tamanho);
    };
    bool regular = true;
    auto tag = [&](std::size_t p) __attribute__((always_inline)) {
        if (!regular)
            return;
        const bool fechamento = p + 1 < n && base[p + 1] == u'/';
        const std::size_t inicio = p + 1 + (fechamento ? 1 : 0);
        if (fechamento && !abertos.empty()) {
            // The closing tag of the element opened last, the usual case, told by its
            // name alone: when the characters there spell that name and the next one ends
            // a name, the name read there is that one. (Any other closing tag of a known
            // name, that name at the text's end included, closes nothing opened last.)
            const Aberto& ultimo = abertos.back();
            const std::size_t depoisDoNome = inicio + ultimo.tamanho;
            if (depoisDoNome < n && mesmoNome(ultimo.nome, inicio, ultimo.tamanho) &&
                !simd::EhCaractereDeNome(base[depoisDoNome])) {
                if (base[depoisDoNome] != u'>') {
                    regular = false;
                    return;
                }
                TagLida& aberta = tags_[ultimo.tag];
                aberta.fecho = std::uint32_t(p);
                const std::size_t dentro = tags_.size() - ultimo.tag - 1;
                if (dentro < TagLida::kMuitos) {
                    aberta.dentro = std::uint16_t(dentro);
                } else {
                    aberta.dentro = TagLida::kMuitos;
                    grandes_.emplace_back(ultimo.tag, std::uint32_t(tags_.size()));
                }
                --abertosDoNome[aberta.dobrado];
                abertos.pop_back();
                return;
            }
        }
        const std::size_t fim = simd::FimDoNome(base, inicio, n);
        // "< ", "<>", "</>": no search of a name matches here.
        if (fim == inicio)
            return;
        const std::size_t tamanho = fim - inicio;
        const char16_t depois = fim < n ? base[fim] : u'\0';
        // A name met earlier, in this text or in the thread's earlier ones, is compared
        // with the characters kept of it before the dictionary is asked.
        std::array<NomeLembrado, 2>& lugar = lembrados[Lugar(base, inicio, n)];
        TagId dobrado;
        bool primeiraGrafia;
        if (lugar[0].tamanho == tamanho && mesmoNome(lugar[0].nome, inicio, tamanho)) {
            dobrado = lugar[0].dobrado;
            primeiraGrafia = lugar[0].primeiraGrafia;
        } else if (lugar[1].tamanho == tamanho && mesmoNome(lugar[1].nome, inicio, tamanho)) {
            dobrado = lugar[1].dobrado;
            primeiraGrafia = lugar[1].primeiraGrafia;
        } else {
            TagId exato;
            dicionario.Ids(TextoView(base + inicio, tamanho), exato, dobrado);
            primeiraGrafia = dobrado != kTagDesconhecida && exato == dicionario.PrimeiraGrafia(dobrado);
            if (tamanho <= NomeLembrado::kCaracteres) {
                lugar[1] = lugar[0];
                std::copy(base + inicio, base + fim, lugar[0].nome);
                lugar[0].tamanho = std::uint8_t(tamanho);
                lugar[0].primeiraGrafia = primeiraGrafia;
                lugar[0].dobrado = dobrado;
            }
        }
        if (dobrado == kTagDesconhecida)
            return;
        // A closing tag that closes nothing opened last.
        if (fechamento) {
            regular = false;
            return;
        }
        bool atributos = false;
        if (depois == u'/') {
            // "<T/>" holds nothing any search looks for.
            if (fim + 1 < n && base[fim + 1] == u'>')
                return;
            regular = false;
            return;
        }
        if (depois == u' ') {
            // An opening tag with attributes, unless it closes itself.
            const std::size_t gt = simd::AcharCaractere(base, n, fim, u'>');
            if (gt >= n || base[gt - 1] == u'/') {
                regular = false;
                return;
            }
            atributos = true;
        } else if (depois != u'>') {
            regular = false;
            return;
        }
        if (abertosDoNome[dobrado]++ != 0) {
            regular = false;
            return;
        }
        abertos.push_back(Aberto{std::uint32_t(tags_.size()), base + inicio, std::uint32_t(tamanho)});
        tags_.push_back(TagLida{std::uint32_t(p), atributos ? 1u : 0u, primeiraGrafia ? 1u : 0u, kNenhuma, dobrado, 0});
    };
    simd::ParaCadaCaractere(base, n, u'<', tag);
    regular_ = regular && abertos.empty();
    if (!regular_) {
        Liberar();
        return;
    }
    // Closed inner ones first: by index for the look-up.
    std::sort(grandes_.begin(), grandes_.end());
    // A large text's list has room to spare (reserved at a guess, or grown by doubling):
    // it is cut to its size when more than a sixteenth would stay empty, so that the
    // structure of a document of many items costs what it holds while the model is read.
    constexpr std::size_t kGrande = std::size_t(1) << 16;
    if (tags_.capacity() > kGrande && tags_.capacity() > tags_.size() + tags_.size() / 16)
        tags_.shrink_to_fit();
}

void TEstruturaTags::Liberar()
{
    // The list's room serves the thread's next text, when it is not too large to keep.
    MemoriaDaThread& memoria = Memoria();
    if (tags_.capacity() <= MemoriaDaThread::kGuardada && tags_.capacity() > memoria.tags.capacity()) {
        tags_.clear();
        tags_.swap(memoria.tags);
    }
    std::vector<TagLida>().swap(tags_);
    grandes_.clear();
}

std::uint32_t TEstruturaTags::DepoisDoUltimoDeGrande(std::uint32_t i) const
{
    const auto g = std::lower_bound(grandes_.begin(), grandes_.end(), std::make_pair(i, std::uint32_t(0)));
    return g->second;
}

std::uint32_t TEstruturaTags::ElementoEm(std::size_t posicao, std::size_t fim, std::uint32_t anterior) const
{
    if (anterior < tags_.size()) {
        const std::uint32_t seguinte = DepoisDoUltimo(anterior);
        if (seguinte < tags_.size() && tags_[seguinte].posicao == posicao)
            return FimDoElemento(seguinte) == fim ? seguinte : kNenhuma;
    }
    const auto t = std::lower_bound(tags_.begin(), tags_.end(), posicao,
                                    [](const TagLida& a, std::size_t p) { return a.posicao < p; });
    if (t == tags_.end() || t->posicao != posicao)
        return kNenhuma;
    const std::uint32_t i = std::uint32_t(t - tags_.begin());
    return FimDoElemento(i) == fim ? i : kNenhuma;
}

} // namespace tallora
