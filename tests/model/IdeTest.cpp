/*
 * Reads small documents into a TNFe and checks the header group ide, its list of references NFref
 * and, at the end, the loading of broken files. Most tests wrap a piece of ide in a document of a
 * given version, run the reader over it and compare the fields; the text the reader hands back is
 * the failure message, empty when the read went through. The last test goes through the
 * component's LoadFromFile instead and compares message, number of documents and sometimes number
 * of items. Fields set before a read serve as witnesses of what the reader leaves alone.
 */
#include "model/NFeR.h"
#include "nfe/TalloraNFe.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "LeituraDocumento.h"

using namespace tallora;
using namespace tallora::testes;

namespace {

// A date and a time of day add up to one TDateTime. With the time left out the sum is midnight, so
// DataHora(2012, 3, 1) is the value of a tag that holds only a date.
TDateTime DataHora(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return EncodeDate(a, m, d) + EncodeTime(h, mi, s, 0);
}

} // namespace

TEST(LerIde, ReadsEveryFieldOfTheGroup)
{
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00",
                                 u"<ide><cUF>35</cUF><cNF>00001234</cNF><natOp> Venda &amp; troca \u0141\u4E2D </natOp>"
                                 u"<mod>65</mod><serie>3</serie><nNF>000987</nNF>"
                                 u"<dhEmi>2019-05-10T14:33:20-03:00</dhEmi><dhSaiEnt>2019-05-11T06:07:08-03:00</dhSaiEnt>"
                                 u"<tpNF>1</tpNF><idDest>2</idDest><cMunFG>3550308</cMunFG><tpImp>4</tpImp>"
                                 u"<tpEmis>9</tpEmis><cDV>5</cDV><tpAmb>2</tpAmb><finNFe>4</finNFe><indFinal>1</indFinal>"
                                 u"<indPres>9</indPres><procEmi>3</procEmi><verProc>PDV 5.2</verProc>"
                                 u"<dhCont>2019-05-10T14:00:00-03:00</dhCont><xJust>Sem conex\u00E3o</xJust></ide>")),
              "");
    const TIde& ide = nfe.Ide;
    EXPECT_EQ(ide.cUF, 35);
    EXPECT_EQ(ide.cNF, 1234);
    // Read before the item stage, so characters outside the ANSI code page survive.
    EXPECT_EQ(ide.natOp, u"Venda & troca \u0141\u4E2D");
    // The group has no indPag. The missing tag reads as an empty text, and the table of this
    // enumeration has a row for that, so the result is ipNenhum and not the first row, ipVista.
    EXPECT_EQ(ide.indPag, ipNenhum);
    EXPECT_EQ(ide.modelo, 65);
    EXPECT_EQ(ide.serie, 3);
    EXPECT_EQ(ide.nNF, 987);
    // The offset -03:00 is not applied: the clock time is stored as written, 14:33:20.
    EXPECT_EQ(ide.dEmi, DataHora(2019, 5, 10, 14, 33, 20));
    EXPECT_EQ(ide.dSaiEnt, DataHora(2019, 5, 11, 6, 7, 8));
    // From version 3.00 on the exit time is part of dSaiEnt, and this field keeps its start value.
    EXPECT_EQ(ide.hSaiEnt, 0);
    EXPECT_EQ(ide.tpNF, tnSaida);
    EXPECT_EQ(ide.idDest, doInterestadual);
    EXPECT_EQ(ide.cMunFG, 3550308);
    EXPECT_EQ(ide.tpImp, tiNFCe);
    EXPECT_EQ(ide.tpEmis, teOffLine);
    EXPECT_EQ(ide.cDV, 5);
    EXPECT_EQ(ide.tpAmb, taHomologacao);
    EXPECT_EQ(ide.finNFe, fnDevolucao);
    EXPECT_EQ(ide.indFinal, cfConsumidorFinal);
    EXPECT_EQ(ide.indPres, pcOutros);
    EXPECT_EQ(ide.procEmi, peContribuinteAplicativoFisco);
    EXPECT_EQ(ide.verProc, u"PDV 5.2");
    EXPECT_EQ(ide.dhCont, DataHora(2019, 5, 10, 14, 0, 0));
    EXPECT_EQ(ide.xJust, u"Sem conex\u00E3o");
    EXPECT_EQ(ide.NFref.Count(), 0u);
}

