// The item's taxes: ICMS with its sub-group rules, IPI with its first CST, and the other
// taxes of imposto and impostoDevol.
#include "model/NFeR.h"

#include <gtest/gtest.h>

#include "LeituraDocumento.h"

using namespace tallora;
using namespace tallora::testes;

namespace {

// Currency is held as a count of ten-thousandths, so C(54300) is 5.43 and C(10000) is 1. Expected
// values built from the count are exact and involve no floating point.
Currency C(std::int64_t decimilesimos) { return Currency::DeContagem(decimilesimos); }

// Reads one item with the given imposto content (and what follows imposto in det) in a
// document of the given operation type.
const TDetCollectionItem& LerItem(TNFe& nfe, TextoView imposto, TextoView depois = {}, TextoView tpNF = u"1")
{
    // An empty imposto leaves the whole group out instead of writing an empty one, and the two are
    // different cases for the reader. The ide group comes along because the first CST of the IPI
    // depends on its tpNF.
    const std::string falha =
        Ler(nfe, Documento(u"4.00", u"<ide><tpNF>" + Texto(tpNF) + u"</tpNF></ide><det nItem=\"1\"><prod/>" +
                                        (imposto.empty() ? Texto() : u"<imposto>" + Texto(imposto) + u"</imposto>") +
                                        Texto(depois) + u"</det><total></total>"));
    // The ASSERT macros need a function that returns void, so the helper can only note a failure
    // and go on.
    EXPECT_EQ(falha, "");
    EXPECT_EQ(nfe.Det.Count(), 1u);
    // The result refers into nfe, so the caller's TNFe has to outlive every reference taken from
    // it.
    return nfe.Det.Items(0);
}

} // namespace

TEST(LerICMS, RegularSubGroupWithEveryOtherCodeAtItsFirstMember)
{
    TNFe nfe;
    const TImposto& i = LerItem(nfe, u"<vTotTrib>5.43</vTotTrib><ICMS><ICMS00><orig>0</orig><CST>00</CST>"
                                     u"<modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>18.00</vICMS>"
                                     u"<pFCP>2.5</pFCP></ICMS00></ICMS>")
                                .Imposto;
    EXPECT_EQ(i.vTotTrib, C(54300));
    EXPECT_EQ(i.ICMS->orig, oeNacional);
    EXPECT_EQ(i.ICMS->CST, cst00);
    // The group has no CSOSN tag, and the missing code gives the empty member, not one of the real
    // codes.
    EXPECT_EQ(i.ICMS->CSOSN, csosnVazio);
    EXPECT_EQ(i.ICMS->modBC, dbiValorOperacao);
    EXPECT_EQ(i.ICMS->vBC, C(1000000));
    EXPECT_EQ(i.ICMS->pICMS, C(180000));
    EXPECT_EQ(i.ICMS->vICMS, C(180000));
    // The other fields are held apart, created by the one the item fills.
    ASSERT_TRUE(i.ICMS->Demais.Presente());
    // This one field is what brings Demais into being; the rest of the group fits in TICMS itself.
    EXPECT_EQ(i.ICMS->Demais->pFCP, C(25000));
    // Nothing in the document sets the next two. They show the first member of their tables, so
    // neither value means that the document gave a reason or a mode.
    EXPECT_EQ(i.ICMS->Demais->modBCST, dbisPrecoTabelado);
    EXPECT_EQ(i.ICMS->Demais->motDesICMS, mdiTaxi);
}

