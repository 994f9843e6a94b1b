// The consumption-tax reform's groups of layout 4.00: the parts of IS, IBSCBS, the totals,
// ide, agropecuario and infPAA that the show fixture leaves out, and the values that do not
// convert, which give 0, an empty date or the first member without failing the document.
#include "model/NFeR.h"
#include "model/Visita.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LeituraDocumento.h"

using namespace tallora;
using namespace tallora::testes;

namespace {

// Currency counts ten-thousandths, so an expected 100.00 is written C(1000000), 0.05 is C(500) and
// a rate of 0.1000 is C(1000).
Currency C(std::int64_t decimilesimos) { return Currency::DeContagem(decimilesimos); }

// Builds one item whose nItem and cProd share the number n. Tests address items by position from
// 0, so Item(1, ...) is read back as Items(0) when it comes first.
Texto Item(int n, TextoView imposto)
{
    return u"<det nItem=\"" + DeUtf8(std::to_string(n)) + u"\"><prod><cProd>" + DeUtf8(std::to_string(n)) +
           u"</cProd></prod><imposto>" + Texto(imposto) + u"</imposto></det>";
}

// Every value of a group as the printer sees it: texts apart, and whether every other value
// is untouched (0, no date or its enumeration's first member).
class Valores : public VisitanteModelo {
public:
    // Holds the bare names of values that are not at their empty value, in the order visited. The
    // order matters, since the test compares the whole vector with the expected one.
    std::vector<std::string> naoVazios;
    std::vector<std::string> textos;

    // An empty text is recorded too, as the name followed by a bare equals sign, so each entry has
    // at least that character. The test relies on this when it looks at the last one.
    void ValorTexto(std::string_view nome, const Texto& valor) override
    {
        textos.push_back(std::string(nome) + "=" + ParaUtf8(valor));
    }
    // The numeric, date and enumeration callbacks reduce their value to one question, whether it
    // is empty, and hand the answer to Numero. Zero is the empty value for a number and for a date
    // alike.
    void ValorInteiro(std::string_view nome, std::int64_t valor) override { Numero(nome, valor == 0); }
    void ValorReal(std::string_view nome, double valor) override { Numero(nome, valor == 0); }
    void ValorMoeda(std::string_view nome, Currency valor) override { Numero(nome, valor == Currency{}); }
    void ValorData(std::string_view nome, TDateTime valor) override { Numero(nome, valor == 0); }
    // The visitor receives a member's name but not its enumeration. The name is therefore looked
    // up among the first members of all the enumerations in the list, not just its own.
    void ValorEnum(std::string_view nome, std::string_view membro) override
    {
        // Built on the first call and shared by all later ones. The set holds views and not
        // copies, so the names in Codigos have to outlive it.
        static const std::set<std::string_view> primeiros = [] {
            std::set<std::string_view> p;
#define TALLORA_PRIMEIRO_MEMBRO(E) p.insert(Codigos<E>::nomes[0]);
            // The list macro applies the given macro to each enumeration, which inserts the name
            // at index 0 of its table. An enumeration added to the list is thus covered without a
            // change here.
            TALLORA_ENUMERACOES(TALLORA_PRIMEIRO_MEMBRO)
#undef TALLORA_PRIMEIRO_MEMBRO
            return p;
        }();
        Numero(nome, primeiros.count(membro) > 0);
    }
    void ValorLogico(std::string_view nome, bool valor) override { Numero(nome, !valor); }
    // Group and list boundaries are ignored, so recorded names carry no path: a vIBS in one group
    // looks the same as a vIBS in another.
    void InicioObjeto(std::string_view) override {}
    void FimObjeto() override {}
    void InicioLista(std::string_view) override {}
    void FimLista() override {}

private:
    // Records the name alone, since a failure needs to show which value was set. The emplace_back
    // makes an owned string from the view, which may not live beyond the call.
    void Numero(std::string_view nome, bool vazio)
    {
        if (!vazio)
            naoVazios.emplace_back(nome);
    }
};

} // namespace

