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
#include <vector>

namespace tallora {

// The items text of a document: from its first "<det nItem=" up to, not including, its
// first "<total", without its CR LF pairs (a lone CR or LF stays). Empty when either
// mark is missing or the total comes first.
class TextoDeItens {
public:
    explicit TextoDeItens(TextoView documento);
    // A view into the document when no CR LF pair was removed, else into a copy of its own.
    TextoView Ver() const { return texto_; }
    // Where the piece of the items text from `inicio`, `tamanho` characters long, stands
    // unchanged in the document (no CR LF pair was removed inside it); npos when it does not.
    std::size_t NoDocumento(std::size_t inicio, std::size_t tamanho) const;

private:
    TextoView texto_;
    Texto semCrLf_;
    std::size_t inicio_ = 0;            // of the items text in the document
    std::vector<std::size_t> remocoes_; // where a CR LF pair was removed, in the items text
};

Texto TextoDosItens(TextoView documento);

class CorteDeItens {
public:
    // The items text must outlive the cutter.
    explicit CorteDeItens(TextoView itens) : resto_(itens) {}

    // The next item text, a view valid until the next call; false when no "<det nItem="
    // is left, or no "</det>" follows it.
    bool Proximo(TextoView& item);
    // Where the last item lies in the items text; npos when it was joined together from
    // the text skipped before it and the rest.
    std::size_t Posicao() const { return posicao_; }

private:
    // Position of the first `marca` in the text left (skipped text, then the rest), or npos.
    std::size_t Achar(TextoView marca) const;

    TextoView resto_;
    std::size_t pos_ = 0; // where the part of resto_ not yet searched begins
    Texto saltado_;
    Texto juntado_;       // an item joined across the skipped text
    std::size_t posicao_ = TextoView::npos;
};

// The item number written in an item text's start tag: after "nItem=" and its quote, cut
// before the first `aspas`, as long as the position of the first `aspas` in the item.
// Raises EConvertError ("'...' is not a valid integer value") when it is not an integer,
// as when the document writes its attributes with the other quote.
std::int32_t NumeroDoItem(TextoView item, char16_t aspas);

} // namespace tallora