TEST(LerICMS, TheOtherFieldsAreCreatedOnlyByAnItemThatFillsOne)
{
    struct Caso {
        Texto icms;
        bool demais;
    } casos[] = {
        {u"<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>18</pICMS>"
         u"<vICMS>1.80</vICMS></ICMS00>", false},
        {u"<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>", false},
        // Empty, or a zero that reads as the start value: nothing to hold.
        {u"<ICMS60><CST>60</CST><vBCSTRet></vBCSTRet><vICMSSTRet>0.00</vICMSSTRet></ICMS60>", false},
        {u"<ICMS60><CST>60</CST><vBCSTRet>1.00</vBCSTRet></ICMS60>", true},
        {u"<ICMS10><CST>10</CST><UFST>PR</UFST></ICMS10>", true},
        {u"<ICMS40><CST>40</CST><motDesICMS>9</motDesICMS></ICMS40>", true},
    };
    // What counts is the value read, not the tag: a vICMSSTRet of 0.00 equals the start value and
    // creates nothing, while a vBCSTRet of 1.00 does. Texts and codes count as well, as the rows
    // with UFST and motDesICMS show.
    for (const Caso& c : casos) {
        SCOPED_TRACE(ParaUtf8(c.icms));
        TNFe nfe;
        const TICMS& icms = LerItem(nfe, u"<ICMS>" + c.icms + u"</ICMS>").Imposto.ICMS;
        EXPECT_EQ(icms.Demais.Presente(), c.demais);
    }
}

TEST(LerICMS, EveryFieldWhateverTheSubGroup)
{
    TNFe nfe;
    // The sub-group here holds tags that do not belong together in a real tax. The reader takes
    // them all the same, since it looks up every field whatever the sub-group is called.
    const TICMS& icms =
        LerItem(nfe, u"<ICMS><ICMS90><orig>8</orig><CST>90</CST><modBC>1</modBC><pRedBC>10</pRedBC><vBC>1</vBC>"
                     u"<pICMS>2</pICMS><vICMSOp>3</vICMSOp><pDif>4.1234</pDif><vICMSDif>5</vICMSDif><vICMS>6</vICMS>"
                     u"<vBCFCP>7</vBCFCP><pFCP>8</pFCP><vFCP>9</vFCP><modBCST>5</modBCST><pMVAST>10</pMVAST>"
                     u"<pRedBCST>11</pRedBCST><vBCST>12</vBCST><pICMSST>13</pICMSST><vICMSST>14</vICMSST>"
                     u"<vBCFCPST>15</vBCFCPST><pFCPST>16</pFCPST><vFCPST>17</vFCPST><UFST>PR</UFST>"
                     u"<pBCOp>18</pBCOp><vBCSTRet>19</vBCSTRet><vICMSSTRet>20</vICMSSTRet>"
                     u"<vICMSDeson>21</vICMSDeson><vBCFCPSTRet>22</vBCFCPSTRet><pFCPSTRet>23</pFCPSTRet>"
                     u"<vFCPSTRet>24</vFCPSTRet><pST>25</pST><motDesICMS>9</motDesICMS><pCredSN>26</pCredSN>"
                     u"<vCredICMSSN>27</vCredICMSSN><vBCSTDest>28</vBCSTDest><vICMSSTDest>29</vICMSSTDest>"
                     u"<pRedBCEfet>30</pRedBCEfet><vBCEfet>31</vBCEfet><pICMSEfet>32</pICMSEfet>"
                     u"<vICMSEfet>33</vICMSEfet></ICMS90></ICMS>")
            .Imposto.ICMS;
    const TICMSDemais& d = icms.Demais;
    EXPECT_EQ(icms.orig, oeNacionalConteudoImportacaoSuperior70);
    EXPECT_EQ(icms.CST, cst90);
    EXPECT_EQ(icms.modBC, dbiPauta);
    EXPECT_EQ(d.modBCST, dbisPauta);
    EXPECT_EQ(d.motDesICMS, mdiOutros);
    EXPECT_EQ(d.UFST, u"PR");
    // Stands apart from the list below because it tests the four decimals: 4.1234 is the count
    // 41234, with nothing rounded off. That is also why 4 is missing among the expected numbers.
    EXPECT_EQ(d.pDif, C(41234));
    // The values are in the order of the numbers below, and the two lists have to be changed
    // together. Nearly all the numbers differ, so a field filled from its neighbour's tag shows
    // up; only pRedBC and pMVAST share the 10.
    const Currency valores[] = {icms.pRedBC,   icms.vBC,      icms.pICMS,       d.vICMSOp,     d.vICMSDif,
                                icms.vICMS,    d.vBCFCP,      d.pFCP,           d.vFCP,        d.pMVAST,
                                d.pRedBCST,    d.vBCST,       d.pICMSST,        d.vICMSST,     d.vBCFCPST,
                                d.pFCPST,      d.vFCPST,      d.pBCOp,          d.vBCSTRet,    d.vICMSSTRet,
                                d.vICMSDeson,  d.vBCFCPSTRet, d.pFCPSTRet,      d.vFCPSTRet,   d.pST,
                                d.pCredSN,     d.vCredICMSSN, d.vBCSTDest,      d.vICMSSTDest, d.pRedBCEfet,
                                d.vBCEfet,     d.pICMSEfet,   d.vICMSEfet};
    const int esperados[] = {10, 1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                             18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};
    // The loop runs over the length of esperados, so valores must have at least as many entries,
    // 33 now. The factor 10000 turns whole units into the count Currency holds.
    for (std::size_t k = 0; k < std::size(esperados); ++k)
        EXPECT_EQ(valores[k], C(esperados[k] * 10000LL)) << "value " << k;
}

