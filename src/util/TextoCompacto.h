#pragma once
// A text kept aside and seldom read again (a document's original text): held one byte a
// character when every character fits in one, as nearly every document's does (after a
// UTF-8 declaration its characters are the UTF-8 bytes), which halves what it costs;
// widened back, once, on the first ask; or, when another owner keeps the same text anyway
// (the reader of the document), shared with it for nothing. A change that only a reader
// of the text needs (say, giving it a declaration) can be left until that first ask.
#include "util/Texto.h"

#include <memory>
#include <string>

namespace tallora {

class TextoCompacto {
public:
    // What a pending change makes of the text.
    using Ajuste = Texto (*)(TextoView);

    TextoCompacto() = default;
    TextoCompacto& operator=(TextoView texto) { return Guardar(texto, nullptr); }
    // Keeps the text now and gives out ajuste(text) from the first ask on.
    TextoCompacto& Guardar(TextoView texto, Ajuste ajuste);
    // The same for a text that another owner keeps unchanged for as long as it is shared
    // (a reader's text): nothing is copied until the first ask.
    TextoCompacto& Compartilhar(std::shared_ptr<const Texto> texto, Ajuste ajuste);
    // Puts the first `quantos` characters of `texto`, which another owner keeps unchanged
    // for as long as it is shared, before the text kept now (a reader's text that begins
    // as the original does: only the original's rest needs a copy of its own).
    void CompartilharInicio(std::shared_ptr<const Texto> texto, std::size_t quantos);

    // The text, exactly as it was given (changed by its pending change). Widening changes
    // what the object holds, so two threads do not ask one object at once.
    const Texto& Ver() const;
    bool Vazio() const
    {
        if (ajuste_ != nullptr)
            return Ver().empty();
        return compartilhados_ == 0 && largo_.empty() && tamanhoEstreito_ == 0;
    }
    void Limpar() { *this = TextoView(); }

private:
    // The text is the first `compartilhados_` characters of the shared text (none when
    // there is none), then what one of the other two holds (both empty when nothing
    // follows). The bytes are a plain array, which is not filled with zeros before they
    // are written.
    mutable std::unique_ptr<char[]> estreito_;
    mutable std::size_t tamanhoEstreito_ = 0;
    mutable Texto largo_;
    mutable std::shared_ptr<const Texto> compartilhado_;
    mutable std::size_t compartilhados_ = 0;
    mutable Ajuste ajuste_ = nullptr;
};

} // namespace tallora
