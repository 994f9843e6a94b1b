#pragma once
// The names the tag reader knows, and a looked-up tag resolved in them.
//
// A tag here is a '<' (or "</") followed by a name: the longest run of name characters
// after it. Name characters are all but the blanks (code 32 or lower), <, >, / and :, so the
// searches of the reader, "<T>", "<T ", "<T:", "</T>" and "</T:", can only match where
// the text holds a tag whose name is T's leading name characters.
//
// Names are resolved to ids by a dictionary built once (from the model's declarations):
// the text's names when its tags are recorded (util/EstruturaTags.h), the looked-up names
// once per caller (TNomeTag). A name the dictionary does not know is left to a plain scan
// of the text.
#include "util/Simd.h"
#include "util/Texto.h"

#include <cstdint>
#include <vector>

namespace tallora {

using TagId = std::uint16_t;
// The id of a name the dictionary does not know.
constexpr TagId kTagDesconhecida = 0;

using simd::EhCaractereDeNome;
using simd::MesmoNome;

class TDicionarioTags;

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
    // are left out; repeated names count once. An id takes 16 bits: names past
    // kMaisDobrados folded ones (or past the room of the exact ids) are left out too, and
    // found by plain scans like any name the dictionary does not know.
    static constexpr std::size_t kMaisDobrados = 32767;
    explicit TDicionarioTags(const std::vector<TextoView>& nomes);
    // The dictionary of no name: a reader given it records no tag and finds every tag by
    // a plain scan of its text.
    static const TDicionarioTags& Vazio();

    // The tag resolved in this dictionary.
    TNomeTag Nome(TNomeTag tag) const;
    // Ids of a name (all name characters).
    void Ids(TextoView nome, TagId& exato, TagId& dobrado) const;
    // Ids from 1 to QuantosDobrados() - 1 are names without regard to case.
    std::size_t QuantosDobrados() const { return dobrados_.size(); }
    // The exact id of the first spelling of a folded id: the one the declarations give
    // first, and the only one they give of most names (kTagDesconhecida for that id).
    TagId PrimeiraGrafia(TagId dobrado) const { return variantes_[dobrado].front(); }
    // The length of the name of a folded id.
    std::size_t TamanhoDobrado(TagId dobrado) const { return dobrados_[dobrado].size(); }
    // Tells this dictionary from every other one built in the run, though one be built
    // where another was freed: what a memory of its answers kept beyond it checks. A copy
    // keeps it, as it keeps every id.
    std::uint64_t Serie() const { return serie_; }

private:
    struct Vaga {
        std::uint32_t hash = 0;
        TagId dobrado = kTagDesconhecida;
        TagId exato = kTagDesconhecida;     // the folded name's first spelling
        std::uint32_t tamanho = 0;
        const char16_t* primeira = nullptr; // its characters
    };
    std::vector<Texto> dobrados_;               // upper case, by folded id
    std::vector<std::vector<TagId>> variantes_; // exact ids of each folded id, first spelling first
    std::vector<Texto> exatos_;                 // by exact id
    std::vector<Vaga> tabela_;                  // open addressing on the folded name
    std::uint32_t mascara_ = 0;
    std::uint64_t serie_;
};

} // namespace tallora