TEST(LerICMS, SituationCodesAndTheSubGroupsThatShareThem)
{
    struct Caso {
        Texto icms;
        TpcnCSTIcms cst;
        TpcnCSOSNIcms csosn;
    } casos[] = {
        {u"<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>", cst00, csosn102},
        {u"<ICMSSN900><CSOSN>0900</CSOSN></ICMSSN900>", cst00, csosn900}, // read as an integer
        {u"<ICMSSN101><CSOSN>999</CSOSN></ICMSSN101>", cst00, csosnVazio},
        {u"<ICMS10><CST>10</CST></ICMS10>", cst10, csosnVazio},
        {u"<ICMS90><CST>90</CST></ICMS90>", cst90, csosnVazio},
        {u"<ICMSPart><CST>10</CST></ICMSPart>", cstPart10, csosnVazio},
        {u"<ICMSPart><CST>90</CST></ICMSPart>", cstPart90, csosnVazio},
        {u"<ICMSPart><CST>41</CST></ICMSPart>", cst41, csosnVazio},
        {u"<ICMS40><CST>41</CST></ICMS40>", cst41, csosnVazio},
        {u"<ICMS60><CST>60</CST></ICMS60>", cst60, csosnVazio},
        {u"<ICMSST><CST>41</CST></ICMSST>", cstRep41, csosnVazio},
        {u"<ICMSST><CST>60</CST></ICMSST>", cstRep60, csosnVazio},
        {u"<ICMSST><CST>10</CST></ICMSST>", cst10, csosnVazio},
        // ICMSSN is not taken for ICMSST.
        {u"<ICMSSN500><CST>60</CST><CSOSN>500</CSOSN></ICMSSN500>", cst60, csosn500},
        {u"<ICMS45><CST>45</CST></ICMS45>", cst00, csosnVazio},
        {u"<ICMS40><CST>91</CST></ICMS40>", cstICMSOutraUF, csosnVazio},
        {u"<ICMS40><CST>sn</CST></ICMS40>", cstICMSSN, csosnVazio},
    };
    // The sub-group's name changes the meaning of some codes only. In ICMSPart 10 and 90 become
    // cstPart10 and cstPart90 but 41 stays cst41; in ICMSST 41 and 60 become cstRep41 and cstRep60
    // but 10 stays cst10.
    for (const Caso& c : casos) {
        SCOPED_TRACE(ParaUtf8(c.icms));
        TNFe nfe;
        const TICMS& icms = LerItem(nfe, u"<ICMS>" + c.icms + u"</ICMS>").Imposto.ICMS;
        // Where the sub-group has no CST, or one without a row such as 45, the first member cst00
        // comes out. For the simplified regime's groups it therefore says nothing, and CSOSN has
        // to be asked.
        EXPECT_EQ(icms.CST, c.cst);
        // For CSOSN a miss gives csosnVazio: 999 has no row. The text 0900 does match, since it is
        // turned into the number 900 first.
        EXPECT_EQ(icms.CSOSN, c.csosn);
    }
}

