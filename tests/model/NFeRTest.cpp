/*
 * Feeds small NFe texts to the reader and compares what lands in the model: the header attributes,
 * the total group and the text the reader holds afterwards. All but the last test go through Ler,
 * which turns an exception into its message, so an empty string means a successful read. The last
 * one keeps the TNFeR itself, because it looks at the reader's text after LerXml. Amounts are
 * compared through Contagem, a count of ten-thousandths, which keeps the checks in integers.
 */
#include "model/NFeR.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

#include "LeituraDocumento.h"

using namespace tallora;
using namespace tallora::testes;


// The version comes from infNFe, not from the 9.99 of the enclosing nfeProc. A version of 0 is
// accepted and becomes 2.0, while an absent, non-numeric or negative one is reported as a missing
// attribute, as is an Id of just NFe.
TEST(LerXml, ChecksTheIdentifierAndReadsTheVersion)
{
    struct Caso {
        Texto texto;
        const char* falha;
        double versao;
    } casos[] = {
        {DocumentoComAtributos(u"versao=\"4.00\" " + kId, u""), "", 4.0},
        {u"<nfeProc versao=\"9.99\"><NFe><infNFe versao=\"3.10\" " + kId + u"></infNFe></NFe></nfeProc>", "", 3.1},
        {DocumentoComAtributos(u"versao='4,00' Id='NFe35190512345678000199550010000012341000012345'", u""), "", 4.0},
        {DocumentoComAtributos(u"versao=\"0\" " + kId, u""), "", 2.0},
        {DocumentoComAtributos(u"versao=\"4.00\" Id=\"NFe\"", u""), "N\xC3\xA3o encontrei o atributo: Id", 0},
        {DocumentoComAtributos(u"versao=\"4.00\"", u""), "N\xC3\xA3o encontrei o atributo: Id", 0},
        {DocumentoComAtributos(kId, u""), "N\xC3\xA3o encontrei o atributo: versao", 0},
        {DocumentoComAtributos(u"versao=\"abc\" " + kId, u""), "N\xC3\xA3o encontrei o atributo: versao", 0},
        {DocumentoComAtributos(u"versao=\"-1\" " + kId, u""), "N\xC3\xA3o encontrei o atributo: versao", 0},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        EXPECT_EQ(Ler(nfe, c.texto), c.falha) << ParaUtf8(c.texto);
        // Failing rows carry 0 as a filler version, so the model is compared after a successful
        // read only.
        if (*c.falha == '\0') {
            EXPECT_EQ(nfe.infNFe.ID, u"NFe35190512345678000199550010000012341000012345");
            EXPECT_EQ(nfe.infNFe.Versao(), c.versao) << ParaUtf8(c.texto);
        }
    }
    // The version text has two decimals and a point: 3.1 is written as 3.10, and a fresh model
    // stands at 2.00.
    TNFe nfe;
    EXPECT_EQ(nfe.infNFe.VersaoStr(), u"versao=\"2.00\"");
    nfe.infNFe.Versao(3.1);
    EXPECT_EQ(nfe.infNFe.VersaoStr(), u"versao=\"3.10\"");
}

// An amount that cannot be parsed gives 0 and lets the read go on. Comma and point both serve as
// decimal mark, but 1.234,56 with both is refused, and a tag carrying an attribute is not found.
TEST(LerTotal, ReadsTheInvoiceTotalLeniently)
{
    struct Caso {
        Texto icmsTot;
        // Expected ten-thousandths: 1234.56 gives 12345600. The last row ends in 02 because the
        // nearest double to 9999999999999.99 is 9999999999999.990234375.
        std::int64_t vNF;
    } casos[] = {
        {u"<vNF>1234.56</vNF>", 12345600},
        {u"<vNF>1234,56</vNF>", 12345600},
        {u"<vNF> 10.5 </vNF>", 105000},
        {u"<VNF>7.25</VNF>", 72500},
        {u"<vNF></vNF>", 0},
        {u"<vProd>1.00</vProd>", 0},
        {u"<vNF>abc</vNF>", 0},
        {u"<vNF>1.234,56</vNF>", 0},
        {u"<vNF moeda=\"BRL\">5.00</vNF>", 0},
        {u"<vNF>9999999999999.99</vNF>", 99999999999999902},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        ASSERT_EQ(Ler(nfe, DocumentoComAtributos(u"versao=\"4.00\" " + kId,
                                     u"<total><ICMSTot>" + c.icmsTot + u"</ICMSTot></total>")),
                  "");
        EXPECT_EQ(nfe.Total.ICMSTot.vNF.Contagem(), c.vNF) << ParaUtf8(c.icmsTot);
    }
}

