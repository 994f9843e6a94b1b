#include "util/TextoCurto.h"

#include "util/Simd.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace tallora {

namespace {

// A text kept on the heap: its count and width, then its characters.
struct Bloco {
    std::uint32_t tamanho;
    std::uint32_t largo; // 1: UTF-16, 0: one byte a character
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
    char16_t* Largos() { return reinterpret_cast<char16_t*>(this + 1); }
};
static_assert(alignof(Bloco) <= alignof(std::max_align_t));

constexpr std::size_t kEmLugar = 7;

Bloco* BlocoDe(std::uint64_t bits) { return reinterpret_cast<Bloco*>(static_cast<std::uintptr_t>(bits)); }

// The heap gives room aligned for any object, so the address's lowest bit is 0.
Bloco* NovoBloco(std::size_t tamanho, bool largo)
{
    void* room = ::operator new(sizeof(Bloco) + tamanho * (largo ? 2 : 1));
    return new (room) Bloco{std::uint32_t(tamanho), largo ? 1u : 0u};
}

} // namespace

void TextoCurto::Guardar(TextoView texto)
{
    bits_ = 0;
    const std::size_t n = texto.size();
    if (n == 0)
        return;
    // One byte a character as far as the characters go: in place, else on the heap.
    unsigned char emLugar[kEmLugar];
    if (n <= kEmLugar && simd::EstreitarLatin1(texto.data(), n, emLugar) == n) {
        std::uint64_t bits = 1 | std::uint64_t(n) << 1;
        for (std::size_t i = 0; i < n; ++i)
            bits |= std::uint64_t(emLugar[i]) << (8 * (i + 1));
        bits_ = bits;
        return;
    }
    Bloco* bloco = NovoBloco(n, false);
    if (simd::EstreitarLatin1(texto.data(), n, bloco->Bytes()) != n) {
        ::operator delete(bloco);
        bloco = NovoBloco(n, true);
        std::memcpy(bloco->Largos(), texto.data(), n * sizeof(char16_t));
    }
    bits_ = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(bloco));
}

void TextoCurto::Liberar()
{
    if (bits_ != 0 && (bits_ & 1) == 0)
        ::operator delete(BlocoDe(bits_));
    bits_ = 0;
}

std::size_t TextoCurto::size() const
{
    if (bits_ == 0)
        return 0;
    if (bits_ & 1)
        return (bits_ >> 1) & 7;
    return BlocoDe(bits_)->tamanho;
}

Texto TextoCurto::Ver() const
{
    Texto texto;
    if (bits_ == 0)
        return texto;
    if (bits_ & 1) {
        const std::size_t n = (bits_ >> 1) & 7;
        texto.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            texto[i] = char16_t((bits_ >> (8 * (i + 1))) & 0xFF);
        return texto;
    }
    Bloco* bloco = BlocoDe(bits_);
    if (bloco->largo != 0)
        return Texto(bloco->Largos(), bloco->tamanho);
    texto.resize(bloco->tamanho);
    const unsigned char* bytes = bloco->Bytes();
    for (std::size_t i = 0; i < bloco->tamanho; ++i)
        texto[i] = bytes[i];
    return texto;
}

bool operator==(const TextoCurto& a, TextoView b)
{
    if (a.size() != b.size())
        return false;
    return a.Ver() == b;
}

} // namespace tallora