TEST(LerReforma, IdeDebitAndCreditNotesAndTheRestOfIBSCBS)
{
    // One document carries five items, each with a different choice of groups, so the test can
    // check both that a written group is filled and that an unwritten one stays absent.
    TNFe nfe;
    const Texto itens =
        // The taxation by rate with deferral and returned tax in IBS's state part and a
        // government purchase; a donation, the reversal of credits and the free-trade zone's credit.
        Item(1, u"<IBSCBS><CST>200</CST><cClassTrib>200032</cClassTrib><indDoacao>1</indDoacao><gIBSCBS>"
                u"<vBC>100.00</vBC><gIBSUF><pIBSUF>0.1000</pIBSUF><gDif><pDif>50.0000</pDif><vDif>0.05</vDif></gDif>"
                u"<gDevTrib><vDevTrib>0.02</vDevTrib></gDevTrib><vIBSUF>0.03</vIBSUF></gIBSUF>"
                u"<gIBSMun><pIBSMun>0</pIBSMun><vIBSMun>0</vIBSMun></gIBSMun><vIBS>0.03</vIBS>"
                u"<gCBS><pCBS>0.9000</pCBS><vCBS>0.90</vCBS></gCBS>"
                u"<gTribCompraGov><pAliqIBSUF>0.0500</pAliqIBSUF><vTribIBSUF>0.05</vTribIBSUF>"
                u"<pAliqIBSMun>0.0100</pAliqIBSMun><vTribIBSMun>0.01</vTribIBSMun><pAliqCBS>0.4500</pAliqCBS>"
                u"<vTribCBS>0.45</vTribCBS></gTribCompraGov></gIBSCBS>"
                u"<gEstornoCred><vIBSEstCred>1.11</vIBSEstCred><vCBSEstCred>2.22</vCBSEstCred></gEstornoCred>"
                u"<gCredPresIBSZFM><competApur>2026-01</competApur><tpCredPresIBSZFM>4</tpCredPresIBSZFM>"
                u"<vCredPresIBSZFM>3.33</vCredPresIBSZFM></gCredPresIBSZFM></IBSCBS>") +
        // The single-phase taxation withheld, withheld before and deferred; CBS's presumed credit.
        Item(2, u"<IBSCBS><CST>620</CST><cClassTrib>620003</cClassTrib><gIBSCBSMono>"
                u"<gMonoReten><qBCMonoReten>10.5</qBCMonoReten><adRemIBSReten>0.1</adRemIBSReten>"
                u"<vIBSMonoReten>1.05</vIBSMonoReten><adRemCBSReten>0.2</adRemCBSReten>"
                u"<vCBSMonoReten>2.10</vCBSMonoReten></gMonoReten>"
                u"<gMonoRet><qBCMonoRet>20</qBCMonoRet><adRemIBSRet>0.3</adRemIBSRet><vIBSMonoRet>6</vIBSMonoRet>"
                u"<adRemCBSRet>0.4</adRemCBSRet><vCBSMonoRet>8</vCBSMonoRet></gMonoRet>"
                u"<gMonoDif><pDifIBS>10</pDifIBS><vIBSMonoDif>0.6</vIBSMonoDif><pDifCBS>20</pDifCBS>"
                u"<vCBSMonoDif>1.6</vCBSMonoDif></gMonoDif>"
                u"<vTotIBSMonoItem>7.05</vTotIBSMonoItem><vTotCBSMonoItem>10.10</vTotCBSMonoItem></gIBSCBSMono>"
                u"<gCredPresOper><vBCCredPres>50</vBCCredPres><cCredPres>12</cCredPres><gCBSCredPres>"
                u"<pCredPres>2.5</pCredPres><vCredPresCondSus>1.25</vCredPresCondSus></gCBSCredPres>"
                u"</gCredPresOper></IBSCBS>") +
        Item(3, u"<IBSCBS><CST>800</CST><cClassTrib>800001</cClassTrib><gTransfCred><vIBS>4.44</vIBS>"
                u"<vCBS>5.55</vCBS></gTransfCred></IBSCBS>") +
        Item(4, u"<IBSCBS><CST>811</CST><cClassTrib>811001</cClassTrib><gAjusteCompet><competApur>2025-12"
                u"</competApur><vIBS>6.66</vIBS><vCBS>7.77</vCBS></gAjusteCompet></IBSCBS>") +
        Item(5, u"<ICMS><ICMS00><CST>00</CST></ICMS00></ICMS>");
    // The items are followed by the totals, agropecuario and infPAA in a single text. A failed
    // read ends the test here, before any group is dereferenced.
    ASSERT_EQ(Ler(nfe, Documento(u"4.00",
                                 u"<ide><finNFe>6</finNFe><tpNFDebito>04</tpNFDebito><tpNFCredito>05</tpNFCredito></ide>" +
                                     itens +
                                     u"<total><IBSCBSTot><vBCIBSCBS>100</vBCIBSCBS><gIBS><gIBSUF><vDif>0.05</vDif>"
                                     u"<vDevTrib>0.02</vDevTrib><vIBSUF>0.03</vIBSUF></gIBSUF><gIBSMun><vDif>0.01</vDif>"
                                     u"<vDevTrib>0.04</vDevTrib><vIBSMun>0</vIBSMun></gIBSMun><vIBS>0.03</vIBS>"
                                     u"<vCredPresCondSus>0.07</vCredPresCondSus></gIBS><gCBS><vDif>0.08</vDif>"
                                     u"<vCredPres>0.09</vCredPres><vCredPresCondSus>1.25</vCredPresCondSus></gCBS>"
                                     u"<gMono><vIBSMonoReten>1.05</vIBSMonoReten><vCBSMonoReten>2.10</vCBSMonoReten>"
                                     u"<vIBSMonoRet>6</vIBSMonoRet><vCBSMonoRet>8</vCBSMonoRet></gMono>"
                                     u"<gEstornoCred><vIBSEstCred>1.11</vIBSEstCred><vCBSEstCred>2.22</vCBSEstCred>"
                                     u"</gEstornoCred></IBSCBSTot></total>"
                                     u"<agropecuario><guiaTransito><tpGuia>7</tpGuia><UFGuia>MT</UFGuia>"
                                     u"<serieGuia>A1</serieGuia><nGuia>000123456</nGuia></guiaTransito></agropecuario>"
                                     u"<infPAA><CNPJPAA>11222333000181</CNPJPAA><PAASignature><SignatureValue>c2ln"
                                     u"</SignatureValue><RSAKeyValue><Modulus>bW9k</Modulus><Exponent>AQAB</Exponent>"
                                     u"</RSAKeyValue></PAASignature></infPAA>")),
              "");
    // Codes map to members through their text: 6 gives fnNotaDebito, and the two-digit 04 and 05
    // give ndb04 and ncr05.
    EXPECT_EQ(nfe.Ide.finNFe, fnNotaDebito);
    EXPECT_EQ(nfe.Ide.tpNFDebito, ndb04);
    EXPECT_EQ(nfe.Ide.tpNFCredito, ncr05);
    // This has to be an ASSERT, because the checks below access Items(0) to Items(4) and need all
    // five to exist.
    ASSERT_EQ(nfe.Det.Count(), 5u);

    // IBSCBS is an optional group, reached with * or -> when present and queried with Presente().
    // Here a reference is taken to the group itself, so the lines below need it to have been
    // created.
    const TIBSCBS& a = *nfe.Det.Items(0).Imposto.IBSCBS;
    EXPECT_EQ(a.CST, u"200");
    EXPECT_EQ(a.cClassTrib, u"200032");
    EXPECT_EQ(a.indDoacao, idoSim);
    EXPECT_EQ(a.gIBSCBS->vBC, C(1000000));
    EXPECT_EQ(a.gIBSCBS->gIBSUF.pIBSUF, C(1000));
    // The rate 50.0000 and the amount 0.05 use the same scale of four decimals, giving counts of
    // 500000 and 500.
    EXPECT_EQ(a.gIBSCBS->gIBSUF.gDif.pDif, C(500000));
    EXPECT_EQ(a.gIBSCBS->gIBSUF.gDif.vDif, C(500));
    EXPECT_EQ(a.gIBSCBS->gIBSUF.gDevTrib.vDevTrib, C(200));
    EXPECT_EQ(a.gIBSCBS->gIBSUF.vIBSUF, C(300));
    EXPECT_EQ(a.gIBSCBS->gCBS.vCBS, C(9000));
    const TgTribCompraGov& gov = *a.gIBSCBS->gTribCompraGov;
    // The six values are compared as one vector in document order, so a pair swapped between
    // state, municipal and CBS parts shows up as a mismatch. Some neighbours are equal, such as
    // the first two at 0.05, and a swap of those would not show.
    EXPECT_EQ(std::vector<Currency>({gov.pAliqIBSUF, gov.vTribIBSUF, gov.pAliqIBSMun, gov.vTribIBSMun, gov.pAliqCBS,
                                     gov.vTribCBS}),
              std::vector<Currency>({C(500), C(500), C(100), C(100), C(4500), C(4500)}));
    // gIBSCBS was read but had no gTribRegular inside, so the nested group has to stay absent even
    // though its parent exists.
    EXPECT_FALSE(a.gIBSCBS->gTribRegular.Presente());
    EXPECT_EQ(a.gEstornoCred->vIBSEstCred, C(11100));
    EXPECT_EQ(a.gEstornoCred->vCBSEstCred, C(22200));
    EXPECT_EQ(a.gCredPresIBSZFM->competApur, u"2026-01");
    // The code 4 selects this member by the enumeration's table. The period above it remains plain
    // text and is not turned into a date.
    EXPECT_EQ(a.gCredPresIBSZFM->tpCredPresIBSZFM, zfmBensInformatica);
    EXPECT_EQ(a.gCredPresIBSZFM->vCredPresIBSZFM, C(33300));
    // The item used gIBSCBS, so neither the single-phase group nor IS may appear merely because
    // the item has other tax groups.
    EXPECT_FALSE(a.gIBSCBSMono.Presente());
    EXPECT_FALSE(nfe.Det.Items(0).Imposto.IS.Presente());

    // The second item takes the single-phase branch. The chained -> and * need each level to be
    // present, so a missing level fails here and not in the amounts below.
    const TgIBSCBSMono& mono = *nfe.Det.Items(1).Imposto.IBSCBS->gIBSCBSMono;
    EXPECT_FALSE(mono.gMonoPadrao.Presente());
    // Quantities, unit rates and amounts share the Currency scale: 10.5 becomes 105000, 0.1
    // becomes 1000 and 1.05 becomes 10500.
    EXPECT_EQ(std::vector<Currency>({mono.gMonoReten->qBCMonoReten, mono.gMonoReten->adRemIBSReten,
                                     mono.gMonoReten->vIBSMonoReten, mono.gMonoReten->adRemCBSReten,
                                     mono.gMonoReten->vCBSMonoReten}),
              std::vector<Currency>({C(105000), C(1000), C(10500), C(2000), C(21000)}));
    EXPECT_EQ(std::vector<Currency>({mono.gMonoRet->qBCMonoRet, mono.gMonoRet->adRemIBSRet, mono.gMonoRet->vIBSMonoRet,
                                     mono.gMonoRet->adRemCBSRet, mono.gMonoRet->vCBSMonoRet}),
              std::vector<Currency>({C(200000), C(3000), C(60000), C(4000), C(80000)}));
    // Whole numbers without a decimal point scale in the same way, so the percentage 10 is
    // C(100000), next to 0.6 as C(6000).
    EXPECT_EQ(std::vector<Currency>({mono.gMonoDif->pDifIBS, mono.gMonoDif->vIBSMonoDif, mono.gMonoDif->pDifCBS,
                                     mono.gMonoDif->vCBSMonoDif}),
              std::vector<Currency>({C(100000), C(6000), C(200000), C(16000)}));
    EXPECT_EQ(mono.vTotIBSMonoItem, C(70500));
    EXPECT_EQ(mono.vTotCBSMonoItem, C(101000));
    const TgCredPresOper& cred = *nfe.Det.Items(1).Imposto.IBSCBS->gCredPresOper;
    EXPECT_EQ(cred.vBCCredPres, C(500000));
    EXPECT_EQ(cred.cCredPres, u"12");
    // Only the CBS side of the presumed credit was written, so the IBS side must be absent and not
    // present with zeros.
    EXPECT_FALSE(cred.gIBSCredPres.Presente());
    EXPECT_EQ(cred.gCBSCredPres->pCredPres, C(25000));
    // The group is present but its vCredPres was not written. A missing value inside a present
    // group reads as 0, unlike a missing group, which Presente() reports.
    EXPECT_EQ(cred.gCBSCredPres->vCredPres, C(0));
    EXPECT_EQ(cred.gCBSCredPres->vCredPresCondSus, C(12500));

    // vIBS and vCBS also occur in gIBSCBS and gAjusteCompet. The distinct amounts, 4.44 and 5.55
    // here against 6.66 and 7.77 in the next item, show that each group reads its own.
    EXPECT_EQ(nfe.Det.Items(2).Imposto.IBSCBS->gTransfCred->vIBS, C(44400));
    EXPECT_EQ(nfe.Det.Items(2).Imposto.IBSCBS->gTransfCred->vCBS, C(55500));
    const TgAjusteCompet& ajuste = *nfe.Det.Items(3).Imposto.IBSCBS->gAjusteCompet;
    EXPECT_EQ(ajuste.competApur, u"2025-12");
    EXPECT_EQ(ajuste.vIBS, C(66600));
    EXPECT_EQ(ajuste.vCBS, C(77700));
    // An item without the reform's groups creates none of them.
    EXPECT_FALSE(nfe.Det.Items(4).Imposto.IBSCBS.Presente());
    // The fifth item has just an ICMS group, so the optional groups next to it have to remain
    // absent as well.
    EXPECT_FALSE(nfe.Det.Items(4).Imposto.IS.Presente());
    EXPECT_FALSE(nfe.Det.Items(4).DFeReferenciado.Presente());

    // The totals' groups are held only as the document holds them.
    EXPECT_TRUE(nfe.Total.IBSCBSTot.Presente());
    // IBSCBSTot was written and ISTot was not, so the presence of one total does not bring in the
    // other.
    EXPECT_FALSE(nfe.Total.ISTot.Presente());
    // The holder that answers Presente() above converts here to a reference to the group it holds,
    // so the checks below can use plain member access.
    const TIBSCBSTot& t = nfe.Total.IBSCBSTot;
    EXPECT_EQ(t.vBCIBSCBS, C(1000000));
    // The state and municipal parts both have vDif and vDevTrib. Their different amounts, 0.05 and
    // 0.02 against 0.01 and 0.04, would expose a value read from the wrong part.
    EXPECT_EQ(std::vector<Currency>({t.gIBS.gIBSUF.vDif, t.gIBS.gIBSUF.vDevTrib, t.gIBS.gIBSUF.vIBSUF,
                                     t.gIBS.gIBSMun.vDif, t.gIBS.gIBSMun.vDevTrib, t.gIBS.vIBS,
                                     t.gIBS.vCredPresCondSus}),
              std::vector<Currency>({C(500), C(200), C(300), C(100), C(400), C(300), C(700)}));
    EXPECT_EQ(t.gCBS.vDif, C(800));
    EXPECT_EQ(t.gCBS.vCredPres, C(900));
    EXPECT_EQ(t.gCBS.vCredPresCondSus, C(12500));
    // These four totals come from gMono's own elements. They equal the amounts of the second item
    // because the text says so, not because the reader adds the items up.
    EXPECT_EQ(std::vector<Currency>({t.gMono.vIBSMonoReten, t.gMono.vCBSMonoReten, t.gMono.vIBSMonoRet,
                                     t.gMono.vCBSMonoRet}),
              std::vector<Currency>({C(10500), C(21000), C(60000), C(80000)}));
    EXPECT_EQ(t.gEstornoCred.vIBSEstCred, C(11100));
    EXPECT_EQ(t.gEstornoCred.vCBSEstCred, C(22200));

    // Unlike the optional groups, agropecuario is accessed directly. Its list of defensivo is
    // simply empty when the document gives just a guiaTransito.
    EXPECT_EQ(nfe.agropecuario.defensivo.Count(), 0u);
    EXPECT_EQ(nfe.agropecuario.guiaTransito.tpGuia, tgGuiaFlorestal);
    EXPECT_EQ(nfe.agropecuario.guiaTransito.UFGuia, u"MT");
    EXPECT_EQ(nfe.agropecuario.guiaTransito.serieGuia, u"A1");
    // The number is kept as text, so its leading zeros survive. An integer field would have turned
    // 000123456 into 123456.
    EXPECT_EQ(nfe.agropecuario.guiaTransito.nGuia, u"000123456");
    EXPECT_EQ(nfe.infPAA.CNPJPAA, u"11222333000181");
    EXPECT_EQ(nfe.infPAA.PAASignature.SignatureValue, u"c2ln");
    EXPECT_EQ(nfe.infPAA.PAASignature.RSAKeyValue.Modulus, u"bW9k");
    EXPECT_EQ(nfe.infPAA.PAASignature.RSAKeyValue.Exponent, u"AQAB");
}

