#pragma once
// The structure of a text's tags, recorded in one pass over it: every element of a name
// the dictionary knows, in the order of their opening tags, each with the place of the
// closing tag that ends it.
//
// The pass also tells whether the text is regular: whether the elements of known names
// nest as markup does, so that what the tag reader's searches find in a group is what
// the structure says. A text is regular when every tag of a known name, in whatever
// letter case it is written,
//   - is an opening tag "<T>" or "<T attributes>", or its closing tag "</T>", and the
//     closing tag closes the element of a known name opened last,
//   - or is "<T/>", which no search of the reader sees,
// and no element of a known name holds another of the same name (in any letter case).
// The searches that regard case check the spelling of the element they are given.
// A tag "<T:...", "<T/ ...", "<T attributes/>", "</T ...", "<T" followed by another blank
// or by the text's end, a closing tag without its opening and an element never closed
// make the text irregular: the reader then answers every search by a plain scan.
//
// Then, in a regular text, the first "</T>" in an element (or in the whole text) that
// holds a "<T" ends the first element T there, and a group the reader extracts is an
// element's whole extent: the searches of a group are answered from its tags alone.
#include "util/DicionarioTags.h"
#include "util/Texto.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tallora {

// One element of a known name: its opening tag, where its closing tag stands, and how
// many elements it holds. Twelve bytes: a document of many items holds one for every
// twenty characters or so while its model is read. Of its spelling, a bit tells whether
// it is the dictionary's first of the name; any other is read from the text.
struct TagLida {
    static constexpr std::uint16_t kMuitos = 0xFFFF;
    std::uint32_t posicao : 30;        // of its '<', from 0
    std::uint32_t atributos : 1;       // a blank follows the name: "<T attributes>"
    std::uint32_t primeiraGrafia : 1;  // written as the dictionary's first spelling of its name
    std::uint32_t fecho;               // the position of its closing tag's '<'
    TagId dobrado;                     // the name without regard to case
    std::uint16_t dentro;              // the elements within it, or kMuitos for that many or more
};
static_assert(sizeof(TagLida) == 12);

class TEstruturaTags {
public:
    static constexpr std::uint32_t kNenhuma = ~std::uint32_t(0);
    // A text of more characters than positions of 30 bits hold (a file of a gigabyte or
    // more) is read by plain scans.
    static constexpr std::size_t kMaisCaracteres = (std::size_t(1) << 30) - 1;

    // Records the elements of `texto` whose names `dicionario` knows. Nothing is kept of
    // an irregular text but that it is one.
    void Construir(TextoView texto, const TDicionarioTags& dicionario);
    bool Regular() const { return regular_; }
    // Gives back the memory; the structure holds no element afterwards.
    void Liberar();

    // The elements in the order of their opening tags.
    std::span<const TagLida> Tags() const { return tags_; }
    const TagLida& Tag(std::uint32_t i) const { return tags_[i]; }
    std::uint32_t Quantas() const { return std::uint32_t(tags_.size()); }
    // The index of the first element after element i and those within it.
    std::uint32_t DepoisDoUltimo(std::uint32_t i) const
    {
        const TagLida& t = tags_[i];
        return t.dentro != TagLida::kMuitos ? i + 1 + t.dentro : DepoisDoUltimoDeGrande(i);
    }
    // Just past the closing tag of element i.
    std::size_t FimDoElemento(std::uint32_t i) const
    {
        const TagLida& t = tags_[i];
        return std::size_t(t.fecho) + dicionario_->TamanhoDobrado(t.dobrado) + 3;
    }
    // The element whose opening tag stands at `posicao` and that ends at `fim`, or
    // kNenhuma: the element a piece of the text is, when it is one. `anterior`, an
    // element the one looked for may follow at once (the last item, for the next one), is
    // tried first; any index, or kNenhuma, gives the same answer.
    std::uint32_t ElementoEm(std::size_t posicao, std::size_t fim, std::uint32_t anterior = kNenhuma) const;

private:
    std::uint32_t DepoisDoUltimoDeGrande(std::uint32_t i) const;

    const TDicionarioTags* dicionario_ = nullptr;
    std::vector<TagLida> tags_;
    // Elements of kMuitos elements or more and the index after their last, by index.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> grandes_;
    bool regular_ = false;
};

} // namespace tallora
