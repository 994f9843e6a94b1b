/*
 * Checks the tag reader on small literal texts: cutting groups by level and item, converting field
 * values by kind, reading attributes and finding a last position. LeitorCom loads each text both
 * as the document and as the current group, so fields can be read at once. A later rExtrai
 * replaces that group, and rCampo and rAtributo read whichever is current, so the order of calls
 * inside a test matters.
 */
#include "util/Excecoes.h"
#include "util/Leitor.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

TLeitor LeitorCom(const Texto& texto)
{
    TLeitor leitor;
    leitor.Arquivo(texto);
    leitor.Grupo(texto);
    return leitor;
}

} // namespace

TEST(RExtrai, CutsTheGroupFromItsOpeningToTheFirstClosingTag)
{
    TLeitor leitor = LeitorCom(
        u"<NFe><infNFe versao=\"4.00\" Id=\"NFe1\"><ide><cUF>35</cUF>"
        u"<NFref><refNFe>1</refNFe></NFref><NFref><refNFe>2</refNFe></NFref><NFref><refNFe>3</refNFe></NFref>"
        u"</ide>  \r\n<IDE>x</IDE></infNFe></NFe>");
    EXPECT_EQ(leitor.rExtrai(1, u"infNFe").substr(0, 21), u"<infNFe versao=\"4.00\"");
    // Neither the blanks after the closing nor the upper-case IDE behind them gets into the group.
    Texto ide = leitor.rExtrai(1, u"ide");
    EXPECT_EQ(ide.substr(0, 5), u"<ide>");
    EXPECT_EQ(ide.substr(ide.size() - 6), u"</ide>");
    EXPECT_EQ(leitor.Grupo(), ide);

    // Level 2 looks inside the ide group kept at level 1, and asking for another k does not
    // disturb that group.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(leitor.rExtrai(2, u"NFref", u"", k), u"<NFref><refNFe>" + Texto(1, char16_t(u'0' + k)) +
                                                           u"</refNFe></NFref>");
    EXPECT_EQ(leitor.rExtrai(2, u"NFref", u"", 4), u"");
    EXPECT_EQ(leitor.Grupo(), u"");

    // Case matters for groups; an absent group clears the current group.
    EXPECT_EQ(leitor.rExtrai(1, u"total"), u"");
    EXPECT_EQ(leitor.Grupo(), u"");
    EXPECT_THROW(leitor.rExtrai(11, u"ide"), EListError);
    EXPECT_THROW(leitor.rExtrai(0, u"ide"), EListError);
}

TEST(RExtrai, SelectsAnItemByAttributeTextAndStopsAtANestedNamesake)
{
    TLeitor leitor = LeitorCom(u"<det nItem=\"1\"><a>1</a></det><det nItem=\"2\"><a>2</a></det>"
                               u"<x><x>inner</x>outer</x>");
    // The search is bounded by the first closing tag: item 2 is found only as item 2.
    EXPECT_EQ(leitor.rExtrai(1, u"det nItem=\"1\"", u"det"), u"<det nItem=\"1\"><a>1</a></det>");
    EXPECT_EQ(leitor.rExtrai(1, u"det nItem=\"2\"", u"det"), u"");
    // Item 2 starts past the first closing det, where the second opening comes before the next
    // closing.
    EXPECT_EQ(leitor.rExtrai(1, u"det nItem=\"2\"", u"det", 2), u"<det nItem=\"2\"><a>2</a></det>");
    EXPECT_EQ(leitor.rExtrai(1, u"x"), u"<x><x>inner</x>");
}

