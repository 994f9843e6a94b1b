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

// The forms of a text kept in place, in the 56 bits above the lowest byte: each character
// in a fixed width, as many as fit. The codes and numbers of an item (barcodes of up to
// fourteen digits, the NCM, "SEM GTIN") fit in one of them, so most items keep only their
// description on the heap.
struct FormaEmLugar {
    unsigned largura;   // bits a character
    std::size_t maximo; // characters that fit
};
enum : unsigned { kBytes, kAscii, kDigitos };
constexpr FormaEmLugar kFormas[] = {{8, 7}, {7, 8}, {4, 14}};
constexpr std::size_t kMaisEmLugar = 14;

// The narrowest form that holds the whole text, or none.
bool FormaPara(TextoView texto, unsigned& forma)
{
    const std::size_t n = texto.size();
    if (n > kMaisEmLugar)
        return false;
    // The characters' bits together tell the widest; digits are told apart one by one.
    unsigned todos = 0;
    bool digitos = true;
    for (const char16_t c : texto) {
        todos |= c;
        digitos &= unsigned(c - u'0') <= 9u;
    }
    const bool ascii = todos < 0x80, bytes = todos < 0x100;
    forma = digitos ? kDigitos : ascii ? kAscii : kBytes;
    return (digitos || ascii || bytes) && n <= kFormas[forma].maximo;
}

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
    unsigned forma;
    if (FormaPara(texto, forma)) {
        const unsigned largura = kFormas[forma].largura;
        std::uint64_t bits = 1 | std::uint64_t(forma) << 1 | std::uint64_t(n) << 3;
        for (std::size_t i = 0; i < n; ++i)
            bits |= std::uint64_t(forma == kDigitos ? texto[i] - u'0' : texto[i]) << (8 + largura * i);
        bits_ = bits;
        return;
    }
    // On the heap, one byte a character as far as the characters go.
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
        return (bits_ >> 3) & 31;
    return BlocoDe(bits_)->tamanho;
}

Texto TextoCurto::Ver() const
{
    Texto texto;
    if (bits_ == 0)
        return texto;
    if (bits_ & 1) {
        const unsigned forma = (bits_ >> 1) & 3;
        const unsigned largura = kFormas[forma].largura;
        const std::uint64_t mascara = (std::uint64_t(1) << largura) - 1;
        texto.resize((bits_ >> 3) & 31);
        for (std::size_t i = 0; i < texto.size(); ++i) {
            const auto c = char16_t((bits_ >> (8 + largura * i)) & mascara);
            texto[i] = forma == kDigitos ? char16_t(u'0' + c) : c;
        }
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
