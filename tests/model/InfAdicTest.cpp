// Additional information and the trailing groups: infAdic, exporta, compra, cana and the
// consumer invoice's supplement.
#include "model/NFeR.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

#include "LeituraDocumento.h"

using namespace tallora;
using namespace tallora::testes;

// Each test builds a small document, passes it to Ler with a TNFe to fill, and compares the filled
// fields. Ler answers with the error text, so an empty string means the whole document was read.
// Group sizes are asserted before their entries are indexed, which ends a test early instead of
// reaching for an entry that is not there. The table-driven tests take a new TNFe for each row, so
// a value left by one row cannot make the next one pass.
TEST(LerInfAdic, ReadsTextsObservationsAndProcesses)
{
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<det nItem=\"1\"><prod/></det><infAdic><infAdFisco>Fisco &lt;1&gt;"
                                          u"</infAdFisco><infCpl>\u0141\u00F3d\u017A \u4E2D caf\u00E9</infCpl>"
                                          u"<obsCont xCampo=\"A\"><xTexto>primeira</xTexto></obsCont>"
                                          u"<obsCont xCampo='B &amp; C'><xTexto>segunda</xTexto></obsCont>"
                                          u"<obsCont><xTexto>sem nome</xTexto></obsCont>"
                                          u"<obsFisco xCampo=\"F\"><xTexto>fisco</xTexto></obsFisco>"
                                          u"<procRef><nProc>P1</nProc><indProc>9</indProc></procRef>"
                                          u"<procRef><nProc>P2</nProc><indProc>5</indProc></procRef>"
                                          u"<procRef><nProc>P3</nProc><indProc>3</indProc></procRef>"
                                          u"</infAdic>")),
              "");
    const TInfAdic& i = nfe.InfAdic;
    EXPECT_EQ(i.infAdFisco, u"Fisco <1>");
    // Read after the item stage: what the ANSI code page cannot hold is gone.
    EXPECT_EQ(i.infCpl, u"L\u00F3dz ? caf\u00E9");
    ASSERT_EQ(i.obsCont.Count(), 3u);
    EXPECT_EQ(i.obsCont.Items(0).xCampo, u"A");
    EXPECT_EQ(i.obsCont.Items(0).xTexto, u"primeira");
    EXPECT_EQ(i.obsCont.Items(1).xCampo, u"B & C");
    EXPECT_EQ(i.obsCont.Items(1).xTexto, u"segunda");
    // A missing xCampo leaves the name empty but does not drop the observation.
    EXPECT_EQ(i.obsCont.Items(2).xCampo, u"");
    EXPECT_EQ(i.obsCont.Items(2).xTexto, u"sem nome");
    ASSERT_EQ(i.obsFisco.Count(), 1u);
    EXPECT_EQ(i.obsFisco.Items(0).xCampo, u"F");
    EXPECT_EQ(i.obsFisco.Items(0).xTexto, u"fisco");
    ASSERT_EQ(i.procRef.Count(), 3u);
    EXPECT_EQ(i.procRef.Items(0).nProc, u"P1");
    // The codes run 9, 5, 3, so an indProc taken from the entry's position instead of its text
    // would not match.
    EXPECT_EQ(i.procRef.Items(0).indProc, ipOutros);
    EXPECT_EQ(i.procRef.Items(1).indProc, ipSEFAZ);
    EXPECT_EQ(i.procRef.Items(2).indProc, ipSecexRFB);
}

