// The authorization protocol (protNFe) and, further down, the signature.
#include "model/NFeR.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

#include "LeituraDocumento.h"

using namespace tallora;
using namespace tallora::testes;

namespace {

// A document in its nfeProc wrapper, with the given protocol after it.
Texto Processado(TextoView protocolo, TextoView corpo = u"<ide><tpAmb>1</tpAmb></ide>")
{
    // The default body sets tpAmb to 1, so a protocol that says 2 can be told apart from it.
    // protocolo is a view, which operator+ does not join to a string, hence the explicit Texto.
    return u"<nfeProc versao=\"4.00\">" + Documento(u"4.00", corpo) + Texto(protocolo) + u"</nfeProc>";
}

const Texto kProtocolo =
    u"<protNFe versao=\"4.00\"><infProt Id=\"ID135190000012345\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4"
    u"</verAplic><chNFe>35190512345678000199550010000012341000012345</chNFe><dhRecbto>2018-03-15T10:20:30-03:00"
    u"</dhRecbto><nProt>135190000012345</nProt><digVal>bWFkZS11cCBkaWdlc3Q=</digVal><cStat>100</cStat>"
    u"<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";

} // namespace

// The receipt time is held as a day count with the time of day as its fraction: 10:20:30 is 37230
// seconds, so the expected value is 43174 + 37230 / 86400.
TEST(LerProtocolo, ReadsEveryFieldOfAnAuthorizedDocument)
{
    TNFe nfe;
    // Ler returns the error text, empty on success. ASSERT ends the test on a failure, because the
    // field checks below would then mean nothing.
    ASSERT_EQ(Ler(nfe, Processado(kProtocolo)), "");
    const TProcNFe& p = nfe.procNFe;
    // The protocol's environment is its own, not the identification group's.
    EXPECT_EQ(nfe.Ide.tpAmb, taProducao);
    EXPECT_EQ(p.tpAmb, taHomologacao);
    EXPECT_EQ(p.verAplic, u"SP_NFE_PL009_V4");
    EXPECT_EQ(p.chNFe, u"35190512345678000199550010000012341000012345");
    // The offset is ignored: 15 March 2018, 10:20:30.
    EXPECT_DOUBLE_EQ(p.dhRecbto, 43174.0 + (10 * 3600 + 20 * 60 + 30) / 86400.0);
    EXPECT_EQ(p.nProt, u"135190000012345");
    EXPECT_EQ(p.digVal, u"bWFkZS11cCBkaWdlc3Q=");
    EXPECT_EQ(p.cStat, 100);
    EXPECT_EQ(p.xMotivo, u"Autorizado o uso da NF-e");
}

TEST(LerProtocolo, ABareDocumentOrAnEmptyProtocolLeavesTheStartValues)
{
    // The first case puts tpAmb 2 in ide, so the taProducao expected below also shows that ide's
    // environment does not reach the protocol.
    const Texto casos[] = {
        Documento(u"4.00", u"<ide><tpAmb>2</tpAmb></ide>"),
        Processado(u"<protNFe versao=\"4.00\"><infProt/></protNFe>"),
        // A stray cStat outside protNFe is not the protocol's.
        Documento(u"4.00", u"<cStat>100</cStat><xMotivo>x</xMotivo>"),
    };
    for (const Texto& texto : casos) {
        // A new object for each case, so that the values checked are those of a fresh TNFe and not
        // left from the case before.
        TNFe nfe;
        ASSERT_EQ(Ler(nfe, texto), "");
        const TProcNFe& p = nfe.procNFe;
        EXPECT_EQ(p.tpAmb, taProducao) << ParaUtf8(texto);
        EXPECT_EQ(p.cStat, 0);
        EXPECT_EQ(double(p.dhRecbto), 0.0);
        EXPECT_EQ(p.nProt, u"");
        EXPECT_EQ(p.chNFe, u"");
        EXPECT_EQ(p.xMotivo, u"");
    }
}

TEST(LerProtocolo, StatusAndEnvironmentAreLenient)
{
    // An empty cStat gives 0. In 1O0 the middle character is a letter: it is skipped and reading
    // goes on, which gives 10 and not 1. A tpAmb of 3 is no listed code and falls back to
    // taProducao, while blanks around the 2 do no harm.
    struct Caso {
        Texto infProt;
        std::int32_t cStat;
        TpcnTipoAmbiente tpAmb;
    } casos[] = {
        {u"<cStat>110</cStat><tpAmb>1</tpAmb>", 110, taProducao},
        {u"<cStat></cStat><tpAmb>3</tpAmb>", 0, taProducao},
        {u"<cStat>1O0</cStat><tpAmb> 2 </tpAmb>", 10, taHomologacao},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        ASSERT_EQ(Ler(nfe, Processado(u"<protNFe><infProt>" + c.infProt + u"</infProt></protNFe>")), "");
        EXPECT_EQ(nfe.procNFe.cStat, c.cStat) << ParaUtf8(c.infProt);
        EXPECT_EQ(nfe.procNFe.tpAmb, c.tpAmb) << ParaUtf8(c.infProt);
    }
}

