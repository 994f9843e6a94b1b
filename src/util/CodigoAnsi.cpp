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

Texto DecodificarAnsiBytes(std::string_view bytes)
{
    Texto r(bytes.size(), u'\0');
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    char16_t* destino = r.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    // Sixteen ASCII bytes at a time are widened as they are; other bytes go by the table.
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(bloco) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + i), _mm_unpacklo_epi8(bloco, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + i + 8), _mm_unpackhi_epi8(bloco, zero));
            i += 16;
            continue;
        }
        for (std::size_t fim = i + 16; i < fim; ++i)
            destino[i] = CaractereDe(p[i]);
    }
    for (; i < n; ++i)
        destino[i] = CaractereDe(p[i]);
    return r;
}

std::string CodificarAnsiBytes(TextoView texto)
{
    std::string r(texto.size(), '\0');
    const char16_t* origem = texto.data();
    auto* destino = reinterpret_cast<unsigned char*>(r.data());
    const std::size_t n = texto.size();
    std::size_t i = 0;
    // Eight characters up to U+00FF at a time are narrowed as they are.
    const __m128i alto = _mm_set1_epi16(short(0xFF00));
    const __m128i zero = _mm_setzero_si128();
    while (i + 8 <= n) {
        __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origem + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(bloco, alto), zero)) == 0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(destino + i), _mm_packus_epi16(bloco, zero));
            i += 8;
            continue;
        }
        for (std::size_t fim = i + 8; i < fim; ++i) {
            bool exato;
            destino[i] = origem[i] <= 0xFF ? static_cast<unsigned char>(origem[i]) : ByteDe(origem[i], &exato);
        }
    }
    for (; i < n; ++i) {
        bool exato;
        destino[i] = origem[i] <= 0xFF ? static_cast<unsigned char>(origem[i]) : ByteDe(origem[i], &exato);
    }
    return r;
}

bool SobreviveAnsi(TextoView texto)
{
    // Eight characters at a time: characters below U+0080 and from U+00A0 to U+00FF
    // survive; anything else is looked at one by one.
    const char16_t* p = texto.data();
    const std::size_t n = texto.size();
    std::size_t i = 0;
    const __m128i alto = _mm_set1_epi16(short(0xFF00));
    const __m128i faixaC1 = _mm_set1_epi16(short(0xFFE0));
    const __m128i c1 = _mm_set1_epi16(short(0x0080));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i latin1 = _mm_cmpeq_epi16(_mm_and_si128(bloco, alto), zero);
        __m128i controle = _mm_cmpeq_epi16(_mm_and_si128(bloco, faixaC1), c1);
        if (_mm_movemask_epi8(_mm_andnot_si128(controle, latin1)) != 0xFFFF)
            break;
    }
    for (char16_t c : texto.substr(i)) {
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

Texto Utf8ComoAnsi(TextoView texto, TextoView prefixo)
{
    // Each UTF-8 byte of the text becomes the character the ANSI code page reads it as.
    // Runs of ASCII are copied eight characters at a time into a text sized beforehand.
    const char16_t* origem = texto.data();
    const std::size_t n = texto.size();
    const __m128i ascii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    auto soAscii = [&](std::size_t i) {
        return _mm_movemask_epi8(_mm_cmpeq_epi16(
                   _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(origem + i)), ascii), zero)) == 0xFFFF;
    };
    std::size_t tamanho = 0;
    unsigned char bytes[4];
    for (std::size_t i = 0; i < n; ++i) {
        while (i + 8 <= n && soAscii(i)) {
            tamanho += 8;
            i += 8;
        }
        if (i < n)
            tamanho += std::size_t(BytesUtf8(texto, i, bytes));
    }
    Texto r(prefixo.size() + tamanho, u'\0');
    prefixo.copy(r.data(), prefixo.size());
    char16_t* destino = r.data() + prefixo.size();
    for (std::size_t i = 0; i < n; ++i) {
        while (i + 8 <= n && soAscii(i)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destino), _mm_loadu_si128(reinterpret_cast<const __m128i*>(origem + i)));
            destino += 8;
            i += 8;
        }
        if (i >= n)
            break;
        const int quantos = BytesUtf8(texto, i, bytes);
        for (int k = 0; k < quantos; ++k)
            *destino++ = CaractereDe(bytes[k]);
    }
    return r;
}

} // namespace tallora
