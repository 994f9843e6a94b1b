/*
 * Reads documents holding the parties and places of an NFe, from issuer and recipient to pickup,
 * delivery and authorised parties, and checks what each group leaves in the model. All but the
 * last test read through Ler, where an empty result means success; the last keeps one reader
 * across two documents. Where a group or field may be skipped, the test first stores a marker such
 * as ANTES: a surviving marker means the reader did not touch the field, and an empty one means it
 * was read as blank.
 */
#include "model/NFeR.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

#include "LeituraDocumento.h"

using namespace tallora;
using namespace tallora::testes;

namespace {

// One address shared by the issuer and recipient tests. It has no country tags, so that a test can
// append its own or leave them out to get the default country. Its values are repeated in
// EsperarEndereco, and the two must change together.
const Texto kEndereco = u"<xLgr>Rua S\u00E3o Bento</xLgr><nro>12</nro><xCpl>Loja 2</xCpl><xBairro>Centro</xBairro>"
                        u"<cMun>3550308</cMun><xMun>S\u00E3o Paulo</xMun><UF>SP</UF><CEP>01011-000</CEP>"
                        u"<fone>1133334444</fone>";

// The country comes in as parameters because it is the part that differs between the callers; the
// rest must match kEndereco.
void EsperarEndereco(const TEndereco& e, std::int32_t cPais, TextoView xPais)
{
    EXPECT_EQ(e.xLgr, u"Rua S\u00E3o Bento");
    EXPECT_EQ(e.nro, u"12");
    EXPECT_EQ(e.xCpl, u"Loja 2");
    EXPECT_EQ(e.xBairro, u"Centro");
    EXPECT_EQ(e.cMun, 3550308);
    EXPECT_EQ(e.xMun, u"S\u00E3o Paulo");
    EXPECT_EQ(e.UF, u"SP");
    // The postal code is held as an integer: 01011-000 loses its hyphen and its leading zero and
    // becomes 1011000.
    EXPECT_EQ(e.CEP, 1011000);
    EXPECT_EQ(e.cPais, cPais);
    EXPECT_EQ(e.xPais, xPais);
    EXPECT_EQ(e.fone, u"1133334444");
}

} // namespace

// Registration numbers are held as text, so the leading zeros of IM 0012345 survive. The &amp; of
// the name must arrive decoded.
TEST(LerEmit, ReadsTheIssuerAndItsAddress)
{
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<emit><CNPJ>12345678000199</CNPJ><xNome>\u0141\u00F3d\u017A &amp; Cia</xNome>"
                                          u"<xFant>\u4E2D</xFant><enderEmit>" +
                                              kEndereco +
                                              u"</enderEmit><IE>111222333119</IE><IEST>ST1</IEST>"
                                              u"<IM>0012345</IM><CNAE>4751201</CNAE><CRT>1</CRT></emit>")),
              "");
    const TEmit& emit = nfe.Emit;
    EXPECT_EQ(emit.CNPJCPF, u"12345678000199");
    // Read before the item stage: no character is lost to the ANSI code page.
    EXPECT_EQ(emit.xNome, u"\u0141\u00F3d\u017A & Cia");
    EXPECT_EQ(emit.xFant, u"\u4E2D");
    EXPECT_EQ(emit.IE, u"111222333119");
    EXPECT_EQ(emit.IEST, u"ST1");
    EXPECT_EQ(emit.IM, u"0012345");
    EXPECT_EQ(emit.CNAE, u"4751201");
    EXPECT_EQ(emit.CRT, crtSimplesNacional);
    // kEndereco names no country, hence code 1058 and BRASIL.
    EsperarEndereco(emit.EnderEmit, 1058, u"BRASIL");
}