TEST(LerICMS, ReliefReasonTable)
{
    struct Caso {
        Texto codigo;
        TpcnMotivoDesoneracaoICMS membro;
    } casos[] = {{u"16", mdiOlimpiadaRio2016}, {u"90", mdiSolicitadoFisco}, {u"13", mdiTaxi},
                 {u"12", mdiOrgaoFomento},     {u"1", mdiTaxi},             {u"7", mdiSuframa}};
    for (const Caso& c : casos) {
        TNFe nfe;
        // Codes 1 and 13 both come out as mdiTaxi, which is also what a missing tag gives, so the
        // member alone does not prove that the document stated a reason.
        EXPECT_EQ(LerItem(nfe, u"<ICMS><ICMS40><motDesICMS>" + c.codigo + u"</motDesICMS></ICMS40></ICMS>")
                      .Imposto.ICMS->Demais->motDesICMS,
                  c.membro)
            << ParaUtf8(c.codigo);
    }
}

TEST(LerICMS, AbsentGroupsLeaveTheTaxUntouched)
{
    TNFe semICMS;
    const TImposto& a = LerItem(semICMS, u"<vTotTrib>1</vTotTrib><ISSQN><vBC>10</vBC></ISSQN>").Imposto;
    EXPECT_EQ(a.vTotTrib, C(10000));
    // Reading through an absent group is allowed and gives start values. It does not create the
    // group either: after these reads the checks below still find ICMS absent.
    EXPECT_EQ(a.ICMS->CST, cst00);
    EXPECT_EQ(a.ICMS->vBC, C(0));
    // The vBC of ISSQN goes to its own tax and not to ICMS, whose vBC is 0 above although the tag
    // has the same name.
    EXPECT_EQ(a.ISSQN->vBC, C(100000));
    // Only the groups the item's text has are created.
    EXPECT_TRUE(a.ISSQN.Presente());
    EXPECT_FALSE(a.ICMS.Presente());
    EXPECT_FALSE(a.IPI.Presente());

    TNFe semImposto;
    // Without imposto nothing in the item's taxes is read, and the total is zero.
    const TImposto& b = LerItem(semImposto, u"").Imposto;
    EXPECT_EQ(b.vTotTrib, C(0));
    // The CST that depends on the operation type is set only when an IPI group is found. Here it
    // stays at ipi00, although the document is an exit, which would otherwise give ipi03.
    EXPECT_EQ(b.IPI->CST, ipi00);
}

