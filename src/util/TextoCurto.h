#pragma once
// A text of the document model that most documents leave empty or short (an item's codes,
// units and descriptions), held in the room of one pointer: a document of many items pays
// for what its items hold, not for a whole text per field. Empty, it holds nothing; up to
// fourteen digits, eight ASCII characters or seven characters that each fit in a byte are
// kept in place; a longer text is kept on the heap, one byte a character when every
// character fits in one, else as UTF-16. It gives back exactly the characters it was given.
#include "util/Texto.h"

#include <cstdint>

namespace tallora {

class TextoCurto {
public:
    TextoCurto() = default;
    explicit TextoCurto(TextoView texto) { Guardar(texto); }
    TextoCurto(const TextoCurto& outro) { Guardar(outro.Ver()); }
    TextoCurto(TextoCurto&& outro) noexcept : bits_(outro.bits_) { outro.bits_ = 0; }
    TextoCurto& operator=(const TextoCurto& outro)
    {
        if (this != &outro)
            *this = TextoView(outro.Ver());
        return *this;
    }
    TextoCurto& operator=(TextoCurto&& outro) noexcept
    {
        if (this != &outro) {
            Liberar();
            bits_ = outro.bits_;
            outro.bits_ = 0;
        }
        return *this;
    }
    TextoCurto& operator=(TextoView texto)
    {
        Liberar();
        Guardar(texto);
        return *this;
    }
    ~TextoCurto() { Liberar(); }

    bool empty() const { return bits_ == 0; }
    std::size_t size() const;
    void clear() { Liberar(); }
    // The text, as a text of its own.
    Texto Ver() const;

    friend bool operator==(const TextoCurto& a, TextoView b);
    friend bool operator==(const TextoCurto& a, const TextoCurto& b) { return a == TextoView(b.Ver()); }

private:
    // 0: empty. Lowest bit set: the characters in place, their form (digits, ASCII or
    // bytes, which sets their width w) in bits 1 and 2, their count in bits 3 to 7, and the
    // character i in the w bits from bit 8 + w i. Else the address of a Bloco.
    void Guardar(TextoView texto);
    void Liberar();
    std::uint64_t bits_ = 0;
};

} // namespace tallora