// An absent or unknown CRT means the normal regime, the same value a new TEmit has.
TEST(LerEmit, TaxRegimeThroughItsTable)
{
    struct Caso {
        Texto crt;
        TpcnCRT membro;
    } casos[] = {
        {u"", crtRegimeNormal},
        {u"<CRT>1</CRT>", crtSimplesNacional},
        {u"<CRT>2</CRT>", crtSimplesExcessoReceita},
        {u"<CRT>3</CRT>", crtRegimeNormal},
        {u"<CRT>X</CRT>", crtRegimeNormal},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        // Starting from another regime shows that the read itself sets the normal one when CRT is
        // absent or unknown, instead of leaving what was there.
        nfe.Emit.CRT = crtSimplesExcessoReceita;
        ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<emit><CNPJ>1</CNPJ>" + c.crt + u"</emit>")), "");
        EXPECT_EQ(nfe.Emit.CRT, c.membro) << ParaUtf8(c.crt);
    }
    EXPECT_EQ(TEmit().CRT, crtRegimeNormal);
}

// A filled CNPJ wins over a CPF whichever comes first in the text; a blank CNPJ lets the CPF
// through. Field tags are matched without regard to case, so cpf is found too.
TEST(LerPartes, CNPJOrCPFInEveryGroupThatNamesIt)
{
    struct Caso {
        Texto tags, esperado;
    } casos[] = {
        {u"<CPF>12345678909</CPF>", u"12345678909"},
        {u"<CNPJ>12345678000199</CNPJ><CPF>12345678909</CPF>", u"12345678000199"},
        {u"<CPF>12345678909</CPF><CNPJ>12345678000199</CNPJ>", u"12345678000199"},
        {u"<CNPJ> </CNPJ><CPF>12345678909</CPF>", u"12345678909"},
        {u"<cpf>123</cpf>", u"123"},
        {u"", u""},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        const Texto& t = c.tags;
        // The same tags go into six groups of a single document, so one read checks the rule for
        // each of them.
        ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<ide><NFref><refNFP><cUF>35</cUF>" + t + u"</refNFP></NFref></ide>"
                                              u"<emit>" + t + u"</emit><dest>" + t + u"</dest>"
                                              u"<retirada>" + t + u"</retirada><entrega>" + t + u"</entrega>"
                                              u"<autXML>" + t + u"</autXML>")),
                  "");
        SCOPED_TRACE(ParaUtf8(t));
        ASSERT_EQ(nfe.Ide.NFref.Count(), 1u);
        EXPECT_EQ(nfe.Ide.NFref.Items(0).RefNFP.CNPJCPF, c.esperado);
        EXPECT_EQ(nfe.Emit.CNPJCPF, c.esperado);
        EXPECT_EQ(nfe.Dest.CNPJCPF, c.esperado);
        EXPECT_EQ(nfe.Retirada.CNPJCPF, c.esperado);
        EXPECT_EQ(nfe.Entrega.CNPJCPF, c.esperado);
        // An autXML group with nothing in it still counts as an entry: the last row expects one
        // item with an empty CNPJCPF.
        ASSERT_EQ(nfe.autXML.Count(), 1u);
        EXPECT_EQ(nfe.autXML.Items(0).CNPJCPF, c.esperado);
    }
}

// A code of 0, also when written 0000, becomes 1058, and a blank name becomes BRASIL. The minus
// sign of -1600 is dropped, giving 1600.
TEST(LerPartes, CountryOfBothAddresses)
{
    struct Caso {
        Texto pais;
        std::int32_t cPais;
        Texto xPais;
    } casos[] = {
        {u"", 1058, u"BRASIL"},
        {u"<cPais>1600</cPais><xPais>CHINA</xPais>", 1600, u"CHINA"},
        {u"<cPais>0</cPais><xPais></xPais>", 1058, u"BRASIL"},
        {u"<cPais>0000</cPais><xPais>  </xPais>", 1058, u"BRASIL"},
        {u"<cPais>1058</cPais><xPais>Brasil</xPais>", 1058, u"Brasil"},
        {u"<cPais>-1600</cPais><xPais>&amp;</xPais>", 1600, u"&"},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        // Neither 7 nor ANTES may survive: once the address group is present, the country is set
        // even when its tags are missing.
        nfe.Emit.EnderEmit.cPais = nfe.Dest.EnderDest.cPais = 7;
        nfe.Emit.EnderEmit.xPais = nfe.Dest.EnderDest.xPais = u"ANTES";
        // Both parties get the same address text, since the country rule has to hold for enderEmit
        // and enderDest alike.
        ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<emit><enderEmit>" + kEndereco + c.pais + u"</enderEmit></emit>"
                                              u"<dest><enderDest>" + kEndereco + c.pais + u"</enderDest></dest>")),
                  "");
        SCOPED_TRACE(ParaUtf8(c.pais));
        EsperarEndereco(nfe.Emit.EnderEmit, c.cPais, c.xPais);
        EsperarEndereco(nfe.Dest.EnderDest, c.cPais, c.xPais);
    }
}

