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

namespace tallora {

// The items text of a document: from its first "<det nItem=" up to, not including, its
// first "<total", without its CR LF pairs (a lone CR or LF stays). Empty when either
// mark is missing or the total comes first.
Texto TextoDosItens(TextoView documento);

class CorteDeItens {
public:
    explicit CorteDeItens(Texto itens) : resto_(std::move(itens)) {}

    // The next item text; false when no "<det nItem=" is left, or no "</det>" follows it.
    bool Proximo(Texto& item);

private:
    // Position of the first `marca` in the text left (skipped text, then the rest), or npos.
    std::size_t Achar(TextoView marca) const;

    Texto resto_;
    std::size_t pos_ = 0; // where the part of resto_ not yet searched begins
    Texto saltado_;
};

// The item number written in an item text's start tag: after "nItem=" and its quote, cut
// before the first `aspas`, as long as the position of the first `aspas` in the item.
// Raises EConvertError ("'...' is not a valid integer value") when it is not an integer,
// as when the document writes its attributes with the other quote.
std::int32_t NumeroDoItem(TextoView item, char16_t aspas);

} // namespace tallora