TEST(LerIde, IntegerFieldsAndTheCNFRule)
{
    struct Caso {
        Texto tags;
        std::int32_t cNF, cUF;
    } casos[] = {
        {u"<cNF>00001234</cNF><cUF>35</cUF>", 1234, 35},
        {u"<cNF>00000000</cNF>", -2, 0},
        {u"", -2, 0},
        {u"<cNF></cNF>", -2, 0},
        // Every character that is not a digit is dropped, the sign included.
        {u"<cNF>-5</cNF><cUF>3a5</cUF>", 5, 35},
        // Beyond the 32-bit range the integer is 0, and a 0 cNF is stored as -2.
        {u"<cNF>4294967296</cNF><cUF>99999999999999999999</cUF>", -2, 0},
        {u"<CNF>77</CNF><cuf>41</cuf>", 77, 41},
        {u"<cNF a=\"1\">77</cNF>", -2, 0},
    };
    // The last two rows are about finding the tag. Names match in any case, so CNF and cuf are
    // read as cNF and cUF, but a tag with an attribute is not found: its 77 is lost, the integer
    // is 0 and the rule for cNF turns that into -2.
    for (const auto& c : casos) {
        TNFe nfe;
        ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<ide>" + c.tags + u"</ide>")), "") << ParaUtf8(c.tags);
        // The -2 is stored for cNF only; a cUF that is missing or out of range stays 0, as the
        // second and sixth rows show.
        EXPECT_EQ(nfe.Ide.cNF, c.cNF) << ParaUtf8(c.tags);
        EXPECT_EQ(nfe.Ide.cUF, c.cUF) << ParaUtf8(c.tags);
    }
}

TEST(LerIde, ReadsTheTagsOfTheDocumentsVersion)
{
    // Both generations of tags in one group; what is not read keeps the values set here.
    const Texto ide = u"<ide><dEmi>2012-03-01</dEmi><dSaiEnt>2012-03-02</dSaiEnt><hSaiEnt>08:15:00</hSaiEnt>"
                      u"<dhEmi>2019-05-10T14:33:20-03:00</dhEmi><dhSaiEnt>2019-05-11T06:00:00+01:00</dhSaiEnt>"
                      u"<idDest>3</idDest><indFinal>1</indFinal><indPres>9</indPres></ide>";
    // A time that stands nowhere in the group, so finding 01:02:03 after the read proves the field
    // was not written.
    const TDateTime horaAntiga = EncodeTime(1, 2, 3, 0);
    struct Caso {
        Texto versao;
        bool desde3;
    } casos[] = {{u"2.00", false}, {u"0", false}, {u"2.99", false}, {u"3.00", true}, {u"3.10", true}, {u"4.00", true}};
    // The border is 3.00 itself: 2.99 still takes dEmi, dSaiEnt and hSaiEnt, and 3.00 already
    // takes dhEmi and dhSaiEnt. A version of 0 counts as old.
    for (const auto& c : casos) {
        TNFe nfe;
        nfe.Ide.hSaiEnt = horaAntiga;
        // These three start values differ from what the tags of the group would give (doExterior,
        // cfConsumidorFinal, pcOutros), so a read and a skipped field cannot be confused.
        nfe.Ide.idDest = doInterestadual;
        nfe.Ide.indFinal = cfNao;
        nfe.Ide.indPres = pcInternet;
        ASSERT_EQ(Ler(nfe, Documento(c.versao, ide)), "") << ParaUtf8(c.versao);
        SCOPED_TRACE(ParaUtf8(c.versao));
        if (c.desde3) {
            EXPECT_EQ(nfe.Ide.dEmi, DataHora(2019, 5, 10, 14, 33, 20));
            // This text has the offset +01:00 and still gives 06:00:00, so the sign of the offset
            // makes no difference either.
            EXPECT_EQ(nfe.Ide.dSaiEnt, DataHora(2019, 5, 11, 6, 0, 0));
            EXPECT_EQ(nfe.Ide.hSaiEnt, horaAntiga);
            EXPECT_EQ(nfe.Ide.idDest, doExterior);
            EXPECT_EQ(nfe.Ide.indFinal, cfConsumidorFinal);
            EXPECT_EQ(nfe.Ide.indPres, pcOutros);
        } else {
            EXPECT_EQ(nfe.Ide.dEmi, DataHora(2012, 3, 1));
            EXPECT_EQ(nfe.Ide.dSaiEnt, DataHora(2012, 3, 2));
            EXPECT_EQ(nfe.Ide.hSaiEnt, EncodeTime(8, 15, 0, 0));
            // Before 3.00 the tags idDest, indFinal and indPres are passed over even when present,
            // and the fields are not reset to a first member.
            EXPECT_EQ(nfe.Ide.idDest, doInterestadual);
            EXPECT_EQ(nfe.Ide.indFinal, cfNao);
            EXPECT_EQ(nfe.Ide.indPres, pcInternet);
        }
    }
}

