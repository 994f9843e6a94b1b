#include "util/Texto.h"

#include "util/Simd.h"

#include <algorithm>

namespace tallora {

TextoView Copiar(TextoView s, std::ptrdiff_t inicio, std::ptrdiff_t quantos)
{
    if (inicio < 1) {
        // A start before the first character counts as the first character.
        inicio = 1;
    }
    if (quantos <= 0 || std::size_t(inicio) > s.size())
        return {};
    return s.substr(std::size_t(inicio - 1), std::size_t(quantos));
}

TextoView CopiarAteFim(TextoView s, std::ptrdiff_t inicio)
{
    if (inicio < 1)
        inicio = 1;
    if (std::size_t(inicio) > s.size())
        return {};
    return s.substr(std::size_t(inicio - 1));
}

std::size_t AcharCaractere(TextoView s, char16_t c, std::size_t desde)
{
    // Documents are tens of kilobytes and every group and tag lookup starts with a
    // search for one character: many are looked at at once (util/Simd.h).
    if (desde >= s.size())
        return TextoView::npos;
    const std::size_t p = simd::AcharCaractere(s.data(), s.size(), desde, c);
    return p == s.size() ? TextoView::npos : p;
}

namespace {

inline bool EhLetraAscii(char16_t c) { return MaiusculaAscii(c) != MinusculaAscii(c); }

// One filter position of a search: the piece's character there, compared exactly or,
// for a letter in a search without regard to case, with the case bit set on both sides.
simd::Filtro FiltroEm(TextoView sub, std::size_t posicao, bool semCaixa)
{
    const char16_t c = sub[posicao];
    const bool dobra = semCaixa && EhLetraAscii(c);
    return simd::Filtro{posicao, short(dobra ? MinusculaAscii(c) : c), short(dobra ? 0x20 : 0)};
}

// Candidate positions where the first, the third and the last character of the piece
// match, many at a time; each candidate is then checked in full. Tags begin with '<'
// and end with '>', frequent alone; with a letter of the name between them the
// candidates are few.
template <class Igual>
std::size_t BuscarComFiltro(TextoView sub, TextoView s, std::size_t i, bool semCaixa, Igual igual)
{
    const std::size_t m = sub.size();
    const simd::Filtro filtros[3] = {FiltroEm(sub, 0, semCaixa), FiltroEm(sub, m > 2 ? 2 : m - 1, semCaixa),
                                     FiltroEm(sub, m - 1, semCaixa)};
    return simd::BuscarComFiltros(s.data(), s.size(), m, i, filtros, igual);
}

} // namespace

std::size_t Pos(TextoView sub, TextoView s, std::size_t desde)
{
    if (sub.empty() || desde == 0 || desde > s.size() || sub.size() > s.size())
        return 0;
    const std::size_t m = sub.size();
    return BuscarComFiltro(sub, s, desde - 1, false, [&](std::size_t i) {
        return std::char_traits<char16_t>::compare(s.data() + i, sub.data(), m) == 0;
    });
}

std::size_t PosDeUmDe(std::span<const TextoView> pecas, TextoView s, std::size_t desde, std::size_t& qual)
{
    if (pecas.empty() || desde == 0 || desde > s.size() || pecas.front().size() < 3)
        return 0;
    // The candidates are the places of the beginning all the pieces share but for case,
    // as much of it as there is: the split's "</NFe>" and "</nfeProc>" share "</nfe",
    // whose filter passes over the many other tags that begin "<?n".
    std::size_t comum = pecas.front().size();
    for (const TextoView peca : pecas.subspan(1)) {
        std::size_t k = 0;
        while (k < comum && k < peca.size() && MaiusculaAscii(peca[k]) == MaiusculaAscii(pecas.front()[k]))
            ++k;
        comum = k;
    }
    return BuscarComFiltro(pecas.front().substr(0, std::max<std::size_t>(comum, 3)), s, desde - 1, true,
                           [&](std::size_t i) {
        for (std::size_t k = 0; k < pecas.size(); ++k)
            if (s.substr(i, pecas[k].size()) == pecas[k]) {
                qual = k;
                return true;
            }
        return false;
    });
}

std::size_t PosSemCaixa(TextoView sub, TextoView s, std::size_t desde)
{
    if (sub.empty() || desde == 0 || desde > s.size() || sub.size() > s.size())
        return 0;
    const std::size_t m = sub.size();
    return BuscarComFiltro(sub, s, desde - 1, true, [&](std::size_t i) {
        for (std::size_t k = 0; k < m; ++k)
            if (MaiusculaAscii(s[i + k]) != MaiusculaAscii(sub[k]))
                return false;
        return true;
    });
}

TextoView ApararDireita(TextoView s)
{
    std::size_t j = s.size();
    while (j > 0 && EhBranco(s[j - 1]))
        --j;
    return s.substr(0, j);
}

Texto MaiusculasAscii(TextoView s)
{
    Texto r(s);
    for (auto& c : r)
        c = MaiusculaAscii(c);
    return r;
}

Texto MinusculasAscii(TextoView s)
{
    Texto r(s);
    for (auto& c : r)
        c = MinusculaAscii(c);
    return r;
}

Texto TrocarTodos(TextoView s, TextoView de, TextoView para)
{
    Texto r;
    if (de.empty())
        return Texto(s);
    std::size_t inicio = 0;
    for (;;) {
        std::size_t p = Pos(de, s, inicio + 1);
        if (p == 0)
            break;
        r.append(s.substr(inicio, p - 1 - inicio));
        r.append(para);
        inicio = p - 1 + de.size();
    }
    r.append(s.substr(inicio));
    return r;
}

int BytesUtf8(TextoView s, std::size_t& i, unsigned char (&bytes)[4])
{
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
        ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
        c = 0xFFFD; // a lone surrogate has no UTF-8 form
    }
    if (c < 0x80) {
        bytes[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        bytes[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    bytes[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

std::string ParaUtf8(TextoView s)
{
    std::string r;
    r.reserve(s.size());
    unsigned char bytes[4];
    for (std::size_t i = 0; i < s.size(); ++i) {
        const int n = BytesUtf8(s, i, bytes);
        r.append(reinterpret_cast<const char*>(bytes), std::size_t(n));
    }
    return r;
}

Texto DeUtf8(std::string_view s)
{
    Texto r;
    AnexarDeUtf8(r, s);
    return r;
}

bool AnexarDeUtf8(Texto& r, std::string_view s)
{
    // Malformed input becomes U+FFFD: one for a byte that cannot start a sequence, one for
    // the lead byte of an overlong form, a surrogate or a value beyond U+10FFFF (the bytes
    // after it are read again), and one for the whole of a sequence cut short.
    // Every byte gives at most one UTF-16 unit (four bytes give two), so the text is sized
    // for all of them once and cut to what was written.
    const std::size_t antes = r.size();
    r.resize(antes + s.size());
    char16_t* d = r.data() + antes;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size(), i = 0;
    // Whether every character so far is ASCII or from U+00A0 to U+00FF.
    bool latino = true;
    while (i < n) {
        // Runs of ASCII are widened many bytes at a time.
        const std::size_t ascii = simd::AlargarAscii(p + i, n - i, d);
        d += ascii;
        i += ascii;
        if (i >= n)
            break;
        unsigned char b = p[i];
        if (b < 0x80) {
            *d++ = char16_t(b);
            ++i;
            continue;
        }
        int extra;
        char32_t c, minimo;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1F;
            minimo = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
            minimo = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
            minimo = 0x10000;
        } else {
            latino = false;
            *d++ = u'\uFFFD';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        int lidos = 0;
        while (lidos < extra && j < n && (p[j] & 0xC0) == 0x80) {
            c = (c << 6) | (p[j] & 0x3F);
            ++j;
            ++lidos;
        }
        if (lidos < extra || c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            latino = false;
            *d++ = u'\uFFFD';
            // A cut-short sequence is replaced as a whole; any other fault by its lead byte.
            i = (lidos < extra) ? j : i + 1;
            continue;
        }
        latino = latino && c >= 0xA0 && c <= 0xFF;
        if (c >= 0x10000) {
            c -= 0x10000;
            *d++ = char16_t(0xD800 + (c >> 10));
            *d++ = char16_t(0xDC00 + (c & 0x3FF));
        } else {
            *d++ = char16_t(c);
        }
        i = j;
    }
    r.resize(std::size_t(d - r.data()));
    return latino;
}

namespace {

// The length of the well-formed UTF-8 sequence at `i` and its code point, or 0.
std::size_t SequenciaUtf8(std::string_view b, std::size_t i, char32_t& c)
{
    const auto u = [&](std::size_t k) { return static_cast<unsigned char>(b[k]); };
    const unsigned char l = u(i);
    if (l < 0x80) {
        c = l;
        return 1;
    }
    std::size_t n;
    unsigned char minimo = 0x80, maximo = 0xBF;
    if (l >= 0xC2 && l <= 0xDF) {
        n = 2;
        c = l & 0x1F;
    } else if (l >= 0xE0 && l <= 0xEF) {
        n = 3;
        c = l & 0x0F;
        if (l == 0xE0)
            minimo = 0xA0; // no overlong form
        if (l == 0xED)
            maximo = 0x9F; // no surrogate
    } else if (l >= 0xF0 && l <= 0xF4) {
        n = 4;
        c = l & 0x07;
        if (l == 0xF0)
            minimo = 0x90;
        if (l == 0xF4)
            maximo = 0x8F; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (b.size() - i < n)
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char cont = u(i + k);
        if (cont < (k == 1 ? minimo : 0x80) || cont > (k == 1 ? maximo : 0xBF))
            return 0;
        c = (c << 6) | (cont & 0x3F);
    }
    return n;
}

std::string NomeComEscapes(std::string_view bytes, bool controles)
{
    std::string r;
    r.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const std::size_t n = SequenciaUtf8(bytes, i, c);
        if (n == 0) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            r += "\\x";
            r += kHex[b >> 4];
            r += kHex[b & 0xF];
            ++i;
            continue;
        }
        if (controles && EhControleOuBidi(c))
            r += '?';
        else
            r.append(bytes.substr(i, n));
        i += n;
    }
    return r;
}

} // namespace

std::string Utf8DeNomeDeArquivo(std::string_view bytes) { return NomeComEscapes(bytes, false); }

std::string NomeImprimivel(std::string_view bytes) { return NomeComEscapes(bytes, true); }

} // namespace tallora
