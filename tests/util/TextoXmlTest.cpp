#include "util/CodigoAnsi.h"
#include "util/Excecoes.h"
#include "util/TextoXml.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

using namespace tallora;

TEST(DeclaracaoIndicaUTF8, ReadsTheEncodingOfTheDeclarationAsXmlAllowsItWritten)
{
    struct Caso {
        const char16_t* texto;
        bool esperado;
    } casos[] = {
        {u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe/>", true},
        {u"\u00EF\u00BB\u00BF<?xml version=\"1.0\" encoding=\"utf-8\"?>", true},
        {u"<?xml version=\"1.0\" encoding='UTF-8'?>", true},
        {u"<?xml version=\"1.0\" encoding = \"UTF-8\"?>", true},
        {u"<?XML\tversion='1.0'\r\n   encoding\t=\t'Utf-8' ?>", true},
        {u"<?xml version=\"1.0\"          standalone=\"yes\" encoding=\"UTF-8\"?>", true},
        {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", false},
        {u"<?xml version=\"1.0\" encoding=\"UTF-8 \"?>", false},
        {u"<?xml version=\"1.0\" myencoding=\"UTF-8\"?>", false},
        {u"<?xml version=\"1.0\"?><a encoding=\"UTF-8\"/>", false},
        {u"<?xml-stylesheet encoding=\"UTF-8\"?>", false},
        {u"<a encoding=\"utf-8\"/>", false},
        {u"<!-- a comment long enough to push it past fifty --><?xml encoding=\"UTF-8\"?>", false},
        {u"<?xml version=\"1.0\" encoding=\"UTF-8", false},
        {u"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DeclaracaoIndicaUTF8(c.texto), c.esperado) << ParaUtf8(c.texto);
    EXPECT_EQ(LerCodificacaoDeclarada(u"<?xml version=\"1.0\"?>"), CodificacaoDeclarada::Nenhuma);
    EXPECT_EQ(LerCodificacaoDeclarada(u"<?xml encoding='windows-1252'?>"), CodificacaoDeclarada::Outra);
}

TEST(NormalizarTextoCarregado, RedecodesDeclaredUtf8AndDropsTheDeclaration)
{
    std::string bytes = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><xNome>A\xC3\xA7\xC3\xA3o</xNome>";
    Texto t = NormalizarTextoCarregado(DecodificarAnsiBytes(bytes));
    EXPECT_EQ(t, u"\uFEFF<xNome>A\u00E7\u00E3o</xNome>");

    // Without the declaration the text is left alone, UTF-8 bytes and all.
    Texto semDeclaracao = DecodificarAnsiBytes("<xNome>A\xC3\xA7</xNome>");
    EXPECT_EQ(NormalizarTextoCarregado(semDeclaracao), semDeclaracao);
}

TEST(GarantirDeclaracaoUTF8, AddsTheDeclarationAndWritesUtf8BytesAsCharacters)
{
    EXPECT_EQ(GarantirDeclaracaoUTF8(u"<a>\u00E7</a>"),
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\u00C3\u00A7</a>");
    EXPECT_EQ(GarantirDeclaracaoUTF8(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>"),
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>");
    const Texto declarado = u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\u00E7</a>";
    EXPECT_EQ(GarantirDeclaracaoUTF8(declarado), declarado);

    // The text's UTF-8 bytes read by the ANSI code page, whatever runs of ASCII surround
    // the other characters: two, three and four bytes, bytes that read as characters
    // above U+00FF, a lone surrogate.
    for (const Texto& texto : {Texto(u"<xNome>A\u00E7\u00E3o LTDA</xNome>"), Texto(u"\u20AC"),
                               Texto(u"<a>0123456789\U0001F600abcdefghij\u2013</a>"), Texto(u"x\xD800y"),
                               Texto(u"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9")})
        EXPECT_EQ(Utf8ComoAnsi(texto), DecodificarAnsiBytes(ParaUtf8(texto))) << ParaUtf8(texto);
}

TEST(PossuiAssinatura, LooksForSignatureRightAfterALessThanSignInAnyCase)
{
    EXPECT_TRUE(PossuiAssinatura(u"<NFe><Signature xmlns=\"x\"></Signature></NFe>"));
    EXPECT_TRUE(PossuiAssinatura(u"<SIGNATUREVALUE>abc</SIGNATUREVALUE>"));
    EXPECT_FALSE(PossuiAssinatura(u"<ds:Signature></ds:Signature>"));
    EXPECT_FALSE(PossuiAssinatura(u"<NFe>signature</NFe>"));
    // Found at any place of a text, up to its very end, and not when cut short there.
    const Texto enchimento = u"<a><b>0123456789</b><c x=\"<\"/>abcdefghijklmnop</a>";
    for (std::size_t p = 0; p <= enchimento.size(); ++p) {
        const Texto antes = enchimento.substr(0, p), depois = enchimento.substr(p);
        EXPECT_TRUE(PossuiAssinatura(antes + u"<sIgNaTuRe" + depois)) << p;
        EXPECT_FALSE(PossuiAssinatura(antes + u"<signatur")) << p;
        EXPECT_FALSE(PossuiAssinatura(antes + u"<signatur<" + depois)) << p;
    }
}

TEST(ConverterEntidades, ReplacesEntitiesInTableOrder)
{
    EXPECT_EQ(ConverterEntidades("&Ccedil;&atilde;o", true, false), u"\u00C7\u00E3o");
    // The ampersand goes first, so an escaped entity is decoded twice.
    // One pass per entity without rescanning: a doubly escaped ampersand keeps one
    // level of escaping here (the tag reader's decoding of the value removes it).
    EXPECT_EQ(ConverterEntidades("&amp;amp;", true, false), u"&amp;");
    EXPECT_EQ(ConverterEntidades("&amp;lt;", true, false), u"<");
    EXPECT_EQ(ConverterEntidades("a&amp;&amp;lt;&lt;b&&amp;", true, false), u"a&<<b&&");
    EXPECT_EQ(ConverterEntidades("&#231;", true, false), u"&#231;");
    // Bytes are decoded as UTF-8 or by the ANSI code page as asked.
    EXPECT_EQ(ConverterEntidades("\xC3\xA7", true, true), u"\u00E7");
    EXPECT_EQ(ConverterEntidades("\xC3\xA7", true, false), u"\u00C3\u00A7");
    EXPECT_EQ(ConverterEntidades("a<b & 'c'", false, true), u"a&lt;b &amp; &#39;c&#39;");
}

TEST(DecodificarValorXml, DecodesHexadecimalReferencesTwoDigitsAtATime)
{
    struct Caso {
        const char16_t* entrada;
        Texto esperado;
    } casos[] = {
        {u"&#xE7;", u"\u00E7"},
        {u"a&#x00E7;", Texto(u"a") + u'\0' + u"\u00E7"},
        {u"a&#x20AC;", u"a \u00AC"},
        {u"&#x20AC;", u"\u00AC"}, // the blank it makes is trimmed with the value
        {u"B&#x41", u"BA"},
        {u"  \r\n A &amp; B \n", u"A & B"},
        {u"&quot;x&quot; &#39;y&#39;", u"\"x\" 'y'"},
        {u"&ccedil;", u"&ccedil;"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DecodificarValorXml(c.entrada), c.esperado) << ParaUtf8(c.entrada);

    try {
        DecodificarValorXml(u"x&#xZZ;");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'$ZZ' is not a valid integer value");
    }
}

TEST(CodigoAnsi, EveryByteSurvivesTheTripAndOtherCharactersGetTheirSimilarOne)
{
    std::string todos;
    for (int b = 0; b < 256; ++b)
        todos += char(b);
    Texto texto = DecodificarAnsiBytes(todos);
    ASSERT_EQ(texto.size(), 256u);
    EXPECT_EQ(texto[0x80], u'\u20AC');
    EXPECT_EQ(texto[0x81], u'\u0081');
    EXPECT_EQ(CodificarAnsiBytes(texto), todos);
    EXPECT_TRUE(SobreviveAnsi(texto));

    EXPECT_EQ(CodificarAnsiBytes(u"\u0101\u0141\uFF21\u4E2D\u2212"), "aLA?-");
    EXPECT_EQ(IdaEVoltaAnsi(u"p\u0101o \u20AC \u4E2D"), u"pao \u20AC ?");
    EXPECT_FALSE(SobreviveAnsi(u"\u0101"));
}

TEST(DeUtf8, ReplacesMalformedSequencesAndDecodesPiecesCutBeforeAsciiAsTheWhole)
{
    const std::string ascii = "0123456789abcdefghij"; // longer than one sixteen-byte block
    struct Caso {
        std::string bytes;
        Texto texto;
    } casos[] = {
        {"\xC3\xA7", u"\u00E7"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xC3", u"\uFFFD"},                      // cut short at the end
        {"\xC3" "A", u"\uFFFDA"},                 // cut short by an ASCII byte
        {"\xE2\x82", u"\uFFFD"},                  // a longer sequence cut short: one replacement
        {"\x80", u"\uFFFD"},                      // a lone continuation byte
        {"\xC0\x80", u"\uFFFD\uFFFD"},            // overlong: each byte
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
    };
    for (const Caso& c : casos) {
        const std::string bytes = ascii + c.bytes + ascii + c.bytes;
        const Texto esperado = DeUtf8(ascii) + c.texto + DeUtf8(ascii) + c.texto;
        EXPECT_EQ(DeUtf8(bytes), esperado) << bytes;
        for (std::size_t corte = 0; corte <= bytes.size(); ++corte) {
            if (corte < bytes.size() && static_cast<unsigned char>(bytes[corte]) >= 0x80)
                continue;
            Texto pecas;
            AnexarDeUtf8(pecas, std::string_view(bytes).substr(0, corte));
            AnexarDeUtf8(pecas, std::string_view(bytes).substr(corte));
            EXPECT_EQ(pecas, esperado) << bytes << " cut at " << corte;
        }
    }
}

TEST(DecodificarEntidades, GivesWhatReplacingEachEntityInTurnGives)
{
    // The table's rows, each replaced everywhere in the text left by the row before: the
    // plain way, against which the in-place replacement is checked on random texts made
    // of entities, pieces of them and ampersands.
    const std::vector<std::pair<Texto, Texto>> linhas = {
        {u"&amp;", u"&"}, {u"&lt;", u"<"}, {u"&gt;", u">"}, {u"&quot;", u"\""}, {u"&#39;", u"'"},
        {u"&aacute;", u"\u00E1"}, {u"&atilde;", u"\u00E3"}, {u"&uuml;", u"\u00FC"}, {u"&ccedil;", u"\u00E7"},
        {u"&Ccedil;", u"\u00C7"}, {u"&apos;", u"'"}};
    auto trocarTudo = [](Texto t, const Texto& de, const Texto& para) {
        Texto r;
        for (std::size_t i = 0; i < t.size();) {
            if (t.compare(i, de.size(), de) == 0) {
                r += para;
                i += de.size();
            } else {
                r += t[i++];
            }
        }
        return r;
    };
    const Texto pedacos[] = {u"&amp;", u"&lt;", u"&gt;", u"&quot;", u"&#39;", u"&aacute;", u"&ccedil;",
                             u"&Ccedil;", u"&apos;", u"&uuml;", u"&atilde;", u"&", u"amp;", u"lt;", u"&am",
                             u"x", u"<a>", u" ", u";", u"&#231;"};
    std::mt19937 aleatorio(11);
    for (int caso = 0; caso < 3000; ++caso) {
        Texto texto;
        const int n = int(aleatorio() % 12);
        for (int k = 0; k < n; ++k)
            texto += pedacos[aleatorio() % std::size(pedacos)];
        Texto esperado = texto;
        // The table's other rows occur in no text here.
        for (const auto& [de, para] : linhas)
            esperado = trocarTudo(esperado, de, para);
        Texto obtido = texto;
        DecodificarEntidades(obtido);
        ASSERT_EQ(ParaUtf8(obtido), ParaUtf8(esperado)) << ParaUtf8(texto);
    }
}

// Only the document's own markup stays markup: every '<' the reader is left with is one.
TEST(IsolarMarcacao, LeavesOnlyTheDocumentsOwnMarkupAndKeepsReferencesAsWritten)
{
    struct Caso {
        const char16_t* texto;
        const char16_t* esperado;
    } casos[] = {
        {u"<a>x &lt;b&gt; &#60;c&#62; &#x3C;d&#x3E;</a>", u"<a>x &lt;b&gt; &#60;c&#62; &#x3C;d&#x3E;</a>"},
        {u"<a>1<!-- <vNF>9</vNF> -->2</a>", u"<a>12</a>"},
        {u"<a><![CDATA[<vNF>9</vNF> & x]]></a>", u"<a>&lt;vNF&gt;9&lt;/vNF&gt; &amp; x</a>"},
        {u"<?xml version=\"1.0\"?><a/><?pi <b>?>", u"<a/>"},
        {u"<!DOCTYPE a [<!ENTITY e \"<b>]>\"><!-- ]> --><?p ]>?>]><a/>", u"<a/>"},
        {u"<!DOCTYPE a SYSTEM 'x>y'><a/>", u"<a/>"},
        // A section inside another is part of it.
        {u"<!-- <![CDATA[ -->]]><a/>", u"]]><a/>"},
        {u"<![CDATA[<!--]]><a/>-->", u"&lt;!--<a/>-->"},
        // One never closed is no section.
        {u"<a><!-- <b></a>", u"<a><!-- <b></a>"},
        {u"<a><![CDATA[<b></a>", u"<a><![CDATA[<b></a>"},
        {u"<?x <b>", u"<?x <b>"},
        // What follows a section is not joined to a '<' before it.
        {u"<<!---->b>", u"< b>"},
        {u"</<?p?>b>", u"</ b>"},
        {u"<!---->", u""},
        {u"<!--->", u"<!--->"},
        {u"<![CDATA[]]>", u""},
        // The same when the first section stands in the text's second half, whose text
        // before it is kept in place.
        {u"<a>xxxxxxxxxxxxxxxxxxxx</a><<!---->b>", u"<a>xxxxxxxxxxxxxxxxxxxx</a>< b>"},
        {u"<a>xxxxxxxxxxxxxxxxxxxx</a></<?p?>b>", u"<a>xxxxxxxxxxxxxxxxxxxx</a></ b>"},
        {u"<a>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</a><q><![CDATA[a&b<c>]]></q><!-- z --><r/>",
         u"<a>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</a><q>a&amp;b&lt;c&gt;</q><r/>"},
    };
    for (const auto& c : casos) {
        Texto t = c.texto;
        IsolarMarcacao(t);
        EXPECT_EQ(ParaUtf8(t), ParaUtf8(c.esperado)) << ParaUtf8(c.texto);
        // The same sections in the text's bytes.
        std::vector<SecaoSemMarcas> largas, estreitas;
        AcharSecoes(TextoView(c.texto), largas);
        const std::string bytes = ParaUtf8(c.texto);
        AcharSecoes(std::string_view(bytes), estreitas);
        ASSERT_EQ(largas.size(), estreitas.size()) << ParaUtf8(c.texto);
        for (std::size_t i = 0; i < largas.size(); ++i) {
            EXPECT_EQ(largas[i].inicio, estreitas[i].inicio);
            EXPECT_EQ(largas[i].fim, estreitas[i].fim);
        }
    }
    // Sections past the first register's width, and many of them.
    Texto longo;
    for (int i = 0; i < 50; ++i)
        longo += u"<a>x</a><!-- <b/> --><![CDATA[<c>]]><?p <d>?>";
    IsolarMarcacao(longo);
    Texto esperado;
    for (int i = 0; i < 50; ++i)
        esperado += u"<a>x</a>&lt;c&gt;";
    EXPECT_EQ(ParaUtf8(longo), ParaUtf8(esperado));
}

// A value's references are replaced as the whole text's once were: the table's rows in
// order, an escaped reference decoded twice, decimal and hexadecimal ones left.
TEST(ValorDecodificado, ReplacesAValuesReferencesByTheTableInOrder)
{
    struct Caso {
        const char16_t* conteudo;
        const char16_t* esperado;
    } casos[] = {
        {u"A &amp; B", u"A & B"},
        {u"&Ccedil;&atilde;o", u"\u00C7\u00E3o"},
        {u"&amp;lt;b&amp;gt;", u"<b>"},
        {u"&#233; &#xE9;", u"&#233; &#xE9;"},
        {u"sem", u"sem"},
    };
    for (const auto& c : casos) {
        Texto guarda;
        EXPECT_EQ(ParaUtf8(ValorDecodificado(c.conteudo, guarda)), ParaUtf8(c.esperado)) << ParaUtf8(c.conteudo);
    }
}

// Whether a value holds a reference is told four characters at a time: a '&' anywhere in
// a value of any length, beside characters that share a byte or a bit pattern with it.
TEST(ValorDecodificado, TellsAReferenceWhereverItStandsInAValueOfAnyLength)
{
    const char16_t vizinhos[] = {u'a', u'\u0126', u'\u2600', u'\u2626', u'%', u'\'', u'\uFF26', u'\u0000'};
    for (const char16_t vizinho : vizinhos)
        for (std::size_t n = 1; n <= 40; ++n)
            for (std::size_t onde = 0; onde <= n; ++onde) {
                Texto valor(n, vizinho);
                if (onde < n)
                    valor[onde] = u'&';
                Texto guarda;
                bool tinha = false;
                ValorDecodificado(valor, guarda, tinha);
                EXPECT_EQ(tinha, onde < n) << "length " << n << ", '&' at " << onde << ", beside U+" << std::hex
                                           << unsigned(vizinho);
            }
}