TEST(LerExporta, AllFiveTagsWhateverTheVersion)
{
    // The rows split the tags between versions: 3.10 has only the exit and dispatch ones, 2.00
    // only the boarding ones, 4.00 some of both. A reader that chose tags by version would leave
    // an expected field empty.
    struct Caso {
        Texto versao, exporta;
        Texto UFembarq, xLocEmbarq, UFSaidaPais, xLocExporta, xLocDespacho;
    } casos[] = {
        {u"3.10", u"<UFSaidaPais>SP</UFSaidaPais><xLocExporta>Santos</xLocExporta><xLocDespacho>Porto</xLocDespacho>",
         u"", u"", u"SP", u"Santos", u"Porto"},
        {u"2.00", u"<UFEmbarq>PR</UFEmbarq><xLocEmbarq>Paranagu\u00E1</xLocEmbarq>", u"PR", u"Paranagu\u00E1", u"",
         u"", u""},
        {u"4.00", u"<UFEmbarq>RS</UFEmbarq><UFSaidaPais>RS</UFSaidaPais>", u"RS", u"", u"RS", u"", u""},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        ASSERT_EQ(Ler(nfe, Documento(c.versao, u"<exporta>" + c.exporta + u"</exporta>")), "");
        const TExporta& e = nfe.exporta;
        const std::string rotulo = ParaUtf8(c.exporta);
        // The element is spelled UFEmbarq, the field UFembarq.
        EXPECT_EQ(e.UFembarq, c.UFembarq) << rotulo;
        EXPECT_EQ(e.xLocEmbarq, c.xLocEmbarq) << rotulo;
        EXPECT_EQ(e.UFSaidaPais, c.UFSaidaPais) << rotulo;
        EXPECT_EQ(e.xLocExporta, c.xLocExporta) << rotulo;
        EXPECT_EQ(e.xLocDespacho, c.xLocDespacho) << rotulo;
    }
}

TEST(LerCompra, ReadsThePurchaseReferences)
{
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<compra><xNEmp>2024NE0001</xNEmp><xPed>77</xPed><xCont>C-9</xCont>"
                                          u"</compra>")),
              "");
    EXPECT_EQ(nfe.compra.xNEmp, u"2024NE0001");
    EXPECT_EQ(nfe.compra.xPed, u"77");
    EXPECT_EQ(nfe.compra.xCont, u"C-9");
}

TEST(LerCana, DailySuppliesDeductionsAndUnroundedTotals)
{
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<cana><safra>2023/2024</safra><ref>03/2024</ref>"
                                          u"<forDia dia=\"15\"><qtde>1.2345678901</qtde></forDia>"
                                          u"<forDia dia='2'><qtde>10</qtde></forDia>"
                                          u"<qTotMes>1.2345678901</qTotMes><qTotAnt>x</qTotAnt>"
                                          u"<qTotGer>11,2345678901</qTotGer>"
                                          u"<deduc><xDed>FRETE</xDed><vDed>12.34</vDed></deduc>"
                                          u"<deduc><xDed>TAXA</xDed><vDed>1</vDed></deduc>"
                                          u"<vFor>100.00</vFor><vTotDed>13.34</vTotDed><vLiqFor>86.66</vLiqFor></cana>")),
              "");
    const TCana& c = nfe.cana;
    EXPECT_EQ(c.safra, u"2023/2024");
    EXPECT_EQ(c.ref, u"03/2024");
    ASSERT_EQ(c.fordia.Count(), 2u);
    // Days keep the document's order, 15 before 2; they are not sorted.
    EXPECT_EQ(c.fordia.Items(0).dia, 15);
    // Read with ten decimals, kept with four.
    EXPECT_EQ(c.fordia.Items(0).qtde.Contagem(), 12346);
    EXPECT_EQ(c.fordia.Items(1).dia, 2);
    // Contagem counts ten-thousandths: 10 gives 100000, and the 1.2345678901 above is 12345.678901
    // of them, rounded up to 12346.
    EXPECT_EQ(c.fordia.Items(1).qtde.Contagem(), 100000);
    // The monthly and general totals are compared with all ten decimals, where the daily quantity
    // above ends at 1.2346.
    EXPECT_EQ(c.qTotMes, 1.2345678901);
    // The text "x" is no number, yet this total becomes zero without an error, unlike a bad dia,
    // which stops the reading.
    EXPECT_EQ(c.qTotAnt, 0.0);
    // The source text has a comma as decimal separator, and it is accepted like the point.
    EXPECT_EQ(c.qTotGer, 11.2345678901);
    ASSERT_EQ(c.deduc.Count(), 2u);
    EXPECT_EQ(c.deduc.Items(0).xDed, u"FRETE");
    EXPECT_EQ(c.deduc.Items(0).vDed.Contagem(), 123400);
    EXPECT_EQ(c.deduc.Items(1).xDed, u"TAXA");
    EXPECT_EQ(c.vFor.Contagem(), 1000000);
    EXPECT_EQ(c.vTotDed.Contagem(), 133400);
    EXPECT_EQ(c.vLiqFor.Contagem(), 866600);
}