TEST(LerPartes, AnAddressIsReadOnlyInsideItsParty)
{
    TNFe nfe;
    // With these markers, a stray address that was read by mistake would show as nro 1 or xLgr
    // RUA.
    nfe.Emit.EnderEmit.nro = u"SEM NUMERO";
    nfe.Dest.EnderDest.xLgr = u"ANTES";
    // Addresses outside their party, and parties without addresses.
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<enderEmit><nro>1</nro></enderEmit><emit><CNPJ>1</CNPJ></emit>"
                                          u"<dest><CPF>2</CPF></dest><enderDest><xLgr>RUA</xLgr></enderDest>")),
              "");
    EXPECT_EQ(nfe.Emit.CNPJCPF, u"1");
    EXPECT_EQ(nfe.Emit.EnderEmit.nro, u"SEM NUMERO");
    // The country is the default one even though no address was read for this party.
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Dest.CNPJCPF, u"2");
    EXPECT_EQ(nfe.Dest.EnderDest.xLgr, u"ANTES");
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, u"BRASIL");

    // Without emit the issuer's address is not read either.
    TNFe semEmit;
    ASSERT_EQ(Ler(semEmit, Documento(u"4.00", u"<enderEmit><nro>1</nro></enderEmit>")), "");
    EXPECT_EQ(semEmit.Emit.EnderEmit.nro, u"");
}

// From layout 3.00 on, indIEDest, idEstrangeiro and IM are read. Below it they keep what they
// held, while name and e-mail are read in both.
TEST(LerDest, VersionRulesAndTheAbsentRecipient)
{
    // A recipient with all the fields under test; the same text is used at 4.00, 3.00 and 2.00 so
    // that the version alone makes the difference.
    const Texto completo = u"<dest><CPF>52998224725</CPF><idEstrangeiro>E1</idEstrangeiro><xNome>ANA</xNome>"
                           u"<indIEDest>9</indIEDest><IE>123</IE><ISUF>456</ISUF><IM>M1</IM>"
                           u"<email>ana@example.com</email></dest>";
    struct Caso {
        Texto versao, corpo;
        // Two kinds of absence differ: a dest without indIEDest gives inContribuinte, but no dest
        // at all gives inNaoContribuinte. DEST in capitals counts as no dest, since the group tag
        // is matched by case, unlike the field tags.
        TpcnindIEDest indIEDest;
        Texto idEstrangeiro, xNome, IM, Email;
    } casos[] = {
        {u"4.00", completo, inNaoContribuinte, u"E1", u"ANA", u"M1", u"ana@example.com"},
        {u"3.00", completo, inNaoContribuinte, u"E1", u"ANA", u"M1", u"ana@example.com"},
        {u"4.00", u"<dest><xNome>ANA</xNome><indIEDest>2</indIEDest></dest>", inIsento, u"", u"ANA", u"", u""},
        {u"4.00", u"<dest><xNome>ANA</xNome></dest>", inContribuinte, u"", u"ANA", u"", u""},
        {u"2.00", completo, inIsento, u"ANTES", u"ANA", u"ANTES", u"ana@example.com"},
        // No recipient: a non-contributor, whatever the version; nothing else changes.
        {u"4.00", u"", inNaoContribuinte, u"ANTES", u"ANTES", u"ANTES", u"ANTES"},
        {u"2.00", u"<DEST><xNome>ANA</xNome></DEST>", inNaoContribuinte, u"ANTES", u"ANTES", u"ANTES", u"ANTES"},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        TDest& d = nfe.Dest;
        // inIsento is the starting value, so the 2.00 row, which expects it, shows that indIEDest
        // was left alone.
        d.indIEDest = inIsento;
        d.idEstrangeiro = d.xNome = d.IM = d.Email = u"ANTES";
        ASSERT_EQ(Ler(nfe, Documento(c.versao, c.corpo)), "");
        SCOPED_TRACE(ParaUtf8(c.versao + u" " + c.corpo));
        EXPECT_EQ(d.indIEDest, c.indIEDest);
        EXPECT_EQ(d.idEstrangeiro, c.idEstrangeiro);
        EXPECT_EQ(d.xNome, c.xNome);
        EXPECT_EQ(d.IM, c.IM);
        EXPECT_EQ(d.Email, c.Email);
    }
    // IE and ISUF are the same in the rows that use the full text, so they are checked once here,
    // outside the table.
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", completo)), "");
    EXPECT_EQ(nfe.Dest.IE, u"123");
    EXPECT_EQ(nfe.Dest.ISUF, u"456");
}