TEST(LerIPI, FirstCstFromTheOperationTypeThenTheSubGroups)
{
    struct Caso {
        const char* nome;
        Texto imposto, tpNF;
        TpcnCstIpi cst;
        Currency vIPI;
    } casos[] = {
        {"taxed", u"<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>10.00</pIPI>"
                  u"<vIPI>10.00</vIPI></IPITrib></IPI>", u"1", ipi50, C(100000)},
        {"not taxed", u"<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>", u"1", ipi53, C(0)},
        {"no sub-group, entry", u"<IPI><cEnq>999</cEnq></IPI>", u"0", ipi53, C(0)},
        {"no sub-group, exit", u"<IPI><cEnq>999</cEnq></IPI>", u"1", ipi03, C(0)},
        {"sub-group without CST", u"<IPI><IPITrib><vIPI>1</vIPI></IPITrib></IPI>", u"1", ipi00, C(10000)},
        {"both: IPINT last", u"<IPI><IPITrib><CST>50</CST></IPITrib><IPINT><CST>51</CST></IPINT></IPI>", u"0",
         ipi51, C(0)},
        {"no IPI", u"<PIS/>", u"1", ipi00, C(0)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        const TIPI& ipi = LerItem(nfe, c.imposto, {}, c.tpNF).Imposto.IPI;
        // The CST is written up to three times, and the last one stays. With an IPI group it
        // starts as ipi53 for an entry (tpNF 0) or ipi03 for an exit (tpNF 1); then IPITrib
        // overwrites it, then IPINT. So the row with both sub-groups goes from ipi53 to ipi50 to
        // ipi51. An IPITrib without CST overwrites it as well, with the first member ipi00.
        EXPECT_EQ(ipi.CST, c.cst);
        // The value comes from IPITrib, so a group with only IPINT, or with no sub-group, leaves
        // it at zero.
        EXPECT_EQ(ipi.vIPI, c.vIPI);
    }
}

TEST(LerIPI, FieldsOfTheGroupAndOfTheTaxedSubGroup)
{
    TNFe nfe;
    const TIPI& ipi = LerItem(nfe, u"<IPI><clEnq>A</clEnq><CNPJProd>123</CNPJProd><cSelo>S</cSelo><qSelo>4</qSelo>"
                                   u"<cEnq>999</cEnq><IPITrib><CST>99</CST><qUnid>1.5</qUnid><vUnid>2.25</vUnid>"
                                   u"<vIPI>3.38</vIPI></IPITrib></IPI>")
                          .Imposto.IPI;
    // The first five fields stand directly in IPI and are read whether or not a sub-group follows.
    EXPECT_EQ(ipi.clEnq, u"A");
    EXPECT_EQ(ipi.CNPJProd, u"123");
    EXPECT_EQ(ipi.cSelo, u"S");
    EXPECT_EQ(ipi.qSelo, 4);
    EXPECT_EQ(ipi.cEnq, u"999");
    EXPECT_EQ(ipi.CST, ipi99);
    // Quantity and unit value are used in place of vBC and pIPI; both pairs are looked up, and the
    // tags a document lacks leave zeros.
    EXPECT_EQ(ipi.qUnid, C(15000));
    EXPECT_EQ(ipi.vUnid, C(22500));
    EXPECT_EQ(ipi.vIPI, C(33800));
}

TEST(LerPISCOFINS, WholeGroupWhateverTheSubGroupAndTheSubstitutionApart)
{
    TNFe nfe;
    const TImposto& i =
        LerItem(nfe, u"<PIS><PISAliq><CST>01</CST><vBC>100.00</vBC><pPIS>1.65</pPIS><vPIS>1.65</vPIS></PISAliq></PIS>"
                     u"<PISST><vBC>50</vBC><pPIS>2</pPIS><qBCProd>3</qBCProd><vAliqProd>4</vAliqProd><vPIS>1</vPIS>"
                     u"</PISST><COFINS><COFINSQtde><CST>03</CST><qBCProd>10.5</qBCProd><vAliqProd>0.1234</vAliqProd>"
                     u"<vCOFINS>1.30</vCOFINS></COFINSQtde></COFINS><COFINSST><vBC>7</vBC><pCOFINS>8</pCOFINS>"
                     u"<vCOFINS>0.56</vCOFINS></COFINSST>")
            .Imposto;
    EXPECT_EQ(i.PIS->CST, pis01);
    EXPECT_EQ(i.PIS->vBC, C(1000000));
    EXPECT_EQ(i.PIS->pPIS, C(16500));
    EXPECT_EQ(i.PIS->vPIS, C(16500));
    // The substitution group has the same tag names as PIS with other numbers, 50 against 100 for
    // vBC, so a search that ran past the end of its group would show here.
    EXPECT_EQ(i.PISST->vBc, C(500000));
    EXPECT_EQ(i.PISST->pPis, C(20000));
    EXPECT_EQ(i.PISST->qBCProd, C(30000));
    EXPECT_EQ(i.PISST->vAliqProd, C(40000));
    EXPECT_EQ(i.PISST->vPIS, C(10000));
    EXPECT_EQ(i.COFINS->CST, cof03);
    EXPECT_EQ(i.COFINS->qBCProd, C(105000));
    // The smallest step Currency can hold is 0.0001, and 0.1234 comes through whole as the count
    // 1234.
    EXPECT_EQ(i.COFINS->vAliqProd, C(1234));
    EXPECT_EQ(i.COFINS->vCOFINS, C(13000));
    // COFINS has no vBC of its own here. The 7 in COFINSST must not be picked up in its place, and
    // goes to the field below.
    EXPECT_EQ(i.COFINS->vBC, C(0));
    EXPECT_EQ(i.COFINSST->vBC, C(70000));
    EXPECT_EQ(i.COFINSST->pCOFINS, C(80000));
    EXPECT_EQ(i.COFINSST->vCOFINS, C(5600));
}

TEST(LerPISCOFINS, CodesTable)
{
    struct Caso {
        Texto imposto;
        TpcnCstPis pis;
        TpcnCstCofins cofins;
    } casos[] = {
        {u"<PIS><PISOutr><CST>07</CST></PISOutr></PIS><COFINS><COFINSNT><CST>99</CST></COFINSNT></COFINS>", pis07,
         cof99},
        {u"<PIS><PISNT></PISNT></PIS><COFINS></COFINS>", pis01, cof01},
        {u"<PIS><CST>75</CST></PIS><COFINS><CST>49</CST></COFINS>", pis75, cof49},
        {u"<PIS><CST>10</CST></PIS><COFINS><CST>57</CST></COFINS>", pis01, cof01},
        // The substitution groups are not taken for the plain ones.
        {u"<PISST><CST>98</CST></PISST><COFINSST><CST>98</CST></COFINSST>", pis01, cof01},
    };
    // A CST with no row, such as 10 for PIS or 57 for COFINS, gives the first member, the same as
    // a group without CST or no group at all. The sub-group's name does not limit the codes: 99 is
    // taken inside COFINSNT, and a CST directly in PIS with no sub-group is read too.
    for (const Caso& c : casos) {
        SCOPED_TRACE(ParaUtf8(c.imposto));
        TNFe nfe;
        const TImposto& i = LerItem(nfe, c.imposto).Imposto;
        EXPECT_EQ(i.PIS->CST, c.pis);
        EXPECT_EQ(i.COFINS->CST, c.cofins);
    }
}

TEST(LerISSQN, ServiceTaxWithItsCodes)
{
    TNFe nfe;
    const TISSQN& iss =
        LerItem(nfe, u"<ISSQN><vBC>100</vBC><vAliq>5</vAliq><vISSQN>5</vISSQN><cMunFG>3550308</cMunFG>"
                     u"<cListServ>14.01</cListServ><cSitTrib>R</cSitTrib><vDeducao>1</vDeducao><vOutro>2</vOutro>"
                     u"<vDescIncond>3</vDescIncond><vDescCond>4</vDescCond><indISSRet>2</indISSRet>"
                     u"<vISSRet>6</vISSRet><indISS>5</indISS><cServico>0101</cServico><cMun>3509502</cMun>"
                     u"<cPais>1058</cPais><nProcesso>P1</nProcesso><indIncentivo>2</indIncentivo></ISSQN>")
            .Imposto.ISSQN;
    EXPECT_EQ(iss.vBC, C(1000000));
    EXPECT_EQ(iss.vAliq, C(50000));
    EXPECT_EQ(iss.vISSQN, C(50000));
    EXPECT_EQ(iss.cMunFG, 3550308);
    // The service codes are texts, so 14.01 keeps its point and the 0101 of cServico its leading
    // zero, while the municipality and country codes are integers.
    EXPECT_EQ(iss.cListServ, u"14.01");
    EXPECT_EQ(iss.cSitTrib, ISSQNcSitTribRETIDA);
    EXPECT_EQ(iss.vDeducao, C(10000));
    EXPECT_EQ(iss.vOutro, C(20000));
    EXPECT_EQ(iss.vDescIncond, C(30000));
    EXPECT_EQ(iss.vDescCond, C(40000));
    EXPECT_EQ(iss.indISSRet, iirSim); // never read
    EXPECT_EQ(iss.vISSRet, C(60000));
    EXPECT_EQ(iss.indISS, iiImunidade);
    EXPECT_EQ(iss.cServico, u"0101");
    EXPECT_EQ(iss.cMun, 3509502);
    EXPECT_EQ(iss.cPais, 1058);
    EXPECT_EQ(iss.nProcesso, u"P1");
    // The document says 2, which gives iiNao. The second document below shows why this matters:
    // without the tag the answer is iiSim.
    EXPECT_EQ(iss.indIncentivo, iiNao);

    // A group with only a base value shows what the missing codes become: the first member of each
    // table, except that cSitTrib has an empty member to say that nothing was given.
    TNFe vazio;
    const TISSQN& padrao = LerItem(vazio, u"<ISSQN><vBC>1</vBC></ISSQN>").Imposto.ISSQN;
    EXPECT_EQ(padrao.indIncentivo, iiSim);
    EXPECT_EQ(padrao.indISS, iiExigivel);
    EXPECT_EQ(padrao.cSitTrib, ISSQNcSitTribVazio);
}

TEST(LerImpostoDevol, ReturnedShareAndIpiGoToTheItem)
{
    TNFe nfe;
    // The group impostoDevol stands in det after imposto, not inside it, so it goes in the
    // helper's second text.
    const TDetCollectionItem& item =
        LerItem(nfe, u"<ICMSUFDest><vBCUFDest>100</vBCUFDest><vICMSUFDest>12.34</vICMSUFDest></ICMSUFDest>",
                u"<impostoDevol><pDevol>100.00</pDevol><IPI><vIPIDevol>5.00</vIPIDevol></IPI></impostoDevol>"
                u"<infAdProd>obs</infAdProd>");
    EXPECT_EQ(item.pDevol, C(1000000));
    // The returned tax is stored on the item itself and leaves the IPI of Imposto alone.
    EXPECT_EQ(item.vIPIDevol, C(50000));
    EXPECT_EQ(item.infAdProd, u"obs");
    // Proves that the IPI inside impostoDevol is not taken for the item's own. The document is an
    // exit, so an IPI group without sub-groups read as the item's would have set ipi03.
    EXPECT_EQ(item.Imposto.IPI->CST, ipi00);
    EXPECT_EQ(item.Imposto.IPI->vIPI, C(0));
    EXPECT_EQ(item.Imposto.ICMSUFDest->vBCUFDest, C(1000000));
    EXPECT_EQ(item.Imposto.ICMSUFDest->vICMSUFDest, C(123400));
    // The name ICMSUFDest begins with ICMS but is not taken for it, so the plain tax stays without
    // a base.
    EXPECT_EQ(item.Imposto.ICMS->vBC, C(0));

    // vIPIDevol only from the IPI sub-group of impostoDevol.
    TNFe outro;
    const TDetCollectionItem& semIPI =
        LerItem(outro, u"", u"<impostoDevol><pDevol>1</pDevol><vIPIDevol>5.00</vIPIDevol></impostoDevol>");
    EXPECT_EQ(semIPI.pDevol, C(10000));
    // The tag stands directly in impostoDevol with 5.00 and is ignored, since the look-up is
    // confined to the IPI group, which is missing here. The pDevol beside it is read as usual.
    EXPECT_EQ(semIPI.vIPIDevol, C(0));
}