TEST(LerIde, CodedValuesGoThroughTheirTables)
{
    using Campo = std::function<std::string_view(const TIde&)>;
    // Each accessor gives the member's declared name, which lets fields of different enumeration
    // types share one table of cases and makes a failure print a name instead of a number.
    const Campo indPag = [](const TIde& i) { return NomeMembro(i.indPag); };
    const Campo idDest = [](const TIde& i) { return NomeMembro(i.idDest); };
    const Campo tpEmis = [](const TIde& i) { return NomeMembro(i.tpEmis); };
    const Campo tpAmb = [](const TIde& i) { return NomeMembro(i.tpAmb); };
    const Campo indPres = [](const TIde& i) { return NomeMembro(i.indPres); };
    const Campo tpNF = [](const TIde& i) { return NomeMembro(i.tpNF); };
    struct Caso {
        Texto versao, tags;
        Campo campo;
        std::string_view membro;
    } casos[] = {
        {u"3.10", u"<indPag>1</indPag>", indPag, "ipPrazo"},
        {u"4.00", u"", indPag, "ipNenhum"},
        {u"4.00", u"<indPag></indPag>", indPag, "ipNenhum"},
        {u"3.10", u"<indPag>7</indPag>", indPag, "ipVista"},
        {u"4.00", u"<idDest></idDest>", idDest, "doInterna"},
        {u"4.00", u"<idDest>3</idDest>", idDest, "doExterior"},
        {u"4.00", u"<tpEmis>9</tpEmis>", tpEmis, "teOffLine"},
        {u"4.00", u"<tpEmis>0</tpEmis>", tpEmis, "teNormal"},
        {u"4.00", u"", tpAmb, "taProducao"},
        {u"4.00", u"<indPres>6</indPres>", indPres, "pcNao"},
        {u"4.00", u"<indPres>5</indPres>", indPres, "pcPresencialForaEstabelecimento"},
        // The text is decoded and trimmed before it meets the table.
        {u"4.00", u"<tpNF> 1 </tpNF>", tpNF, "tnSaida"},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        ASSERT_EQ(Ler(nfe, Documento(c.versao, u"<ide>" + c.tags + u"</ide>")), "");
        // A code without a row gives the table's first member and no failure: indPag 7 ends as
        // ipVista, tpEmis 0 as teNormal and indPres 6 as pcNao. Code that relies on these fields
        // can't tell such a value from the real code.
        EXPECT_EQ(c.campo(nfe.Ide), c.membro) << ParaUtf8(c.tags);
    }
}

TEST(LerIde, AnAbsentGroupChangesNothing)
{
    TNFe nfe;
    // Values no tag in the document carries; any of them changing would mean the reader had
    // touched ide.
    nfe.Ide.nNF = 55;
    nfe.Ide.cNF = 7;
    nfe.Ide.indPag = ipOutras;
    nfe.Ide.NFref.Add().refNFe = u"antes";
    // The group's own name is matched in exact case, unlike the tags within it: IDE is not taken
    // for ide, so its nNF is ignored. The nNF in emit is not taken for the header's either.
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<IDE><nNF>1</nNF></IDE><emit><nNF>2</nNF></emit>")), "");
    EXPECT_EQ(nfe.Ide.nNF, 55);
    // The rule that turns a 0 into -2 belongs to the reading of the group, so without the group
    // the 7 stays.
    EXPECT_EQ(nfe.Ide.cNF, 7);
    EXPECT_EQ(nfe.Ide.indPag, ipOutras);
    // Emptying the list is also part of reading ide, so the reference added by hand is still
    // there.
    ASSERT_EQ(nfe.Ide.NFref.Count(), 1u);
    EXPECT_EQ(nfe.Ide.NFref.Items(0).refNFe, u"antes");
}

