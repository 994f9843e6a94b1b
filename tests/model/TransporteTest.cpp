// The transport group (transp): carrier, withheld tax, vehicle, trailers, volumes, seals.
#include "model/NFeR.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

#include "LeituraDocumento.h"

using namespace tallora;
using namespace tallora::testes;

namespace {

// The root belongs to the caller and is not reset here, so a second call on the same nfe shows
// what a later reading keeps or replaces. The returned string is the failure message; an empty one
// means the reading ended without error.
std::string LerTransp(TNFe& nfe, TextoView transp) { return Ler(nfe, Documento(u"4.00", Texto(transp))); }

} // namespace

TEST(LerTransp, ReadsEveryPartInDocumentOrder)
{
    TNFe nfe;
    ASSERT_EQ(LerTransp(nfe, u"<transp><modFrete>9</modFrete>"
                             u"<transporta><CNPJ></CNPJ><CPF>52998224725</CPF><xNome>Jo\u00E3o &amp; Filhos</xNome>"
                             u"<IE>ISENTO</IE><xEnder>Rua A, 1</xEnder><xMun>Santos</xMun><UF>SP</UF></transporta>"
                             u"<retTransp><vServ>100.00</vServ><vBCRet>100</vBCRet><pICMSRet>12.00</pICMSRet>"
                             u"<vICMSRet>12.00</vICMSRet><CFOP>5352&amp;amp;x</CFOP><cMunFG>3550308</cMunFG></retTransp>"
                             u"<veicTransp><placa>ABC1D23</placa><UF>SP</UF><RNTC>12345678</RNTC></veicTransp>"
                             u"<reboque><placa>R1</placa></reboque><reboque><placa>R2</placa><UF>MG</UF></reboque>"
                             u"<reboque><placa>R3</placa><RNTC>9</RNTC></reboque>"
                             u"<vol><qVol>2</qVol><esp>CAIXA</esp><marca>ACME</marca><nVol>1/2</nVol>"
                             u"<pesoL>12.345</pesoL><pesoB>13,5</pesoB></vol>"
                             u"<vol><qVol>x1</qVol><lacres><nLacre>L-01</nLacre></lacres>"
                             u"<lacres><nLacre>L-02</nLacre></lacres></vol>"
                             u"<vagao>V9</vagao><balsa>B7</balsa></transp>"),
              "");
    const TTransp& t = nfe.Transp;
    EXPECT_EQ(t.modFrete, mfSemFrete);
    EXPECT_EQ(t.vagao, u"V9");
    EXPECT_EQ(t.balsa, u"B7");
    // An empty CNPJ gives way to the CPF; entities are decoded in texts.
    EXPECT_EQ(t.Transporta.CNPJCPF, u"52998224725");
    EXPECT_EQ(t.Transporta.xNome, u"Jo\u00E3o & Filhos");
    EXPECT_EQ(t.Transporta.IE, u"ISENTO");
    EXPECT_EQ(t.Transporta.xEnder, u"Rua A, 1");
    EXPECT_EQ(t.Transporta.xMun, u"Santos");
    EXPECT_EQ(t.Transporta.UF, u"SP");
    // Contagem gives the value in ten-thousandths, whatever number of decimals was written: 100.00
    // and 100 both give 1000000, and 12.00 gives 120000.
    EXPECT_EQ(t.retTransp.vServ.Contagem(), 1000000);
    EXPECT_EQ(t.retTransp.vBCRet.Contagem(), 1000000);
    EXPECT_EQ(t.retTransp.pICMSRet.Contagem(), 120000);
    EXPECT_EQ(t.retTransp.vICMSRet.Contagem(), 120000);
    // The CFOP has its references replaced once, and is not decoded as a text.
    EXPECT_EQ(t.retTransp.CFOP, u"5352&amp;x");
    EXPECT_EQ(t.retTransp.cMunFG, 3550308);
    EXPECT_EQ(t.veicTransp.placa, u"ABC1D23");
    EXPECT_EQ(t.veicTransp.UF, u"SP");
    EXPECT_EQ(t.veicTransp.RNTC, u"12345678");
    // The count is asserted before the items are taken, so a short list ends the test instead of
    // being indexed past its end. UF is given on the second trailer and RNTC on the third, which
    // shows each value landing in its own item.
    ASSERT_EQ(t.Reboque.Count(), 3u);
    EXPECT_EQ(t.Reboque.Items(0).placa, u"R1");
    EXPECT_EQ(t.Reboque.Items(1).placa, u"R2");
    EXPECT_EQ(t.Reboque.Items(1).UF, u"MG");
    EXPECT_EQ(t.Reboque.Items(2).RNTC, u"9");
    ASSERT_EQ(t.Vol.Count(), 2u);
    const TVolCollectionItem& v1 = t.Vol.Items(0);
    EXPECT_EQ(v1.qVol, 2);
    EXPECT_EQ(v1.esp, u"CAIXA");
    EXPECT_EQ(v1.marca, u"ACME");
    EXPECT_EQ(v1.nVol, u"1/2");
    // A decimal comma reads like a point: 12.345 gives 123450 and 13,5 gives 135000.
    EXPECT_EQ(v1.pesoL.Contagem(), 123450);
    EXPECT_EQ(v1.pesoB.Contagem(), 135000);
    // Seals belong to the volume that holds them; the two of the second volume must not show up
    // here.
    EXPECT_EQ(v1.Lacres.Count(), 0u);
    const TVolCollectionItem& v2 = t.Vol.Items(1);
    // qVol keeps the digits and never fails.
    EXPECT_EQ(v2.qVol, 1);
    ASSERT_EQ(v2.Lacres.Count(), 2u);
    EXPECT_EQ(v2.Lacres.Items(0).nLacre, u"L-01");
    EXPECT_EQ(v2.Lacres.Items(1).nLacre, u"L-02");
}

