#pragma once
// The index of a text's tags that answers the tag reader's searches.
//
// A tag here is a '<' (or "</") followed by a name: the longest run of name characters
// after it. Name characters are all but the blanks (code 32 or lower), <, >, / and :, so the
// searches of the reader, "<T>", "<T ", "<T:", "</T>" and "</T:", can only match where
// the index holds a tag whose name is T's leading name characters. The index lists, for
// every name the dictionary knows, the positions of its opening and of its closing tags in
// text order, with the character that ends the name; a search picks the first one in a
// window of the text and checks the rest of what it looks for there.
//
// Names are resolved to ids by a dictionary built once (from the model's declarations):
// the text's names when the index is built, the looked-up names once per caller
// (TNomeTag). A name the dictionary does not know is not indexed, and a search for one is
// left to a plain scan of the text.
#include "util/Simd.h"
#include "util/Texto.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tallora {

using TagId = std::uint16_t;
// The id of a name the dictionary does not know.
constexpr TagId kTagDesconhecida = 0;

using simd::EhCaractereDeNome;

class TDicionarioTags;

// The key of a folded name's opening (or closing) tags: where the index and the tables
// built from it keep them.
inline std::uint32_t ChaveDaTag(TagId dobrado, bool fechamento)
{
    return std::uint32_t(dobrado) * 2 + (fechamento ? 1 : 0);
}

// A looked-up tag: the text as the caller wrote it (trimmed; it may carry attribute text
// after the name, as "det nItem=\"1\""), its leading name and that name's ids in one
// dictionary. Built from a text it is unresolved; the reader resolves it when the
// dictionary differs, so a caller that keeps one resolved by TDicionarioTags::Nome pays
// for the resolution once.
struct TNomeTag {
    TNomeTag() = default;
    TNomeTag(TextoView texto_) : texto(Aparar(texto_)) {}
    TNomeTag(const Texto& texto_) : TNomeTag(TextoView(texto_)) {}
    TNomeTag(const char16_t* texto_) : TNomeTag(TextoView(texto_)) {}

    TextoView texto;
    std::uint32_t nome = 0;                     // length of the leading name
    TagId exato = kTagDesconhecida;             // the name as written
    TagId dobrado = kTagDesconhecida;           // the name without regard to ASCII case
    const TDicionarioTags* dicionario = nullptr;

    // True when the text is the name alone.
    bool Simples() const { return nome == texto.size(); }
};

class TDicionarioTags {
public:
    // Names with a character that is not a name character cannot be the name of a tag and
    // are left out; repeated names count once. A key (ChaveDaTag) takes 16 bits in the
    // index: names past kMaisDobrados folded ones are left out too, and found by plain
    // scans like any name the dictionary does not know.
    static constexpr std::size_t kMaisDobrados = 32767;
    explicit TDicionarioTags(const std::vector<TextoView>& nomes);
    // The dictionary of no name: a reader given it indexes nothing and finds every tag by
    // a plain scan of its text.
    static const TDicionarioTags& Vazio();

    // The tag resolved in this dictionary.
    TNomeTag Nome(TNomeTag tag) const;
    // Ids of a name (all name characters).
    void Ids(TextoView nome, TagId& exato, TagId& dobrado) const;
    // Ids from 1 to QuantosDobrados() - 1 are names without regard to case.
    std::size_t QuantosDobrados() const { return dobrados_.size(); }
    // Tells this dictionary from every other one made in the run, even one made later at
    // the same address: what the ids of a name remembered elsewhere belong to.
    std::uint64_t Serie() const { return serie_; }
    // The folded id of each exact id (kTagDesconhecida for it).
    const TagId* DobradosPorExato() const { return dobradoDe_.data(); }

private:
    struct Vaga {
        std::uint32_t hash = 0;
        TagId dobrado = kTagDesconhecida;
        TagId exato = kTagDesconhecida;     // the folded name's first spelling
        std::uint32_t tamanho = 0;
        const char16_t* primeira = nullptr; // its characters
    };
    std::vector<Texto> dobrados_;               // upper case, by folded id
    std::vector<std::vector<TagId>> variantes_; // exact ids of each folded id
    std::vector<Texto> exatos_;                 // by exact id
    std::vector<TagId> dobradoDe_;              // the folded id, by exact id
    std::vector<Vaga> tabela_;                  // open addressing on the folded name
    std::uint32_t mascara_ = 0;
    std::uint64_t serie_ = 0;
};

// One tag of the text, in eight bytes: a large text holds millions.
struct OcorrenciaTag {
    // The order of the lists: by `depois`, then `exato`, then position.
    std::uint32_t Grupo() const { return std::uint32_t(depois) << 16 | exato; }