TEST(LerIde, MalformedDatesStopTheRead)
{
    struct Caso {
        Texto versao, datas;
        const char* falha;
        TpcnTipoNFe tpNF; // read after the dates of emission and exit, before dhCont
    } casos[] = {
        {u"4.00", u"<dhEmi>2019-02-30T10:00:00-03:00</dhEmi>", "dhEmi: '2019-02-30T10:00:00-03:00' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida", tnEntrada},
        {u"4.00", u"<dhEmi>2019-05-10</dhEmi>", "dhEmi: '2019-05-10' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida", tnEntrada},
        {u"4.00", u"<dhSaiEnt>2019-05-10T25:00:00</dhSaiEnt>", "dhSaiEnt: '2019-05-10T25:00:00' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida", tnEntrada},
        {u"4.00", u"<dhCont>x</dhCont>", "dhCont: 'x' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida", tnSaida},
        {u"2.00", u"<dEmi>2012-13-01</dEmi>", "dEmi: '2012-13-01' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida", tnEntrada},
        {u"2.00", u"<hSaiEnt>8:15</hSaiEnt>", "hSaiEnt: '8:15' n\xC3\xA3o \xC3\xA9 uma hora v\xC3\xA1lida", tnEntrada},
        {u"2.00", u"<dhCont>2012-03-01T08:60:00</dhCont>", "dhCont: '2012-03-01T08:60:00' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida", tnSaida},
        // The tags of the other generation are not read, so they cannot fail.
        {u"4.00", u"<dEmi>2012-02-30</dEmi><hSaiEnt>99</hSaiEnt>", "", tnSaida},
        {u"2.00", u"<dhEmi>ontem</dhEmi><dhSaiEnt>2012-02-30T00:00:00</dhSaiEnt>", "", tnSaida},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        // The order of reading is the reader's, not the document's. Here tpNF stands before the
        // dates in the text, yet a bad dhEmi leaves it at tnEntrada, because the reader gets to it
        // only after emission and exit. A bad dhCont comes later, and by then tpNF is already
        // tnSaida.
        EXPECT_EQ(Ler(nfe, Documento(c.versao, u"<ide><nNF>7</nNF><tpNF>1</tpNF>" + c.datas +
                                                   u"</ide><emit><xNome>LOJA</xNome></emit>")),
                  c.falha)
            << ParaUtf8(c.datas);
        // What was read before the failure stays; nothing after it is read.
        EXPECT_EQ(nfe.Ide.nNF, 7);
        EXPECT_EQ(nfe.Ide.tpNF, c.tpNF) << ParaUtf8(c.datas);
        // An expected message means the read stopped inside ide, so the emit group after it was
        // not reached and xNome is empty. With no message the read went on and found LOJA.
        EXPECT_EQ(nfe.Emit.xNome, *c.falha != '\0' ? u"" : u"LOJA") << ParaUtf8(c.datas);
    }
}