TEST(LerCana, ADayThatIsNoIntegerStopsTheDocument)
{
    // An empty erro marks the row that must succeed. A missing dia and an empty one give the same
    // message, since both reach the conversion as empty text.
    struct Caso {
        Texto forDia;
        std::string erro;
    } casos[] = {
        {u"<forDia><qtde>1</qtde></forDia>", "'' is not a valid integer value"},
        {u"<forDia dia=\"\"><qtde>1</qtde></forDia>", "'' is not a valid integer value"},
        {u"<forDia dia=\"1.5\"><qtde>1</qtde></forDia>", "'1.5' is not a valid integer value"},
        {u"<forDia dia=\"dez\"><qtde>1</qtde></forDia>", "'dez' is not a valid integer value"},
        {u"<forDia dia=\"31\"><qtde>1</qtde></forDia>", ""},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        // EXPECT rather than ASSERT, so the checks on what a failed reading leaves behind still
        // run for the row.
        EXPECT_EQ(Ler(nfe, Documento(u"4.00", u"<cana><safra>S</safra>" + c.forDia +
                                                  u"<deduc><xDed>D</xDed></deduc></cana><infNFeSupl><qrCode>Q"
                                                  u"</qrCode></infNFeSupl>")),
                  c.erro)
            << ParaUtf8(c.forDia);
        // safra comes before forDia and keeps its value: a failure does not undo what was already
        // read.
        EXPECT_EQ(nfe.cana.safra, u"S");
        // The deductions and the later groups are not read after the failure.
        EXPECT_EQ(nfe.cana.deduc.Count(), c.erro.empty() ? 1u : 0u) << ParaUtf8(c.forDia);
        EXPECT_EQ(nfe.infNFeSupl.qrCode, c.erro.empty() ? u"Q" : u"") << ParaUtf8(c.forDia);
    }
}

TEST(LerInfNFeSupl, TheQrCodeLosesOneOpeningAndOneClosingCDATAMarker)
{
    // The first opening and the first closing marker are removed wherever they stand, even in
    // reverse order, as "abc" shows. With two sections the second keeps its markers. The match is
    // case-sensitive: a lowercase opening stays while its closing goes.
    struct Caso {
        Texto qrCode, esperado;
    } casos[] = {
        {u"<![CDATA[https://x/?p=1|2]]>", u"https://x/?p=1|2"},
        {u"https://x/?p=1|2", u"https://x/?p=1|2"},
        {u"<![CDATA[a]]><![CDATA[b]]>", u"a<![CDATA[b]]>"},
        {u"a]]>b<![CDATA[c", u"abc"},
        {u"<![cdata[a]]>", u"<![cdata[a"},
        {u"<![CDATA[a&amp;b]]>", u"a&b"},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<x/>")), "");
        // The supplement stands after the closed infNFe, as its sibling, and goes into a TNFe that
        // has already been through one reading.
        ASSERT_EQ(Ler(nfe, u"<NFe><infNFe versao=\"4.00\" " + kId + u"></infNFe><infNFeSupl><qrCode>" + c.qrCode +
                               u"</qrCode><urlChave>https://u</urlChave></infNFeSupl></NFe>"),
                  "");
        EXPECT_EQ(nfe.infNFeSupl.qrCode, c.esperado) << ParaUtf8(c.qrCode);
        EXPECT_EQ(nfe.infNFeSupl.urlChave, u"https://u");
    }
    // A model 55 document without the supplement leaves both empty.
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<ide><mod>55</mod></ide>")), "");
    EXPECT_EQ(nfe.infNFeSupl.qrCode, u"");
    EXPECT_EQ(nfe.infNFeSupl.urlChave, u"");
}