// Per group, every value of the reform that does not convert: an amount or rate that is no
// number, has thousands grouping or lies beyond the Currency range, a date that is no date,
// an integer without digits and a code that no row lists. The document still reads; the
// values are 0, no date or the first member, and the texts (which always convert) are kept
// as written, entity references included.
TEST(LerReforma, ValuesThatDoNotConvertGiveTheirEmptyValue)
{
    // Each case gives a body, a visitor call that picks the groups to inspect, the texts expected
    // unchanged and the names expected to hold a value. An amount such as 1e19 fails by range,
    // since an int64 count of ten-thousandths ends near 9.2e14, while 1.234,56 fails by its form.
    struct Caso {
        const char* grupo;
        Texto corpo;
        std::function<void(const TNFe&, VisitanteModelo&)> visitar;
        std::vector<std::string> textos;
        // The one well-formed value of the case besides its texts, which shows the group read.
        std::vector<std::string> lidos;
    } casos[] = {
        {"ide's gCompraGov and gPagAntecipado",
         u"<ide><gCompraGov><tpEnteGov>5</tpEnteGov><pRedutor>9e99</pRedutor><tpOperGov>1</tpOperGov></gCompraGov>"
         u"<gPagAntecipado><refNFe>&#xZZ;</refNFe></gPagAntecipado></ide>",
         [](const TNFe& n, VisitanteModelo& v) {
             // In this case tpEnteGov 5 matches no row and pRedutor 9e99 is out of range, so both
             // stay empty. tpOperGov 1 does convert, to a member other than the first, and is
             // therefore the one name in lidos.
             VisitarCampos(n.Ide.gCompraGov, v);
             VisitarCampos(n.Ide.gPagAntecipado, v);
         },
         {"refNFe=&#xZZ;"},
         {"tpOperGov"}},
        {"IS",
         Item(1, u"<IS><CSTIS>&#xZZ;</CSTIS><cClassTribIS>x</cClassTribIS><vBCIS>1.234,56</vBCIS><pIS>abc</pIS>"
                 u"<pISEspec>9e99</pISEspec><uTrib>L</uTrib><qTrib>-9e99</qTrib><vIS>1e19</vIS></IS>"),
         [](const TNFe& n, VisitanteModelo& v) { VisitarCampos(*n.Det.Items(0).Imposto.IS, v); },
         {"CSTIS=&#xZZ;", "cClassTribIS=x", "uTrib=L"},
         {}},
        {"IBSCBS with gIBSCBS",
         Item(1, u"<IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><indDoacao>2</indDoacao><gIBSCBS>"
                 u"<vBC>x</vBC><gIBSUF><pIBSUF>9e99</pIBSUF><gDif><pDif>9e99</pDif><vDif>,,</vDif></gDif>"
                 u"<gDevTrib><vDevTrib>9e99</vDevTrib></gDevTrib><gRed><pRedAliq>9e99</pRedAliq>"
                 u"<pAliqEfet>1.2.3</pAliqEfet></gRed><vIBSUF>9e99</vIBSUF></gIBSUF><gIBSMun><pIBSMun>9e99</pIBSMun>"
                 u"<gDif><pDif>-9e99</pDif><vDif>9e99</vDif></gDif><gDevTrib><vDevTrib>x</vDevTrib></gDevTrib>"
                 u"<gRed><pRedAliq>9e99</pRedAliq><pAliqEfet>9e99</pAliqEfet></gRed><vIBSMun>1.00</vIBSMun>"
                 u"</gIBSMun><vIBS>9e99</vIBS><gCBS><pCBS>9e99</pCBS><gDif><pDif>9e99</pDif><vDif>9e99</vDif></gDif>"
                 u"<gDevTrib><vDevTrib>9e99</vDevTrib></gDevTrib><gRed><pRedAliq>9e99</pRedAliq>"
                 u"<pAliqEfet>9e99</pAliqEfet></gRed><vCBS>9e99</vCBS></gCBS><gTribRegular><CSTReg>000</CSTReg>"
                 u"<cClassTribReg>000001</cClassTribReg><pAliqEfetRegIBSUF>9e99</pAliqEfetRegIBSUF>"
                 u"<vTribRegIBSUF>9e99</vTribRegIBSUF><pAliqEfetRegIBSMun>9e99</pAliqEfetRegIBSMun>"
                 u"<vTribRegIBSMun>9e99</vTribRegIBSMun><pAliqEfetRegCBS>9e99</pAliqEfetRegCBS>"
                 u"<vTribRegCBS>9e99</vTribRegCBS></gTribRegular><gTribCompraGov><pAliqIBSUF>9e99</pAliqIBSUF>"
                 u"<vTribIBSUF>9e99</vTribIBSUF><pAliqIBSMun>9e99</pAliqIBSMun><vTribIBSMun>9e99</vTribIBSMun>"
                 u"<pAliqCBS>9e99</pAliqCBS><vTribCBS>9e99</vTribCBS></gTribCompraGov></gIBSCBS>"
                 u"<gEstornoCred><vIBSEstCred>9e99</vIBSEstCred><vCBSEstCred>9e99</vCBSEstCred></gEstornoCred>"
                 u"<gCredPresOper><vBCCredPres>9e99</vBCCredPres><cCredPres>01</cCredPres><gIBSCredPres>"
                 u"<pCredPres>9e99</pCredPres><vCredPres>9e99</vCredPres></gIBSCredPres><gCBSCredPres>"
                 u"<pCredPres>9e99</pCredPres><vCredPresCondSus>9e99</vCredPresCondSus></gCBSCredPres>"
                 u"</gCredPresOper></IBSCBS>"),
         [](const TNFe& n, VisitanteModelo& v) { VisitarCampos(*n.Det.Items(0).Imposto.IBSCBS, v); },
         {"CST=000", "cClassTrib=000001", "CSTReg=000", "cClassTribReg=000001", "cCredPres=01"},
         {"vIBSMun"}},
        {"IBSCBS with gIBSCBSMono and gCredPresIBSZFM",
         Item(1, u"<IBSCBS><gIBSCBSMono><gMonoPadrao><qBCMono>9e99</qBCMono><adRemIBS>9e99</adRemIBS>"
                 u"<adRemCBS>9e99</adRemCBS><vIBSMono>9e99</vIBSMono><vCBSMono>9e99</vCBSMono></gMonoPadrao>"
                 u"<gMonoReten><qBCMonoReten>9e99</qBCMonoReten><adRemIBSReten>9e99</adRemIBSReten>"
                 u"<vIBSMonoReten>9e99</vIBSMonoReten><adRemCBSReten>9e99</adRemCBSReten>"
                 u"<vCBSMonoReten>9e99</vCBSMonoReten></gMonoReten><gMonoRet><qBCMonoRet>9e99</qBCMonoRet>"
                 u"<adRemIBSRet>9e99</adRemIBSRet><vIBSMonoRet>9e99</vIBSMonoRet><adRemCBSRet>9e99</adRemCBSRet>"
                 u"<vCBSMonoRet>9e99</vCBSMonoRet></gMonoRet><gMonoDif><pDifIBS>9e99</pDifIBS>"
                 u"<vIBSMonoDif>9e99</vIBSMonoDif><pDifCBS>9e99</pDifCBS><vCBSMonoDif>9e99</vCBSMonoDif></gMonoDif>"
                 u"<vTotIBSMonoItem>9e99</vTotIBSMonoItem><vTotCBSMonoItem>2.5</vTotCBSMonoItem></gIBSCBSMono>"
                 u"<gCredPresIBSZFM><competApur>2026-1</competApur><tpCredPresIBSZFM>5</tpCredPresIBSZFM>"
                 u"<vCredPresIBSZFM>9e99</vCredPresIBSZFM></gCredPresIBSZFM></IBSCBS>"),
         [](const TNFe& n, VisitanteModelo& v) { VisitarCampos(*n.Det.Items(0).Imposto.IBSCBS, v); },
         {"competApur=2026-1"},
         {"vTotCBSMonoItem"}},
        {"IBSCBS with gTransfCred",
         Item(1, u"<IBSCBS><gTransfCred><vIBS>9e99</vIBS><vCBS>0.01</vCBS></gTransfCred></IBSCBS>"),
         [](const TNFe& n, VisitanteModelo& v) { VisitarCampos(*n.Det.Items(0).Imposto.IBSCBS->gTransfCred, v); },
         {},
         {"vCBS"}},
        {"IBSCBS with gAjusteCompet",
         Item(1, u"<IBSCBS><gAjusteCompet><competApur>x</competApur><vIBS>9e99</vIBS><vCBS>9e99</vCBS>"
                 u"</gAjusteCompet></IBSCBS>"),
         [](const TNFe& n, VisitanteModelo& v) { VisitarCampos(*n.Det.Items(0).Imposto.IBSCBS->gAjusteCompet, v); },
         {"competApur=x"},
         {}},
        {"det's vItem and DFeReferenciado, prod's codes",
         u"<det nItem=\"1\"><prod><cProd>1</cProd><tpCredPresIBSZFM>9</tpCredPresIBSZFM>"
         u"<indBemMovelUsado>0</indBemMovelUsado></prod><vItem>9e99</vItem><DFeReferenciado>"
         u"<chaveAcesso>&amp;</chaveAcesso><nItem>4</nItem></DFeReferenciado></det>",
         [](const TNFe& n, VisitanteModelo& v) {
             // These values are passed to the visitor one by one. Visiting the whole of det or
             // Prod would also report values such as cProd, which are not among the expected
             // texts.
             const TDetCollectionItem& det = n.Det.Items(0);
             v.ValorMoeda("vItem", det.vItem);
             // The enumeration is handed over by its member's name, the form that ValorEnum looks
             // up. The codes 9 and 0 in the text match no row, so both must give the first member.
             v.ValorEnum("tpCredPresIBSZFM", NomeMembro(det.Prod.tpCredPresIBSZFM));
             v.ValorEnum("indBemMovelUsado", NomeMembro(det.Prod.indBemMovelUsado));
             VisitarCampos(*det.DFeReferenciado, v);
         },
         {"chaveAcesso=&"},  // a reference decodes as the value is stored
         {"nItem"}},
        {"total's ISTot, IBSCBSTot and vNFTot",
         u"<total><ISTot><vIS>9e99</vIS></ISTot><IBSCBSTot><vBCIBSCBS>9e99</vBCIBSCBS><gIBS><gIBSUF><vDif>9e99</vDif>"
         u"<vDevTrib>9e99</vDevTrib><vIBSUF>9e99</vIBSUF></gIBSUF><gIBSMun><vDif>9e99</vDif><vDevTrib>9e99</vDevTrib>"
         u"<vIBSMun>9e99</vIBSMun></gIBSMun><vIBS>9e99</vIBS><vCredPres>9e99</vCredPres>"
         u"<vCredPresCondSus>9e99</vCredPresCondSus></gIBS><gCBS><vDif>9e99</vDif><vDevTrib>9e99</vDevTrib>"
         u"<vCBS>9e99</vCBS><vCredPres>9e99</vCredPres><vCredPresCondSus>9e99</vCredPresCondSus></gCBS>"
         u"<gMono><vIBSMono>9e99</vIBSMono><vCBSMono>9e99</vCBSMono><vIBSMonoReten>9e99</vIBSMonoReten>"
         u"<vCBSMonoReten>9e99</vCBSMonoReten><vIBSMonoRet>9e99</vIBSMonoRet><vCBSMonoRet>9e99</vCBSMonoRet></gMono>"
         u"<gEstornoCred><vIBSEstCred>9e99</vIBSEstCred><vCBSEstCred>0.5</vCBSEstCred></gEstornoCred></IBSCBSTot>"
         u"<vNFTot>9e99</vNFTot></total>",
         [](const TNFe& n, VisitanteModelo& v) {
             // Both totals are dereferenced, so the case also needs an ISTot whose single amount
             // is unusable to be created and not dropped.
             VisitarCampos(*n.Total.ISTot, v);
             VisitarCampos(*n.Total.IBSCBSTot, v);
             v.ValorMoeda("vNFTot", n.Total.vNFTot);
         },
         {},
         {"vCBSEstCred"}},
        {"agropecuario",
         u"<agropecuario><guiaTransito><tpGuia>8</tpGuia><UFGuia>&#xZZ;</UFGuia></guiaTransito></agropecuario>",
         [](const TNFe& n, VisitanteModelo& v) { VisitarCampos(n.agropecuario, v); },
         {"UFGuia=&#xZZ;"},
         {}},
        {"infPAA",
         u"<infPAA><CNPJPAA>&#xZZ;</CNPJPAA><PAASignature><SignatureValue>&#x;</SignatureValue></PAASignature>"
         u"</infPAA>",
         [](const TNFe& n, VisitanteModelo& v) { VisitarCampos(n.infPAA, v); },
         {"CNPJPAA=&#xZZ;", "SignatureValue=&#x;"},
         {}},
    };
    for (const Caso& c : casos) {
        // The trace adds the case's name to any failure in this pass, including those from
        // comparisons that print no context of their own.
        SCOPED_TRACE(c.grupo);
        TNFe nfe;
        // The items are cut out up to the totals.
        ASSERT_EQ(Ler(nfe, Documento(u"4.00", c.corpo + u"<total></total>")), "");
        // A new collector for each case, since its vectors only grow and names from an earlier
        // case would otherwise break the comparison.
        Valores valores;
        c.visitar(nfe, valores);
        EXPECT_EQ(valores.naoVazios, c.lidos);
        // Every text the case wrote is kept as written; the rest are empty.
        for (const std::string& texto : valores.textos) {
            // Entries that end in the equals sign are taken as empty texts, which a case need not
            // list. Reading back() is valid because ValorTexto puts that sign in each entry.
            if (texto.back() == '=')
                continue;
            // This direction catches a text that holds something the case did not expect. The loop
            // after it covers the opposite one, an expected text that was lost or altered.
            EXPECT_NE(std::find(c.textos.begin(), c.textos.end(), texto), c.textos.end()) << texto;
        }
        for (const std::string& texto : c.textos)
            EXPECT_NE(std::find(valores.textos.begin(), valores.textos.end(), texto), valores.textos.end())
                << texto;
    }
}