TEST(LerNFref, ReadsEachReferenceInDocumentOrder)
{
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00",
                                 u"<ide><cUF>35</cUF><mod>55</mod><serie>1</serie><nNF>10</nNF>"
                                 u"<NFref><refNFe> 35190512345678000199550010000000011000000015 </refNFe></NFref>"
                                 u"<NFref><refNF><cUF>31</cUF><AAMM>1201</AAMM><CNPJ>12345678000199</CNPJ>"
                                 u"<mod>01</mod><serie>2</serie><nNF>4567</nNF></refNF></NFref>"
                                 u"<NFref><refNFP><cUF>41</cUF><AAMM>1112</AAMM><CNPJ>76543210000155</CNPJ>"
                                 u"<CPF>12345678909</CPF><IE>ISENTO</IE><mod>04</mod><serie>0</serie><nNF>88</nNF>"
                                 u"</refNFP></NFref>"
                                 u"<NFref><refECF><mod>2d</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF></NFref>"
                                 u"<NFref><refCTe>35190512345678000199570010000000011000000019</refCTe></NFref>"
                                 u"<tpImp>1</tpImp></ide>")),
              "");
    // The header's own tags come before the references and win.
    EXPECT_EQ(nfe.Ide.cUF, 35);
    EXPECT_EQ(nfe.Ide.modelo, 55);
    EXPECT_EQ(nfe.Ide.nNF, 10);
    const TNFrefCollection& refs = nfe.Ide.NFref;
    ASSERT_EQ(refs.Count(), 5u);

    // The key loses the blanks around it.
    EXPECT_EQ(refs.Items(0).refNFe, u"35190512345678000199550010000000011000000015");
    // Only the kind of reference present is filled. The others keep their start values, and for
    // RefNFP that is an empty model, not the 0 that a refNFP without mod gives.
    EXPECT_EQ(refs.Items(0).RefNF.cUF, 0);
    EXPECT_EQ(refs.Items(0).RefNFP.modelo, u"");

    const TRefNF& nf = refs.Items(1).RefNF;
    EXPECT_EQ(nf.cUF, 31);
    EXPECT_EQ(nf.AAMM, u"1201");
    EXPECT_EQ(nf.CNPJ, u"12345678000199");
    // Here mod is read as an integer, so the leading zero of 01 goes.
    EXPECT_EQ(nf.modelo, 1);
    EXPECT_EQ(nf.serie, 2);
    EXPECT_EQ(nf.nNF, 4567);
    // The coupon's model is looked up in this reference too, but 01 is no coupon code, and the
    // miss gives ECFModRefVazio.
    EXPECT_EQ(refs.Items(1).RefECF.modelo, ECFModRefVazio);
    // The 31 of refNF does not leak into RefNFP, since the group refNFP is missing and its fields
    // are not looked up at all.
    EXPECT_EQ(refs.Items(1).RefNFP.cUF, 0);

    const TRefNFP& nfp = refs.Items(2).RefNFP;
    EXPECT_EQ(nfp.cUF, 41);
    EXPECT_EQ(nfp.AAMM, u"1112");
    // Both CNPJ and CPF are present and the CNPJ wins; the CPF is used when there is no CNPJ, as
    // in the next test.
    EXPECT_EQ(nfp.CNPJCPF, u"76543210000155");
    EXPECT_EQ(nfp.IE, u"ISENTO");
    // The field is a text, but the value passes through an integer first, so 04 becomes 4.
    EXPECT_EQ(nfp.modelo, u"4");
    EXPECT_EQ(nfp.serie, 0);
    EXPECT_EQ(nfp.nNF, 88);
    EXPECT_EQ(refs.Items(2).RefNF.cUF, 0);

    const TRefECF& ecf = refs.Items(3).RefECF;
    EXPECT_EQ(ecf.modelo, ECFModRef2D);
    // These two are plain texts and keep their leading zeros, unlike the numbers above.
    EXPECT_EQ(ecf.nECF, u"001");
    EXPECT_EQ(ecf.nCOO, u"000123");

    EXPECT_EQ(refs.Items(4).refCTe, u"35190512345678000199570010000000011000000019");
    EXPECT_EQ(refs.Items(4).refNFe, u"");
}