    std::uint32_t posicao; // of its '<', from 0
    TagId exato;           // the name as written
    // The character after the name; 0 at the end of the text. It is no name character
    // (a blank, '<', '>', '/' or ':'), so a byte holds it.
    std::uint8_t depois;
    bool fechamento; // "</"
};
static_assert(sizeof(OcorrenciaTag) == 8);

// The tags of one name and kind (a part of the index's list of them): indices into the
// tags in text order, so that the index holds each tag once.
class ListaDeTags {
public:
    ListaDeTags() = default;
    ListaDeTags(const OcorrenciaTag* tags, std::span<const std::uint32_t> indices) : tags_(tags), indices_(indices) {}

    std::size_t size() const { return indices_.size(); }
    bool empty() const { return indices_.empty(); }
    const OcorrenciaTag& operator[](std::size_t i) const { return tags_[indices_[i]]; }
    const OcorrenciaTag& front() const { return (*this)[0]; }
    const OcorrenciaTag& back() const { return (*this)[size() - 1]; }
    ListaDeTags subspan(std::size_t inicio, std::size_t tamanho = std::dynamic_extent) const
    {
        return {tags_, indices_.subspan(inicio, tamanho)};
    }
    // The index in this list of the first tag at or after `posicao` (the list is in text
    // order).
    std::size_t PrimeiraDesde(std::size_t posicao) const;

private:
    const OcorrenciaTag* tags_ = nullptr;
    std::span<const std::uint32_t> indices_;
};

class TIndiceTags {
public:
    void Construir(TextoView texto, const TDicionarioTags& dicionario);
    // Gives back the memory of the index, which holds no tag afterwards.
    void Liberar();
    const TDicionarioTags* Dicionario() const { return dicionario_; }

    // The tags of known names in text order: what a group's table of first occurrences is
    // built from in one pass (TLeitor::Conteudo).
    std::span<const OcorrenciaTag> PorPosicao() const { return porPosicao_; }
    // The key (ChaveDaTag) of the i-th of them: from the dictionary for a spelling it
    // knows, else from the few tags kept aside with their folded id.
    std::uint32_t ChaveDe(std::size_t i) const
    {
        const OcorrenciaTag& o = porPosicao_[i];
        return ChaveDaTag(o.exato != kTagDesconhecida ? dobradoDe_[o.exato] : DobradoDeOutraGrafia(i), o.fechamento);
    }
    // The index in that list of the first tag at or after `posicao`, searched outwards
    // from `dica` (the answer for a nearby position): groups are read one after the
    // other and one inside the other, so the answer is seldom far from the last one.
    std::size_t PrimeiraPorPosicao(std::size_t posicao, std::size_t dica) const;

    // The opening (or closing) tags of a folded name, by the character after the name,
    // then by the exact id, then in text order: every search picks its part of the list
    // by halving, so that tags it does not want (say a thousand "</NFref:x>" before the
    // "</NFref>" looked for) cost it nothing.
    ListaDeTags Lista(TagId dobrado, bool fechamento) const
    {
        const std::size_t k = ChaveDaTag(dobrado, fechamento);
        return {porPosicao_.data(), std::span<const std::uint32_t>(grupos_).subspan(inicio_[k], inicio_[k + 1] - inicio_[k])};
    }
    // The part of a list whose names are followed by `depois`.
    static ListaDeTags Seguidas(ListaDeTags lista, char16_t depois)
    {
        // Most lists are followed by one character throughout.
        if (lista.empty() || (lista.front().depois == depois && lista.back().depois == depois))
            return lista;
        if (depois > 0xFF)
            return lista.subspan(0, 0);
        return Parte(lista, std::uint8_t(depois), &OcorrenciaTag::depois);
    }
    // The part of that part written as `exato`.
    static ListaDeTags Escritas(ListaDeTags seguidas, TagId exato)
    {
        if (seguidas.empty() || (seguidas.front().exato == exato && seguidas.back().exato == exato))
            return seguidas;
        return Parte(seguidas, exato, &OcorrenciaTag::exato);
    }

private:
    template <class V>
    static ListaDeTags Parte(ListaDeTags lista, V valor, V OcorrenciaTag::*campo);
    // The folded id of the i-th tag, a spelling the dictionary does not know.
    TagId DobradoDeOutraGrafia(std::size_t i) const;

    const TDicionarioTags* dicionario_ = nullptr;
    const TagId* dobradoDe_ = nullptr; // the dictionary's folded id by exact id
    std::vector<std::uint32_t> inicio_;
    // The indices of the tags grouped by key, then as the lists are ordered.
    std::vector<std::uint32_t> grupos_;
    std::vector<OcorrenciaTag> porPosicao_;
    // The tags of a known name in a spelling the dictionary does not know (say "<VBC>"),
    // by their index in text order: rare, so kept aside rather than a key for every tag.
    struct OutraGrafia {
        std::uint32_t indice;
        TagId dobrado;
    };
    std::vector<OutraGrafia> outrasGrafias_;
};

} // namespace tallora