// The payment date falls on 29 February of a leap year and must be accepted; the table below has
// the same day in 2013, which must be refused.
TEST(LerAvulsa, ReadsTheStandAloneIssue)
{
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<avulsa><CNPJ>00394460005887</CNPJ><xOrgao>SEFAZ</xOrgao><matr>12</matr>"
                                          u"<xAgente>MARIA</xAgente><fone>1130001000</fone><UF>SP</UF>"
                                          u"<nDAR>987</nDAR><dEmi>2012-02-28</dEmi><vDAR>123,45</vDAR>"
                                          u"<repEmi>PF S\u00E9</repEmi><dPag>2012-02-29</dPag></avulsa>")),
              "");
    const TAvulsa& a = nfe.Avulsa;
    EXPECT_EQ(a.CNPJ, u"00394460005887");
    EXPECT_EQ(a.xOrgao, u"SEFAZ");
    EXPECT_EQ(a.matr, u"12");
    EXPECT_EQ(a.xAgente, u"MARIA");
    EXPECT_EQ(a.fone, u"1130001000");
    EXPECT_EQ(a.UF, u"SP");
    EXPECT_EQ(a.nDAR, u"987");
    EXPECT_EQ(a.dEmi, EncodeDate(2012, 2, 28));
    // The comma is taken as the decimal mark: 123,45 gives 1234500 ten-thousandths.
    EXPECT_EQ(a.vDAR.Contagem(), 1234500);
    EXPECT_EQ(a.repEmi, u"PF S\u00E9");
    EXPECT_EQ(a.dPag, EncodeDate(2012, 2, 29));

    // Amounts and dates treat bad input differently: an unreadable amount becomes 0 without an
    // error, while an unreadable date stops the read with a message naming its tag. An amount that
    // parses but is too large, such as 1e300, stops it as well.
    struct Caso {
        Texto avulsa;
        const char* falha;
        std::int64_t vDAR;
    } casos[] = {
        {u"<vDAR>abc</vDAR>", "", 0},
        {u"<vDAR>1.234,56</vDAR>", "", 0},
        {u"<vDAR> 10.5 </vDAR>", "", 105000},
        {u"<vDAR>1e300</vDAR>", "Floating point overflow", 0},
        {u"<dPag>2013-02-29</dPag>", "dPag: '2013-02-29' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida", 0},
        {u"<dEmi>10/05/2019</dEmi>", "dEmi: '10/05/2019' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida", 0},
    };
    for (const auto& c : casos) {
        TNFe n;
        EXPECT_EQ(Ler(n, Documento(u"4.00", u"<avulsa>" + c.avulsa + u"</avulsa>")), c.falha) << ParaUtf8(c.avulsa);
        // In the failing rows no amount has been stored, so 0 is expected there too.
        EXPECT_EQ(n.Avulsa.vDAR.Contagem(), c.vDAR) << ParaUtf8(c.avulsa);
    }
}