// A mode that is absent or unknown falls back to mfContaEmitente. The code is matched as written,
// so 09 is unknown although 9 is mfSemFrete. When both documents are present and filled, the CNPJ
// wins over the CPF.
TEST(LerTransp, FreightModeAndCarrierDocument)
{
    struct Caso {
        Texto transp;
        TpcnModalidadeFrete modFrete;
        Texto CNPJCPF;
    } casos[] = {
        {u"", mfContaEmitente, u""},
        {u"<modFrete>1</modFrete>", mfContaDestinatario, u""},
        {u"<modFrete>4</modFrete>", mfProprioDestinatario, u""},
        {u"<modFrete>5</modFrete>", mfContaEmitente, u""},
        {u"<modFrete>09</modFrete>", mfContaEmitente, u""},
        {u"<transporta><CNPJ>12345678000199</CNPJ><CPF>52998224725</CPF></transporta>", mfContaEmitente,
         u"12345678000199"},
        {u"<transporta><CPF>52998224725</CPF></transporta>", mfContaEmitente, u"52998224725"},
    };
    for (const auto& c : casos) {
        // Each case gets a new root, otherwise a value left by the case before could pass for a
        // default.
        TNFe nfe;
        ASSERT_EQ(LerTransp(nfe, u"<transp>" + c.transp + u"</transp>"), "");
        EXPECT_EQ(nfe.Transp.modFrete, c.modFrete) << ParaUtf8(c.transp);
        EXPECT_EQ(nfe.Transp.Transporta.CNPJCPF, c.CNPJCPF) << ParaUtf8(c.transp);
    }
}

// Once retTransp exists, cMunFG must convert to an integer. An absent tag and an empty one both
// reach the conversion as '' and give the same message; 35503O8 fails on its letter O. Only the
// integer form is checked, so -12 passes.
TEST(LerTransp, TheWithheldTaxNeedsAnIntegerMunicipality)
{
    struct Caso {
        Texto cMunFG;
        std::string erro;
    } casos[] = {
        {u"", "'' is not a valid integer value"},
        {u"<cMunFG></cMunFG>", "'' is not a valid integer value"},
        {u"<cMunFG>35503O8</cMunFG>", "'35503O8' is not a valid integer value"},
        {u"<cMunFG>3550308.0</cMunFG>", "'3550308.0' is not a valid integer value"},
        {u"<cMunFG>-12</cMunFG>", ""},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        EXPECT_EQ(LerTransp(nfe, u"<transp><modFrete>2</modFrete><transporta><xNome>T</xNome></transporta>"
                                 u"<retTransp><vServ>1</vServ>" +
                                     c.cMunFG +
                                     u"</retTransp><veicTransp><placa>P</placa></veicTransp></transp>"),
                  c.erro)
            << ParaUtf8(c.cMunFG);
        // The reading stops there: what came before is kept, the vehicle is not read.
        EXPECT_EQ(nfe.Transp.modFrete, mfContaTerceiros);
        EXPECT_EQ(nfe.Transp.Transporta.xNome, u"T");
        // vServ is read before cMunFG, so its 1 is already stored as 10000 when the conversion
        // fails; nothing is rolled back.
        EXPECT_EQ(nfe.Transp.retTransp.vServ.Contagem(), 10000);
        EXPECT_EQ(nfe.Transp.veicTransp.placa, c.erro.empty() ? u"P" : u"");
    }
    // Without retTransp the municipality is not needed.
    TNFe nfe;
    EXPECT_EQ(LerTransp(nfe, u"<transp><modFrete>0</modFrete></transp>"), "");
}

TEST(LerTransp, TrailersAreReadBeforeVolumes)
{
    // A volume that fails (a malformed character reference) leaves the trailers read.
    TNFe nfe;
    // The volume stands first in the text, yet the trailer has been read when the volume fails:
    // the reader sets the order of the parts, not the document. Only the presence of a failure is
    // checked, not its words.
    EXPECT_NE(LerTransp(nfe, u"<transp><vol><esp>A &#xZZ; B</esp></vol><reboque><placa>R1</placa></reboque>"
                             u"</transp>"),
              "");
    ASSERT_EQ(nfe.Transp.Reboque.Count(), 1u);
    EXPECT_EQ(nfe.Transp.Reboque.Items(0).placa, u"R1");
    // The volume joins the list before its fields are filled, so the failed one stays there with
    // an empty esp.
    ASSERT_EQ(nfe.Transp.Vol.Count(), 1u);
    EXPECT_EQ(nfe.Transp.Vol.Items(0).esp, u"");
}

TEST(LerTransp, WithoutTheGroupNothingChanges)
{
    TNFe nfe;
    ASSERT_EQ(LerTransp(nfe, u"<transp><modFrete>1</modFrete><vol><qVol>3</qVol></vol></transp>"), "");
    // A second document without transp, read into the same root, leaves the lists as
    // they were; one with transp replaces them.
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<vol><qVol>5</qVol></vol>")), "");
    // The vol with 5 stands outside any transp and must not be picked up; the 3 of the first
    // reading remains.
    ASSERT_EQ(nfe.Transp.Vol.Count(), 1u);
    EXPECT_EQ(nfe.Transp.Vol.Items(0).qVol, 3);
    EXPECT_EQ(nfe.Transp.modFrete, mfContaDestinatario);
    // A transp without vol still empties the list, because the presence of the group is what
    // replaces it.
    ASSERT_EQ(LerTransp(nfe, u"<transp><modFrete>0</modFrete></transp>"), "");
    EXPECT_EQ(nfe.Transp.Vol.Count(), 0u);
}