TEST(LerReforma, AMalformedDeliveryDateAndCodesInIde)
{
    // The same object is read into twice, so the second half also shows that a later read replaces
    // the empty values left by the first.
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<ide><dPrevEntrega>2026-13-45</dPrevEntrega><cMunFGIBS>abc</cMunFGIBS>"
                                          u"<tpNFDebito>1</tpNFDebito><tpNFCredito>06</tpNFCredito><finNFe>7</finNFe></ide>")),
              "");
    EXPECT_EQ(nfe.Ide.dPrevEntrega, 0);
    // There is no digit in abc, so the integer becomes 0, and the month 13 in the date gives 0 as
    // well. Neither one stops the read.
    EXPECT_EQ(nfe.Ide.cMunFGIBS, 0);
    // Codes are compared whole: 1 is no 01.
    EXPECT_EQ(nfe.Ide.tpNFDebito, ndbNenhum);
    // 06 has the right width but is not a listed code, so it gives the none member, as does a
    // finNFe of 7 with fnNormal.
    EXPECT_EQ(nfe.Ide.tpNFCredito, ncrNenhum);
    EXPECT_EQ(nfe.Ide.finNFe, fnNormal);

    // The counterpart with valid input: it shows that the zeros and fallbacks above come from the
    // values and not from fields that are never read.
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<ide><dPrevEntrega>2026-02-28</dPrevEntrega><tpNFCredito>01</tpNFCredito>"
                                          u"<finNFe>5</finNFe></ide>")),
              "");
    EXPECT_EQ(nfe.Ide.dPrevEntrega, EncodeDate(2026, 2, 28));
    EXPECT_EQ(nfe.Ide.tpNFCredito, ncr01);
    EXPECT_EQ(nfe.Ide.finNFe, fnNotaCredito);
}

