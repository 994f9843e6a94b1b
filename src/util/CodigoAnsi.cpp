#include "util/CodigoAnsi.h"

#include "util/Simd.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

bool SoAscii(TextoView texto) { return simd::TodosAbaixo(texto.data(), texto.size(), 0x80); }

Texto DecodificarAnsiBytes(std::string_view bytes)
{
    Texto r(bytes.size(), u'\0');
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    char16_t* destino = r.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    // Runs of ASCII bytes are widened as they are, many at a time; the bytes of a stretch
    // that holds another go by the table.
    while (i < n) {
        i += simd::AlargarAscii(p + i, n - i, destino + i);
        for (const std::size_t fim = std::min(n, i + 16); i < fim; ++i)
            destino[i] = CaractereDe(p[i]);
    }
    return r;
}

std::string CodificarAnsiBytes(TextoView texto)
{
    std::string r(texto.size(), '\0');
    const char16_t* origem = texto.data();
    auto* destino = reinterpret_cast<unsigned char*>(r.data());
    const std::size_t n = texto.size();
    std::size_t i = 0;
    // Runs of characters up to U+00FF are narrowed as they are, many at a time.
    while (i < n) {
        i += simd::EstreitarLatin1(origem + i, n - i, destino + i);
        for (const std::size_t fim = std::min(n, i + 8); i < fim; ++i) {
            bool exato;
            destino[i] = origem[i] <= 0xFF ? static_cast<unsigned char>(origem[i]) : ByteDe(origem[i], &exato);
        }
    }
    return r;
}

bool SobreviveAnsi(TextoView texto)
{
    // Characters below U+0080 and from U+00A0 to U+00FF survive, passed many at a time;
    // anything else is looked at one by one.
    const std::size_t i = simd::Latin1SemControlesIniciais(texto.data(), texto.size());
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
    // Runs of ASCII are copied many characters at a time into a text sized beforehand.
    const char16_t* origem = texto.data();
    const std::size_t n = texto.size();
    std::size_t tamanho = 0;
    unsigned char bytes[4];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t ascii = simd::CopiarAscii(origem + i, n - i, nullptr);
        tamanho += ascii;
        i += ascii;
        if (i < n)
            tamanho += std::size_t(BytesUtf8(texto, i, bytes));
    }
    Texto r(prefixo.size() + tamanho, u'\0');
    prefixo.copy(r.data(), prefixo.size());
    char16_t* destino = r.data() + prefixo.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t ascii = simd::CopiarAscii(origem + i, n - i, destino);
        destino += ascii;
        i += ascii;
        if (i >= n)
            break;
        const int quantos = BytesUtf8(texto, i, bytes);
        for (int k = 0; k < quantos; ++k)
            *destino++ = CaractereDe(bytes[k]);
    }
    return r;
}

} // namespace tallora