TEST(RCampo, FindsTheFirstElementWithoutRegardToCaseAndConvertsByKind)
{
    TLeitor leitor = LeitorCom(
        u"<g><natop> A &amp; B </natop><esp>A &amp;amp; B</esp><attr a=\"1\">9</attr><i1>-5</i1><i2>12.5</i2><i3>00123</i3>"
        u"<i4>abc</i4><i5>99999999999</i5><d1>12,50</d1><d2>1.234,56</d2><d3></d3>"
        u"<dh>2019-05-10T14:33:20-03:00</dh><dt>2019-05-10</dt><bad>2019-02-30</bad><h>08:15:00</h>"
        u"<CNPJ>111</CNPJ><CPF>222</CPF><only><CPF>333</CPF></only></g>");
    EXPECT_EQ(leitor.rCampo(tcStr, u"natOp").ComoTexto(), u"A & B");
    // A value's references are replaced as it is read, by every kind; tcEsp leaves out the
    // text kind's second decoding.
    EXPECT_EQ(leitor.rCampo(tcEsp, u"natOp").ComoTexto(), u"A & B");
    EXPECT_EQ(leitor.rCampo(tcEsp, u"esp").ComoTexto(), u"A &amp; B");
    EXPECT_EQ(leitor.rCampo(tcStr, u"esp").ComoTexto(), u"A & B");
    // A field's opening must be the bare name in brackets, so an element with an attribute reads
    // as empty.
    EXPECT_EQ(leitor.rCampo(tcStr, u"attr").ComoTexto(), u"");
    // Integers keep just the digits: -5 gives 5 and 12.5 gives 125. Text without digits, a missing
    // tag or a number too large for an int gives 0.
    const std::pair<const char16_t*, int> inteiros[] = {{u"i1", 5}, {u"i2", 125}, {u"i3", 123},
                                                        {u"i4", 0}, {u"i5", 0},   {u"nada", 0}};
    for (auto [tag, valor] : inteiros)
        EXPECT_EQ(leitor.rCampo(tcInt, tag).ComoInteiro(), valor) << ParaUtf8(tag);
    EXPECT_EQ(leitor.rCampo(tcDe2, u"d1").ComoDouble(), 12.5);
    // Point and comma together do not convert, and the field falls back to 0 instead of throwing.
    EXPECT_EQ(leitor.rCampo(tcDe4, u"d2").ComoDouble(), 0);
    EXPECT_EQ(leitor.rCampo(tcDe2, u"d3").ComoDouble(), 0);
    // The offset -03:00 is not applied; the clock time 14:33:20 is kept as written.
    EXPECT_EQ(leitor.rCampo(tcDatHor, u"dh").ComoDouble(), EncodeDate(2019, 5, 10) + EncodeTime(14, 33, 20, 0));
    EXPECT_EQ(leitor.rCampo(tcDat, u"dt").ComoDouble(), EncodeDate(2019, 5, 10));
    EXPECT_EQ(leitor.rCampo(tcHor, u"h").ComoDouble(), EncodeTime(8, 15, 0, 0));
    EXPECT_EQ(leitor.rCampo(tcDat, u"nada").ComoDouble(), 0);
    // A date that is present but malformed throws, unlike the absent tag above, which gives 0.
    EXPECT_THROW(leitor.rCampo(tcDatHor, u"dt"), EConvertError);
    EXPECT_THROW(leitor.rCampo(tcDat, u"bad"), EConvertError);
    EXPECT_EQ(leitor.rCampoCNPJCPF(), u"111");
    leitor.rExtrai(1, u"only");
    EXPECT_EQ(leitor.rCampoCNPJCPF(), u"333");
    try {
        leitor.rCampo(tcBoolStr, u"cpf");
        FAIL();
    } catch (const Exception& e) {
        // The literal is split because the d that follows is a hexadecimal digit and would be read
        // into the escape. The message names the tag in upper case although it was asked for as
        // cpf.
        EXPECT_STREQ(e.what(), "Tag <CPF> com conte\xC3\xBA" "do inv\xC3\xA1lido. 333");
    }
}

TEST(RCampo, StopTagEndsTheSearch)
{
    TLeitor leitor = LeitorCom(u"<g><stop>1</stop><v>2</v></g>");
    // The stop tag comes before v, so nothing is found; one that is absent changes nothing.
    EXPECT_EQ(leitor.rCampo(tcStr, u"v", u"stop").ComoTexto(), u"");
    EXPECT_EQ(leitor.rCampo(tcStr, u"v", u"absent").ComoTexto(), u"2");
}

TEST(RAtributo, ReadsTheValueAfterTheTagInEitherQuote)
{
    TLeitor leitor = LeitorCom(u"<nfeProc versao=\"4.00\"><infNFe Id='NFe123' versao=' 3.10 '>"
                               u"<x vazio=\"\"/></infNFe></nfeProc>");
    // The search starts at infNFe, passing over the 4.00 of nfeProc, and the blanks inside the
    // quotes are trimmed.
    EXPECT_EQ(leitor.rAtributo(u"versao=", u"infNFe").ComoTexto(), u"3.10");
    EXPECT_EQ(leitor.rAtributo(u"Id=", u"infNFe").ComoTexto(), u"NFe123");
    // An absent tag does not fail the search: the first versao= of the group answers.
    EXPECT_EQ(leitor.rAtributo(u"versao=", u"ausente").ComoTexto(), u"4.00");
    EXPECT_EQ(leitor.rAtributo(u"vazio=", u"x").ComoTexto(), u"");
    EXPECT_EQ(leitor.rAtributo(u"nenhum=", u"x").ComoTexto(), u"");
}

TEST(PosLast, CountsOverlappingOccurrences)
{
    // Matches start at 1, 2 and 3, and the last start is returned, counted from 1; 0 means none.
    EXPECT_EQ(TLeitor::PosLast(u"aa", u"aaaa"), 3u);
    EXPECT_EQ(TLeitor::PosLast(u"b", u"aaaa"), 0u);
}