TEST(LerNFref, LookupsRunInTheWholeReference)
{
    struct Caso {
        Texto nfref;
        std::function<void(const TNFrefCollectionItem&)> verificar;
    } casos[] = {
        // The coupon's model is read for every kind of reference.
        {u"<refNF><cUF>35</cUF><mod>2B</mod></refNF>",
         [](const TNFrefCollectionItem& r) {
             // The integer drops whatever is not a digit, so 2B is 2 here, while the coupon's
             // table gets the whole text and finds 2B.
             EXPECT_EQ(r.RefNF.modelo, 2);
             EXPECT_EQ(r.RefECF.modelo, ECFModRef2B);
         }},
        // A producer's invoice without mod: the integer 0 as text.
        {u"<refNFP><cUF>35</cUF><CPF>12345678909</CPF></refNFP>",
         [](const TNFrefCollectionItem& r) {
             EXPECT_EQ(r.RefNFP.modelo, u"0");
             EXPECT_EQ(r.RefNFP.CNPJCPF, u"12345678909");
         }},
        // An empty refNF is not read, though its tags stand elsewhere in the reference.
        {u"<refNF> </refNF><cUF>35</cUF><nNF>9</nNF>",
         [](const TNFrefCollectionItem& r) {
             EXPECT_EQ(r.RefNF.cUF, 0);
             EXPECT_EQ(r.RefNF.nNF, 0);
         }},
        // A tag the layout nests in refNF is found beside it.
        {u"<refNF><cUF>35</cUF></refNF><AAMM>1201</AAMM>",
         [](const TNFrefCollectionItem& r) {
             EXPECT_EQ(r.RefNF.cUF, 35);
             EXPECT_EQ(r.RefNF.AAMM, u"1201");
         }},
        // The keys are taken as written; the coupon's texts are decoded.
        {u"<refNFe> 35&amp;amp;1 </refNFe><refECF><nECF>A&amp;B</nECF><nCOO>&#x41;</nCOO></refECF>",
         [](const TNFrefCollectionItem& r) {
             // One round of decoding shows here: of the doubly escaped sign one level remains, and
             // the blanks at both ends are gone.
             EXPECT_EQ(r.refNFe, u"35&amp;1");
             EXPECT_EQ(r.RefECF.nECF, u"A&B");
             EXPECT_EQ(r.RefECF.nCOO, u"A");
         }},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<ide><NFref>" + c.nfref + u"</NFref></ide>")), "");
        // Stops the test before Items(0) is used on an empty list.
        ASSERT_EQ(nfe.Ide.NFref.Count(), 1u) << ParaUtf8(c.nfref);
        SCOPED_TRACE(ParaUtf8(c.nfref));
        c.verificar(nfe.Ide.NFref.Items(0));
    }
}

TEST(LerNFref, TheListIsEmptiedOnlyWhenIdeIsPresent)
{
    TNFe nfe;
    // One reader and one TNFe serve the four documents, so what a read leaves behind is what the
    // next one starts from. With a fresh TNFe for each, the emptying could not be seen.
    TNFeR leitor(nfe);
    auto ler = [&](const Texto& corpo) {
        // The text has to be set before LerXml, which reads whatever the inner reader holds at
        // that moment.
        leitor.Leitor().Arquivo(Documento(u"4.00", corpo));
        leitor.LerXml();
    };
    ler(u"<ide><NFref><refNFe>1</refNFe></NFref><NFref><refNFe>2</refNFe></NFref></ide>");
    ASSERT_EQ(nfe.Ide.NFref.Count(), 2u);
    ler(u"<emit><CNPJ>1</CNPJ></emit>");
    ASSERT_EQ(nfe.Ide.NFref.Count(), 2u);
    EXPECT_EQ(nfe.Ide.NFref.Items(1).refNFe, u"2");
    // The new reference replaces the two old ones; without the emptying the count would be 3.
    ler(u"<ide><NFref><refNFe>3</refNFe></NFref></ide>");
    ASSERT_EQ(nfe.Ide.NFref.Count(), 1u);
    EXPECT_EQ(nfe.Ide.NFref.Items(0).refNFe, u"3");
    // An ide without NFref leaves an empty list, so a reference from an earlier document does not
    // survive in a later one.
    ler(u"<ide><nNF>4</nNF></ide>");
    EXPECT_EQ(nfe.Ide.NFref.Count(), 0u);
}

