#pragma once
// UTF-16 text and the small text helpers the whole core shares. Positions count
// from 1 as everywhere in the system; a piece asked for past the end of a text yields
// the characters that exist.
#include <cstddef>
#include <cstdint>
#include <string>
#include <span>
#include <string_view>

namespace tallora {

using Texto = std::u16string;
using TextoView = std::u16string_view;

// Characters from position `inicio` (from 1), at most `quantos` of them.
TextoView Copiar(TextoView s, std::ptrdiff_t inicio, std::ptrdiff_t quantos);
// Characters from position `inicio` (from 1) to the end.
TextoView CopiarAteFim(TextoView s, std::ptrdiff_t inicio);

// Position (from 1) of the first occurrence of `sub` in `s` at or after position
// `desde`; 0 when there is none or `sub` is empty.
std::size_t Pos(TextoView sub, TextoView s, std::size_t desde = 1);
// The same, comparing ASCII letters without regard to case.
std::size_t PosSemCaixa(TextoView sub, TextoView s, std::size_t desde = 1);
inline bool Contem(TextoView s, TextoView sub) { return Pos(sub, s) != 0; }
// The same for several pieces at once, all beginning with the same three characters (or more) but
// for the case of ASCII letters: the first place where one of them stands (compared
// exactly), and which one in `qual`. One pass finds what a Pos of each would, in the
// order they stand.
std::size_t PosDeUmDe(std::span<const TextoView> pecas, TextoView s, std::size_t desde, std::size_t& qual);

// Every character whose code is 32 or lower counts as blank for trimming; raw bytes
// trim the same way before they are decoded.
inline bool EhBranco(char16_t c) { return c <= 32; }
inline bool EhBranco(char c) { return static_cast<unsigned char>(c) <= 32; }
template <class Char>
std::basic_string_view<Char> ApararBrancos(std::basic_string_view<Char> s)
{
    std::size_t i = 0, j = s.size();
    while (i < j && EhBranco(s[i]))
        ++i;
    while (j > i && EhBranco(s[j - 1]))
        --j;
    return s.substr(i, j - i);
}
// Most texts have nothing to trim, which their two ends tell: that case is answered in
// line, where a call would cost more than the look.
template <class Char>
inline std::basic_string_view<Char> Aparar(std::basic_string_view<Char> s)
{
    if (s.empty() || (!EhBranco(s.front()) && !EhBranco(s.back())))
        return s;
    return ApararBrancos(s);
}
inline TextoView Aparar(const Texto& s) { return Aparar(TextoView(s)); }
TextoView ApararDireita(TextoView s);

// Only the ASCII letters change case.
Texto MaiusculasAscii(TextoView s);
Texto MinusculasAscii(TextoView s);
inline char16_t MaiusculaAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
inline char16_t MinusculaAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Every occurrence of `de`, left to right, without rescanning replaced text.
Texto TrocarTodos(TextoView s, TextoView de, TextoView para);

// The UTF-8 bytes of the character at position `i` (from 0; a surrogate pair counts as
// one character and moves `i` onto its second half; a lone surrogate is U+FFFD).
// Returns how many of `bytes` were written, 1 to 4.
int BytesUtf8(TextoView s, std::size_t& i, unsigned char (&bytes)[4]);

// Real UTF-8, for messages, file names and output (not the ANSI road of documents).
std::string ParaUtf8(TextoView s);
Texto DeUtf8(std::string_view s);
// The same, appended to `r`. Decoding never joins an ASCII byte to its neighbours, so
// pieces cut before an ASCII byte decode to the pieces of the whole's decoding. True when
// every character decoded is ASCII or from U+00A0 to U+00FF, each of which survives the
// ANSI code page (util/CodigoAnsi.h); false says nothing.
bool AnexarDeUtf8(Texto& r, std::string_view s);

// A file name's bytes as UTF-8 text that keeps two different names different: each byte
// that is not part of a well-formed UTF-8 sequence is written as \xNN (two hexadecimal
// digits in capitals); the rest stays as it is.
std::string Utf8DeNomeDeArquivo(std::string_view bytes);
// The same, fit to be printed: besides, every control character (C0 controls, DEL, C1
// controls) and every bidirectional control (U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) is written as '?', so that a name can neither forge a line nor reorder one.
std::string NomeImprimivel(std::string_view bytes);
// Whether a character is one that NomeImprimivel writes as '?'.
inline bool EhControleOuBidi(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Position (from 0) of the first character at or after `desde` equal to `c`, or npos.
std::size_t AcharCaractere(TextoView s, char16_t c, std::size_t desde = 0);

} // namespace tallora