// Both groups use the same field tags and come in the reverse of the order checked here. Distinct
// values in each show that the fields are searched inside their own group and not in the whole
// document.
TEST(LerRetiradaEntrega, EachPlaceFromItsOwnGroup)
{
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<entrega><CPF>52998224725</CPF><xLgr>Av. Atl\u00E2ntica</xLgr><nro>1702</nro>"
                                          u"<xBairro>Copacabana</xBairro><cMun>3304557</cMun>"
                                          u"<xMun>Rio de Janeiro</xMun><UF>RJ</UF></entrega>"
                                          u"<retirada><CNPJ>11222333000181</CNPJ><xLgr>Rua do Dep\u00F3sito</xLgr>"
                                          u"<nro>45</nro><xCpl>Doca 2</xCpl><xBairro>Barra Funda</xBairro>"
                                          u"<cMun>3550308</cMun><xMun>S\u00E3o Paulo</xMun><UF>SP</UF></retirada>")),
              "");
    const TRetirada& r = nfe.Retirada;
    EXPECT_EQ(r.CNPJCPF, u"11222333000181");
    EXPECT_EQ(r.xLgr, u"Rua do Dep\u00F3sito");
    EXPECT_EQ(r.nro, u"45");
    EXPECT_EQ(r.xCpl, u"Doca 2");
    EXPECT_EQ(r.xBairro, u"Barra Funda");
    EXPECT_EQ(r.cMun, 3550308);
    EXPECT_EQ(r.xMun, u"S\u00E3o Paulo");
    EXPECT_EQ(r.UF, u"SP");
    const TEntrega& e = nfe.Entrega;
    EXPECT_EQ(e.CNPJCPF, u"52998224725");
    EXPECT_EQ(e.xLgr, u"Av. Atl\u00E2ntica");
    EXPECT_EQ(e.nro, u"1702");
    // The delivery place has no xCpl, so it must stay empty and not pick up the Doca 2 of the
    // pickup place.
    EXPECT_EQ(e.xCpl, u"");
    EXPECT_EQ(e.xBairro, u"Copacabana");
    EXPECT_EQ(e.cMun, 3304557);
    EXPECT_EQ(e.xMun, u"Rio de Janeiro");
    EXPECT_EQ(e.UF, u"RJ");

    // An absent place keeps what it held.
    TNFe outro;
    // The marker has to outlive a read whose document has a retirada but no entrega.
    outro.Entrega.xLgr = u"ANTES";
    ASSERT_EQ(Ler(outro, Documento(u"4.00", u"<retirada><xLgr>RUA</xLgr></retirada>")), "");
    EXPECT_EQ(outro.Entrega.xLgr, u"ANTES");
    EXPECT_EQ(outro.Retirada.xLgr, u"RUA");
}

TEST(LerAutXML, TheListHoldsOnlyTheLastDocumentsParties)
{
    TNFe nfe;
    // One reader and one model serve both documents, so whatever the first leaves in the list is
    // still there when the second is read.
    TNFeR leitor(nfe);
    // The two autXML groups stand on either side of emit; both must be found, in document order.
    leitor.Leitor().Arquivo(Documento(u"4.00", u"<autXML><CNPJ>55666777000155</CNPJ></autXML><emit></emit>"
                                               u"<autXML><CPF>39053344705</CPF></autXML>"));
    leitor.LerXml();
    ASSERT_EQ(nfe.autXML.Count(), 2u);
    EXPECT_EQ(nfe.autXML.Items(0).CNPJCPF, u"55666777000155");
    EXPECT_EQ(nfe.autXML.Items(1).CNPJCPF, u"39053344705");

    // Emptied for every document, also one without ide or autXML.
    leitor.Leitor().Arquivo(Documento(u"4.00", u""));
    leitor.LerXml();
    EXPECT_EQ(nfe.autXML.Count(), 0u);
}