// Truncated and garbled files go through the whole loading road: each either reads or
// stops with a message; none may crash (the sanitizer build runs this too).
TEST(GarbledDocuments, ReadOrFailWithAMessage)
{
    struct Caso {
        const char* arquivo;
        // A document whose reading failed still counts, which is why most rows with a message
        // expect 1. A 0 with an empty message is a file in which no document was found, and that
        // is no failure.
        std::size_t documentos;
        const char* falha;
        int itens = -1; // items of the first document, when it matters
    } casos[] = {
        {"corte-sem-fechamento.xml", 0, ""},
        {"corte-antes-do-fechamento.xml", 1, ""},
        {"corte-no-atributo.xml", 1, "N\xC3\xA3o encontrei o atributo: Id"},
        {"grupos-desbalanceados.xml", 1, ""},
        {"tags-sem-fechamento.xml", 1, ""},
        {"inteiros-enormes.xml", 1, ""},
        {"valor-enorme.xml", 1, "Floating point overflow"},
        {"data-mes-13.xml", 1, "dhEmi: '2019-13-01T10:00:00-03:00' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
        {"data-sem-hora.xml", 1, "dhEmi: '2019-05-10' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
        {"hora-invalida.xml", 1, "hSaiEnt: '24:00:00' n\xC3\xA3o \xC3\xA9 uma hora v\xC3\xA1lida"},
        {"data-com-letras.xml", 1, "dPag: 'ab/cd/efgh' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
        {"data-cortada.xml", 1, "dhCont: '2019-0' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
        {"hex-invalido.xml", 1, "'$ZZ' is not a valid integer value"},
        {"hex-sem-ponto-e-virgula.xml", 1, ""},
        {"hex-no-atributo.xml", 1, "'$Q1' is not a valid integer value"},
        {"vazio.xml", 0, ""},
        {"so-fechamento.xml", 1, "N\xC3\xA3o encontrei o atributo: Id"},
        {"binario.xml", 1, "N\xC3\xA3o encontrei o atributo: Id"},
        {"utf8-invalido.xml", 1, ""},
        // The items read before a broken one stay.
        {"item-cortado.xml", 1, "", 1},
        {"det-sem-fechamento.xml", 1, "", 2},
        {"det-sem-nitem.xml", 1, "", 0},
        {"nitem-nao-inteiro.xml", 1, "'dois' is not a valid integer value", 1},
        {"aspas-trocadas.xml", 1, "'' is not a valid integer value", 0},
        // The closing groups: unclosed, prefixed, cut off; the strict conversions.
        {"fechamento-sem-fechamentos.xml", 1, ""},
        {"fechamento-prefixado.xml", 1, ""},
        {"fechamento-cortado.xml", 1, ""},
        {"listas-sem-fechamento.xml", 1, ""},
        {"cmunfg-invalido.xml", 1, "'35O3' is not a valid integer value"},
        {"fordia-sem-dia.xml", 1, "'' is not a valid integer value"},
        {"vencimento-invalido.xml", 1, "dVenc: '2024-02-30' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
        {"recebimento-invalido.xml", 1, "dhRecbto: '2024-03-14T25:61:00-03:00' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
    };
    const std::filesystem::path pasta = std::filesystem::path(TALLORA_TEST_DATA) / "garbled";
    std::set<std::string> listados;
    for (const auto& c : casos) {
        listados.insert(c.arquivo);
        // A new component for each file, so the count starts at zero and nothing read from the
        // file before can hide a loss.
        TTalloraNFe componente;
        std::string falha;
        // Only an Exception becomes a message to compare. Another kind of exception leaves the
        // loop and makes the test fail, which is how an error without a proper message shows.
        try {
            componente.NotasFiscais().LoadFromFile(pasta / c.arquivo);
        } catch (const Exception& e) {
            falha = e.what();
        }
        EXPECT_EQ(falha, c.falha) << c.arquivo;
        EXPECT_EQ(componente.NotasFiscais().Count(), c.documentos) << c.arquivo;
        // A negative itens means the row makes no claim about items. The count is checked as well,
        // because Items(0) needs a document and the EXPECT above does not stop the test.
        if (c.itens >= 0 && componente.NotasFiscais().Count() > 0) {
            EXPECT_EQ(componente.NotasFiscais().Items(0).NFe().Det.Count(), std::size_t(c.itens)) << c.arquivo;
        }
    }
    // The check the other way round: a file put in the folder without a row in the table fails
    // here, so a new sample cannot lie there untested.
    for (const auto& entrada : std::filesystem::directory_iterator(pasta))
        EXPECT_TRUE(listados.count(entrada.path().filename().string())) << entrada.path() << " has no case";
}