// Only the reform's groups are lenient: a value that fails any other group still fails the
// document after them, and a malformed date outside them still raises.
TEST(LerReforma, TheLeniencyEndsWithTheGroupsThatDeclareIt)
{
    TNFe nfe;
    // The same 9e99 appears three times. The two in the reform's groups are absorbed as 0, and the
    // one in ICMSTot is what produces the overflow message.
    EXPECT_EQ(Ler(nfe, Documento(u"4.00", Item(1, u"<IBSCBS><gIBSCBS><vBC>9e99</vBC></gIBSCBS></IBSCBS>") +
                                              u"<total><IBSCBSTot><vBCIBSCBS>9e99</vBCIBSCBS></IBSCBSTot>"
                                              u"<ICMSTot><vNF>9e99</vNF></ICMSTot></total>")),
              "Floating point overflow");
    // The item had been stored before the totals failed, so it can still be inspected after the
    // error, with the unusable amount as 0.
    EXPECT_EQ(nfe.Det.Items(0).Imposto.IBSCBS->gIBSCBS->vBC, C(0));
    // dPrevEntrega with this same value reads without error in the test above, so the failure must
    // come from dhEmi. Its wording is not checked, just that there is one.
    EXPECT_NE(Ler(nfe, Documento(u"4.00", u"<ide><dhEmi>2026-13-45T10:00:00</dhEmi>"
                                          u"<dPrevEntrega>2026-13-45</dPrevEntrega></ide>")),
              "");
}
