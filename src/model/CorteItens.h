#pragma once
// How the item stage finds the items: by plain text search in the items text, the part
// of the document from its first "<det nItem=" up to its first "<total".
//
// Each item text is what lies from the first "<det nItem=" up to and including the
// first "</det>" of what is left, and is then removed from it. Since the first such
// piece is always the one removed, what is left is the text skipped so far (before each
// item, holding neither mark) followed by the part not yet searched: kept that way, each
// cut costs the length of its item, not of the whole text, and still sees a mark that
// the removal joins together across the seam.
#include "util/Texto.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallora {

// The items text of a document: from its first "<det nItem=" up to, not including, its
// first "<total", without its CR LF pairs (a lone CR or LF stays). Empty when either
// mark is missing or the total comes first.
class TextoDeItens {
public:
    explicit TextoDeItens(TextoView documento);
    // Whether the text is a copy of one byte a character (VerEstreito), else a view into
    // the document, or a copy of its own, of the document's characters (Ver). A copy is
    // made only when a CR LF pair was removed, one byte a character when every character
    // fits in one: it lives as long as the item stage, beside the whole document.
    bool Estreito() const { return estreito_.has_value(); }
    TextoView Ver() const { return texto_; }
    std::string_view VerEstreito() const { return *estreito_; }
    // Where the piece of the items text from `inicio`, `tamanho` characters long, stands
    // unchanged in the document (no CR LF pair was removed inside it); npos when it does not.
    std::size_t NoDocumento(std::size_t inicio, std::size_t tamanho) const;

private:
    TextoView texto_;
    Texto semCrLf_;
    std::optional<std::string> estreito_;
    std::size_t inicio_ = 0;            // of the items text in the document
    std::vector<std::size_t> remocoes_; // where a CR LF pair was removed, in the items text
};

Texto TextoDosItens(TextoView documento);
// A text of one byte a character, each byte a character of that code.
Texto TextoLargo(std::string_view estreito);

// Cuts the items out of an items text of characters `Char` (char16_t, or char for one byte
// a character).
template <class Char>
class CorteDeItensDe {
public:
    using View = std::basic_string_view<Char>;
    // The items text must outlive the cutter.
    explicit CorteDeItensDe(View itens) : resto_(itens) {}

    // The next item text, a view valid until the next call; false when no "<det nItem="
    // is left, or no "</det>" follows it.
    bool Proximo(View& item);
    // Where the last item lies in the items text; npos when it was joined together from
    // the text skipped before it and the rest.
    std::size_t Posicao() const { return posicao_; }

private:
    // Position of the first `marca` in the text left (skipped text, then the rest), or npos.
    std::size_t Achar(View marca) const;

    View resto_;
    std::size_t pos_ = 0; // where the part of resto_ not yet searched begins
    std::basic_string<Char> saltado_;
    std::basic_string<Char> juntado_; // an item joined across the skipped text
    std::size_t posicao_ = View::npos;
};
using CorteDeItens = CorteDeItensDe<char16_t>;
extern template class CorteDeItensDe<char16_t>;
extern template class CorteDeItensDe<char>;

// The item number written in an item text's start tag: after "nItem=" and its quote, cut
// before the first `aspas`, as long as the position of the first `aspas` in the item.
// Raises EConvertError ("'...' is not a valid integer value") when it is not an integer,
// as when the document writes its attributes with the other quote.
std::int32_t NumeroDoItem(TextoView item, char16_t aspas);

} // namespace tallora
