#include "util/TextoCurto.h"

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

bool CabeEmByte(TextoView texto)
{
    for (char16_t c : texto)
        if (c > 0xFF)
            return false;
    return true;
}

Bloco* BlocoDe(std::uint64_t bits) { return reinterpret_cast<Bloco*>(static_cast<std::uintptr_t>(bits)); }

} // namespace

void TextoCurto::Guardar(TextoView texto)
{
    bits_ = 0;
    if (texto.empty())
        return;
    const bool estreito = CabeEmByte(texto);
    if (estreito && texto.size() <= kEmLugar) {
        std::uint64_t bits = 1 | std::uint64_t(texto.size()) << 1;
        for (std::size_t i = 0; i < texto.size(); ++i)
            bits |= std::uint64_t(texto[i]) << (8 * (i + 1));
        bits_ = bits;
        return;
    }
    // The heap gives room aligned for any object, so the address's lowest bit is 0.
    const std::size_t largura = estreito ? 1 : 2;
    void* room = ::operator new(sizeof(Bloco) + texto.size() * largura);
    Bloco* bloco = new (room) Bloco{std::uint32_t(texto.size()), estreito ? 0u : 1u};
    if (estreito) {
        unsigned char* bytes = bloco->Bytes();
        for (std::size_t i = 0; i < texto.size(); ++i)
            bytes[i] = static_cast<unsigned char>(texto[i]);
    } else {
        std::memcpy(bloco->Largos(), texto.data(), texto.size() * sizeof(char16_t));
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
