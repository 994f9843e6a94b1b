#include "util/CodigoAnsi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <emmintrin.h>

namespace tallora {
namespace {

// Bytes 0x80 to 0x9F. The five bytes Windows-1252 leaves undefined decode to the C1
// control of the same value, which encodes back to the same byte.
constexpr char16_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct Par {
    std::uint16_t unidade;
    std::uint8_t byte;
};

constexpr Par kMelhorAjuste[] = {
#include "util/MelhorAjuste1252.inc"
};

// The characters of 0x80..0x9F that are not C1 controls, with their bytes, sorted.
struct TabelaReversa {
    std::array<Par, 32> pares{};
    std::size_t n = 0;
    TabelaReversa()
    {
        for (int i = 0; i < 32; ++i)
            if (kAlto[i] > 0xFF)
                pares[n++] = Par{kAlto[i], std::uint8_t(0x80 + i)};
        std::sort(pares.begin(), pares.begin() + n, [](Par a, Par b) { return a.unidade < b.unidade; });
    }
};
const TabelaReversa& Reversa()
{
    static const TabelaReversa tabela;
    return tabela;
}

const Par* Buscar(const Par* inicio, const Par* fim, char16_t c)
{
    auto it = std::lower_bound(inicio, fim, c, [](Par p, char16_t v) { return p.unidade < v; });
    return (it != fim && it->unidade == c) ? it : nullptr;
}

// The byte a character above U+00FF becomes, and whether that is the character itself.
unsigned char ByteDe(char16_t c, bool* exato)
{
    const auto& rev = Reversa();
    if (const Par* p = Buscar(rev.pares.data(), rev.pares.data() + rev.n, c)) {
        *exato = true;
        return p->byte;
    }
    *exato = false;
    if (const Par* p = Buscar(std::begin(kMelhorAjuste), std::end(kMelhorAjuste), c))
        return p->byte;
    return '?';
}

inline char16_t CaractereDe(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kAlto[b - 0x80] : char16_t(b);
}

} // namespace

bool SoAscii(TextoView texto)
{
    const char16_t* p = texto.data();
    std::size_t n = texto.size(), i = 0;
    __m128i acumulado = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8)
        acumulado = _mm_or_si128(acumulado, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    alignas(16) std::uint16_t partes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(partes), acumulado);
    std::uint16_t tudo = 0;
    for (auto v : partes)
        tudo |= v;
    for (; i < n; ++i)
        tudo |= p[i];
    return tudo < 0x80;
}

bool SoAscii(std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t n = bytes.size(), i = 0;
    __m128i acumulado = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16)
        acumulado = _mm_or_si128(acumulado, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    if (_mm_movemask_epi8(acumulado) != 0)
        return false;
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

Texto DecodificarAnsiBytes(std::string_view bytes)
{
    Texto r(bytes.size(), u'\0');
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        r[i] = CaractereDe(p[i]);
    return r;
}

std::string CodificarAnsiBytes(TextoView texto)
{
    std::string r(texto.size(), '\0');
    for (std::size_t i = 0; i < texto.size(); ++i) {
        char16_t c = texto[i];
        if (c <= 0xFF) {
            r[i] = char(c);
        } else {
            bool exato;
            r[i] = char(ByteDe(c, &exato));
        }
    }
    return r;
}

bool SobreviveAnsi(TextoView texto)
{
    if (SoAscii(texto))
        return true;
    for (char16_t c : texto) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            continue;
        if (c >= 0x80 && c < 0xA0) {
            // Only the five undefined bytes decode back to their C1 control.
            if (CaractereDe(static_cast<unsigned char>(c)) != c)
                return false;
            continue;
        }
        bool exato;
        ByteDe(c, &exato);
        if (!exato)
            return false;
    }
    return true;
}

Texto IdaEVoltaAnsi(Texto texto)
{
    if (SobreviveAnsi(texto))
        return texto;
    for (auto& c : texto) {
        if (c <= 0xFF) {
            c = CaractereDe(static_cast<unsigned char>(c));
        } else {
            bool exato;
            c = CaractereDe(ByteDe(c, &exato));
        }
    }
    return texto;
}

} // namespace tallora
