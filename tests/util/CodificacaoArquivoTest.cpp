#include "util/CodificacaoArquivo.h"
#include "util/CodigoAnsi.h"
#include "util/Texto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tallora;

TEST(DetectarCodificacao, TheMarkThenTheDeclarationThenTheBytesDecide)
{
    const std::string ascii16 = "<a>0123456789abcdef</a>"; // longer than one 16-byte block
    struct Caso {
        std::string bytes;
        Codificacao codificacao;
        std::size_t marca;
    } casos[] = {
        {std::string("\xFF\xFE<\0a\0", 6), Codificacao::Utf16LE, 2},
        {std::string("\xFE\xFF\0<\0a", 6), Codificacao::Utf16BE, 2},
        {"\xEF\xBB\xBF<a>S\xE3o</a>", Codificacao::Utf8, 3},
        {"<?xml version='1.0' encoding='UTF-8'?><a>S\xE3o</a>", Codificacao::Utf8, 0},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>S\xC3\xA3o</a>", Codificacao::Ansi, 0},
        // No encoding declaration: valid UTF-8 with something beyond ASCII is UTF-8.
        {"<?xml version=\"1.0\"?><a>S\xC3\xA3o</a>", Codificacao::Utf8, 0},
        {ascii16 + "\xC3\xA3" + ascii16 + "\xE2\x82\xAC\xF0\x9F\x98\x80", Codificacao::Utf8, 0},
        {ascii16, Codificacao::Ansi, 0},
        {"<a>S\xE3o</a>", Codificacao::Ansi, 0},
        {ascii16 + "\xC3\xA3" + ascii16 + "\xE3", Codificacao::Ansi, 0}, // cut short at the end
        {"\xC3\xA3\xC0\xAF", Codificacao::Ansi, 0},                   // overlong '/'
        {"\xC3\xA3\xE0\x80\xAF", Codificacao::Ansi, 0},               // overlong, three bytes
        {"\xC3\xA3\xED\xA0\x80", Codificacao::Ansi, 0},               // a surrogate
        {"\xC3\xA3\xF4\x90\x80\x80", Codificacao::Ansi, 0},           // above U+10FFFF
        {"\xC3\xA3\xF0\x8F\xBF\xBF", Codificacao::Ansi, 0},           // overlong, four bytes
        {"\xC3\xA3\xE2\x82(", Codificacao::Ansi, 0},                  // a missing continuation
        {"", Codificacao::Ansi, 0},
    };
    for (const auto& c : casos) {
        const CodificacaoArquivo r = DetectarCodificacao(c.bytes);
        EXPECT_EQ(r.codificacao, c.codificacao) << c.bytes;
        EXPECT_EQ(r.marca, c.marca) << c.bytes;
    }
}

TEST(DecodificarUtf16, TakesEachPairInTheGivenOrder)
{
    EXPECT_EQ(DecodificarUtf16(std::string("S\0\xE3\0=\xD8\x00\xDE", 8), false), u"S\u00E3\U0001F600");
    EXPECT_EQ(DecodificarUtf16(std::string("\0S\0\xE3\xD8=\xDE\x00", 8), true), u"S\u00E3\U0001F600");
    EXPECT_EQ(DecodificarUtf16(std::string("a\0b", 3), false), u"a\uFFFD");
}

TEST(AnexarDeUtf8, SaysATextSurvivesTheAnsiCodePageOnlyWhenItDoes)
{
    // Whatever the decoding says "survives" must survive; a "don't know" is allowed
    // only where something outside ASCII and U+00A0..U+00FF was met.
    const char* casos[] = {
        "",
        "<NFe>plain ASCII</NFe>",
        "S\xC3\xA3o Paulo \xC3\xA7\xC3\xA3o \xC2\xA0 \xC3\xBF",      // U+00E3, U+00E7, U+00A0, U+00FF
        "\xE2\x82\xAC 10",                                           // U+20AC, in the code page
        "\xE2\x80\x93 dash",                                         // U+2013, in the code page
        "\xC2\x81 undefined byte",                                   // U+0081
        "\xC2\x85 control",                                          // U+0085, not in the code page
        "\xE4\xB8\xAD",                                              // U+4E2D, not in the code page
        "bad \xFF byte",                                             // U+FFFD
        "cut \xC3",                                                  // U+FFFD
        "\xF0\x9F\x98\x80 emoji",                                    // a surrogate pair
    };
    for (const char* bytes : casos) {
        Texto texto = u"<a>";
        const bool sobrevive = AnexarDeUtf8(texto, bytes);
        EXPECT_EQ(texto, u"<a>" + DeUtf8(bytes)) << bytes;
        const bool latino = std::all_of(texto.begin(), texto.end(),
                                        [](char16_t c) { return c < 0x80 || (c >= 0xA0 && c <= 0xFF); });
        EXPECT_EQ(sobrevive, latino) << bytes;
        if (sobrevive) {
            EXPECT_TRUE(SobreviveAnsi(texto)) << bytes;
        }
    }
}