// vBC occurs in both ICMSTot and ISSQNtot, so 100 and 40 landing in their own members shows that
// each group is searched in its own text.
TEST(LerTotal, ReadsEachGroupFromItsOwnTextAndHonoursTheVersion)
{
    const Texto total = u"<total><ICMSTot><vBC>100.00</vBC><vNF>110.00</vNF></ICMSTot>"
                        u"<ISSQNtot><vServ>50</vServ><vBC>40</vBC><dCompet>2019-05-10</dCompet>"
                        u"<vISSRet>1.5</vISSRet><cRegTrib>5</cRegTrib></ISSQNtot>"
                        u"<retTrib><vRetPIS>0.65</vRetPIS><vRetPrev>11</vRetPrev></retTrib></total>";
    TNFe v4;
    ASSERT_EQ(Ler(v4, DocumentoComAtributos(u"versao=\"4.00\" " + kId, total)), "");
    EXPECT_EQ(v4.Total.ICMSTot.vBC.Contagem(), 1000000);
    EXPECT_EQ(v4.Total.ISSQNtot.vBC.Contagem(), 400000);
    EXPECT_EQ(v4.Total.ISSQNtot.vServ.Contagem(), 500000);
    EXPECT_EQ(v4.Total.ISSQNtot.dCompet, EncodeDate(2019, 5, 10));
    EXPECT_EQ(v4.Total.ISSQNtot.vISSRet.Contagem(), 15000);
    EXPECT_EQ(v4.Total.ISSQNtot.cRegTrib, RTISSMEI);
    EXPECT_EQ(v4.Total.retTrib.vRetPIS.Contagem(), 6500);
    EXPECT_EQ(v4.Total.retTrib.vRetPrev.Contagem(), 110000);

    // At 2.00 vServ is still read, but the date, the withheld tax and the regime code 5 in the
    // same text are passed over.
    TNFe v2;
    ASSERT_EQ(Ler(v2, DocumentoComAtributos(u"versao=\"2.00\" " + kId, total)), "");
    EXPECT_EQ(v2.Total.ISSQNtot.vServ.Contagem(), 500000);
    EXPECT_EQ(v2.Total.ISSQNtot.dCompet, 0);
    EXPECT_EQ(v2.Total.ISSQNtot.vISSRet.Contagem(), 0);
    EXPECT_EQ(v2.Total.ISSQNtot.cRegTrib, RTISSMicroempresaMunicipal);

    TNFe semRegime;
    ASSERT_EQ(Ler(semRegime, DocumentoComAtributos(u"versao=\"3.10\" " + kId, u"<total><ISSQNtot></ISSQNtot></total>")), "");
    EXPECT_EQ(semRegime.Total.ISSQNtot.cRegTrib, RTISSNenhum);

    // Without its closing tag the total group is not found: the read succeeds and the amount stays
    // 0.
    TNFe semFechamento;
    ASSERT_EQ(Ler(semFechamento, DocumentoComAtributos(u"versao=\"4.00\" " + kId, u"<total><ICMSTot><vNF>1</vNF></ICMSTot>")),
              "");
    EXPECT_EQ(semFechamento.Total.ICMSTot.vNF.Contagem(), 0);
}

// Unlike abc, 1e20 does parse, but its count of 1e24 does not fit 64 bits, so it raises an error
// instead of giving 0.
TEST(LerTotal, FailuresStopTheRead)
{
    TNFe nfe;
    EXPECT_EQ(Ler(nfe, DocumentoComAtributos(u"versao=\"4.00\" " + kId,
                                 u"<total><ICMSTot><vNF>1e20</vNF></ICMSTot></total>")),
              "Floating point overflow");
    EXPECT_EQ(Ler(nfe, DocumentoComAtributos(u"versao=\"4.00\" " + kId,
                                 u"<total><ISSQNtot><dCompet>2019-02-30</dCompet></ISSQNtot></total>")),
              "dCompet: '2019-02-30' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida");
}

TEST(LerXml, GroupsAfterTheItemsSeeTextThatPassedThroughTheAnsiCodePage)
{
    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.Leitor().Arquivo(DocumentoComAtributos(u"versao=\"4.00\" " + kId, u"<x>p\u0101o \u4E2D</x>"));
    leitor.LerXml();
    EXPECT_NE(leitor.Leitor().Arquivo().find(u"<x>pao ?</x>"), Texto::npos);
}
