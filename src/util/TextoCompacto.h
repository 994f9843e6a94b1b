#pragma once
// A text kept aside and seldom read again (a document's original text): held one byte a
// character when every character fits in one, as nearly every document's does (after a
// UTF-8 declaration its characters are the UTF-8 bytes), which halves what it costs;
// widened back, once, on the first ask.
#include "util/Texto.h"

#include <string>

namespace tallora {

class TextoCompacto {
public:
    TextoCompacto() = default;
    TextoCompacto& operator=(Texto texto);

    // The text, exactly as it was given. Widening changes what the object holds, so two
    // threads do not ask one object at once.
    const Texto& Ver() const;
    bool Vazio() const { return largo_.empty() && estreito_.empty(); }
    void Limpar() { *this = Texto(); }

private:
    // Exactly one of the two holds the text (both empty for an empty one).
    mutable std::string estreito_;
    mutable Texto largo_;
};

} // namespace tallora
