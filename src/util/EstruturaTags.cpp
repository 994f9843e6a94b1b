#include "util/EstruturaTags.h"

#include "util/Simd.h"

#include <algorithm>
#include <array>

namespace tallora {

void TEstruturaTags::Construir(TextoView texto, const TDicionarioTags& dicionario)
{
    dicionario_ = &dicionario;
    tags_.clear();
    grandes_.clear();
    regular_ = texto.size() <= kMaisCaracteres && dicionario.QuantosDobrados() > 1;
    if (!regular_)
        return;
    // The elements of known names open at this point, and how many of each folded name.
    struct Aberto {
        std::uint32_t tag;
        const char16_t* nome;
        std::uint32_t tamanho;
    };
    std::vector<Aberto> abertos;
    struct Lembrado {
        const char16_t* nome = nullptr;
        std::uint32_t tamanho = 0;
        TagId dobrado = kTagDesconhecida;
        bool primeiraGrafia = false;
    };
    constexpr std::size_t kLembrados = 128;
    std::array<Lembrado, kLembrados> lembrados{};
    std::vector<std::uint8_t> abertosDoNome(dicionario.QuantosDobrados(), 0);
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
        // A name met earlier in the text is compared with that occurrence before the
        // dictionary is asked: a document uses the same few dozen names throughout.
        Lembrado& lembrado = lembrados[(base[inicio] * 31u + base[fim - 1] * 7u + tamanho) % kLembrados];
        TagId dobrado;
        bool primeiraGrafia;
        if (lembrado.tamanho == tamanho && mesmoNome(lembrado.nome, inicio, tamanho)) {
            dobrado = lembrado.dobrado;
            primeiraGrafia = lembrado.primeiraGrafia;
        } else {
            TagId exato;
            dicionario.Ids(TextoView(base + inicio, tamanho), exato, dobrado);
            primeiraGrafia = dobrado != kTagDesconhecida && exato == dicionario.PrimeiraGrafia(dobrado);
            lembrado = Lembrado{base + inicio, std::uint32_t(tamanho), dobrado, primeiraGrafia};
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
    std::vector<TagLida>().swap(tags_);
    grandes_.clear();
}

std::uint32_t TEstruturaTags::DepoisDoUltimoDeGrande(std::uint32_t i) const
{
    const auto g = std::lower_bound(grandes_.begin(), grandes_.end(), std::make_pair(i, std::uint32_t(0)));
    return g->second;
}

std::uint32_t TEstruturaTags::ElementoEm(std::size_t posicao, std::size_t fim) const
{
    const auto t = std::lower_bound(tags_.begin(), tags_.end(), posicao,
                                    [](const TagLida& a, std::size_t p) { return a.posicao < p; });
    if (t == tags_.end() || t->posicao != posicao)
        return kNenhuma;
    const std::uint32_t i = std::uint32_t(t - tags_.begin());
    return FimDoElemento(i) == fim ? i : kNenhuma;
}

} // namespace tallora