TEST(LerProtocolo, AMalformedReceiptTimeStopsTheDocument)
{
    // The three dates fail for different reasons: a day that February lacks, an hour past 23 and a
    // day-first layout. The message names the field and quotes the value, with its accented
    // letters given as UTF-8 bytes.
    struct Caso {
        Texto data;
        std::string erro;
    } casos[] = {
        {u"2018-02-30T10:20:30", "dhRecbto: '2018-02-30T10:20:30' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
        {u"2018-03-15T25:00:00", "dhRecbto: '2018-03-15T25:00:00' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
        {u"15/03/2018 10:20", "dhRecbto: '15/03/2018 10:20' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        EXPECT_EQ(Ler(nfe, Processado(u"<protNFe><infProt><chNFe>1</chNFe><dhRecbto>" + c.data +
                                      u"</dhRecbto><nProt>9</nProt></infProt></protNFe>")),
                  c.erro);
        // Read in order up to the failure.
        EXPECT_EQ(nfe.procNFe.chNFe, u"1");
        // nProt follows the bad date in the text, so it is not reached and stays empty, while the
        // object keeps what was read before.
        EXPECT_EQ(nfe.procNFe.nProt, u"");
    }
}

TEST(LerAssinatura, TakesTheFirstValuesOfTheWholeText)
{
    // The values differ in what reading does to them: &amp; in the URI becomes &, the blanks
    // around DigestValue are trimmed, and the line break inside SignatureValue stays.
    const Texto assinatura =
        u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#NFe3519&amp;1\">"
        u"<DigestValue> ZGlnZXN0 </DigestValue></Reference></SignedInfo><SignatureValue>c2ln\r\nbmF0dXJl"
        u"</SignatureValue><KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo>"
        u"</Signature>";
    // A later signature (here inside the protocol) does not count.
    const Texto depois = u"<protNFe><Signature><Reference URI=\"#ID1\"/><DigestValue>b3V0cm8=</DigestValue>"
                         u"<SignatureValue>x</SignatureValue></Signature><infProt><cStat>100</cStat></infProt>"
                         u"</protNFe>";
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, u"<nfeProc><NFe><infNFe versao=\"4.00\" " + kId + u"></infNFe>" + assinatura + u"</NFe>" +
                           depois + u"</nfeProc>"),
              "");
    const TSignature& s = nfe.signature;
    EXPECT_EQ(s.URI, u"#NFe3519&1");
    EXPECT_EQ(s.DigestValue, u"ZGlnZXN0");
    EXPECT_EQ(s.SignatureValue, u"c2ln\r\nbmF0dXJl");
    EXPECT_EQ(s.X509Certificate, u"Y2VydA==");
    // The second signature sits before infProt, so this also shows that passing over it does not
    // lose the protocol's status.
    EXPECT_EQ(nfe.procNFe.cStat, 100);
}

TEST(LerAssinatura, QuotesAndAbsence)
{
    struct Caso {
        Texto assinatura, URI, DigestValue;
    } casos[] = {
        {u"<Signature><Reference URI='#NFe1'><DigestValue>ZA==</DigestValue></Reference></Signature>", u"#NFe1",
         u"ZA=="},
        {u"<Signature><Reference URI=\"\"/></Signature>", u"", u""},
        {u"", u"", u""},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        // The preset value must be gone after the read even when the text has no signature, so
        // reading resets the field and does not merely skip it.
        nfe.signature.URI = u"antes";
        // The signature is appended after the text that Documento returns, so it is found outside
        // that document too.
        ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<ide/>") + c.assinatura), "");
        EXPECT_EQ(nfe.signature.URI, c.URI) << ParaUtf8(c.assinatura);
        EXPECT_EQ(nfe.signature.DigestValue, c.DigestValue) << ParaUtf8(c.assinatura);
        EXPECT_EQ(nfe.signature.SignatureValue, u"");
        EXPECT_EQ(nfe.signature.X509Certificate, u"");
    }
}
