// The product group of an item and its specific groups (vehicle, medicine, weapon, fuel).
#include "model/NFeR.h"

#include <gtest/gtest.h>

#include "LeituraDocumento.h"

using namespace tallora;
using namespace tallora::testes;

namespace {

// Builds an amount from its count of ten-thousandths, so that expected values are exact: C(25000)
// is 2.5.
Currency C(std::int64_t decimilesimos) { return Currency::DeContagem(decimilesimos); }

// Reads one item whose prod group holds the given text; fails the test on an error.
void LerProd(TNFe& nfe, TextoView prod, TextoView versao = u"4.00")
{
    const std::string falha = Ler(nfe, Documento(versao, u"<det nItem=\"1\"><prod>" + Texto(prod) +
                                                            u"</prod></det><total></total>"));
    // These two checks record a failure without ending the calling test, which then goes on to its
    // own checks.
    EXPECT_EQ(falha, "");
    EXPECT_EQ(nfe.Det.Count(), 1u);
}

// Needs a model that holds at least one item, as LerProd leaves it; the result refers into that
// model and must not outlive it.
const TProd& Prod(const TNFe& nfe) { return nfe.Det.Items(0).Prod; }

} // namespace

// Three kinds of field are covered. Codes stay text and keep their zeros, as in NCM 09012100;
// quantities and amounts are counts of ten-thousandths; the two unit prices are doubles, since
// four decimals would cut them short.
TEST(LerProd, ReadsEveryFieldByItsKind)
{
    TNFe nfe;
    LerProd(nfe, u"<cProd>P-1</cProd><cEAN>7891234567895</cEAN><xProd>Caf\u00E9 &amp; leite</xProd>"
                 u"<NCM>09012100</NCM><CEST>1709600</CEST><EXTIPI>01</EXTIPI><CFOP>5102</CFOP><uCom>UN</uCom>"
                 u"<qCom>2.5000</qCom><vUnCom>1.2345678901</vUnCom><vProd>3.09</vProd><cEANTrib>SEM GTIN</cEANTrib>"
                 u"<uTrib>KG</uTrib><qTrib>0,7500</qTrib><vUnTrib>4.12</vUnTrib><vFrete>1.10</vFrete>"
                 u"<vSeg>0.20</vSeg><vDesc>0.30</vDesc><vOutro>0.40</vOutro><indTot>1</indTot>"
                 u"<xPed>PED-9</xPed><nItemPed>000001</nItemPed><nRECOPI>R1</nRECOPI><nFCI>F1</nFCI>");
    const TProd& p = Prod(nfe);
    EXPECT_EQ(p.cProd, u"P-1");
    EXPECT_EQ(p.cEAN, u"7891234567895");
    EXPECT_EQ(p.xProd, u"Caf\u00E9 & leite");
    EXPECT_EQ(p.NCM, u"09012100");
    EXPECT_EQ(p.CEST, u"1709600");
    EXPECT_EQ(p.EXTIPI, u"01");
    EXPECT_EQ(p.CFOP, u"5102");
    EXPECT_EQ(p.uCom, u"UN");
    EXPECT_EQ(p.qCom, C(25000));
    EXPECT_DOUBLE_EQ(p.vUnCom, 1.2345678901); // all ten decimals, not rounded to four
    EXPECT_EQ(p.vProd, C(30900));
    EXPECT_EQ(p.cEANTrib, u"SEM GTIN");
    EXPECT_EQ(p.uTrib, u"KG");
    // Written with a comma in the text: 0,7500 gives 7500, just as a point would.
    EXPECT_EQ(p.qTrib, C(7500));
    EXPECT_DOUBLE_EQ(p.vUnTrib, 4.12);
    EXPECT_EQ(p.vFrete, C(11000));
    EXPECT_EQ(p.vSeg, C(2000));
    EXPECT_EQ(p.vDesc, C(3000));
    EXPECT_EQ(p.vOutro, C(4000));
    EXPECT_EQ(p.IndTot, itSomaTotalNFe);
    EXPECT_EQ(p.xPed, u"PED-9");
    EXPECT_EQ(p.nItemPed, u"000001");
    EXPECT_EQ(p.nRECOPI, u"R1");
    EXPECT_EQ(p.nFCI, u"F1");
    // A product without a vehicle, a fuel or a benefit code does not hold them.
    EXPECT_FALSE(p.veicProd.Presente());
    EXPECT_FALSE(p.comb.Presente());
    EXPECT_TRUE(p.cBenef.empty());
    // Reading through the absent vehicle group gives blank values instead of failing, so callers
    // need not ask Presente first.
    EXPECT_EQ(p.veicProd->CombDescricao, u"");
}

// The value is compared as a number, so 1.00 counts as 1. Anything else, be it 0, 2 or a missing
// tag, means the item is not added to the total.
TEST(LerProd, TotalIndicatorIsReadAsANumber)
{
    struct Caso {
        Texto prod;
        TpcnIndicadorTotal membro;
    } casos[] = {
        {u"<indTot>1</indTot>", itSomaTotalNFe},
        {u"<indTot>1.00</indTot>", itSomaTotalNFe},
        {u"<indTot>0</indTot>", itNaoSomaTotalNFe},
        {u"", itNaoSomaTotalNFe},
        {u"<indTot>2</indTot>", itNaoSomaTotalNFe},
    };
    for (const Caso& c : casos) {
        TNFe nfe;
        LerProd(nfe, c.prod);
        EXPECT_EQ(Prod(nfe).IndTot, c.membro) << ParaUtf8(c.prod);
    }
}

// At 3.10 the three tags are ignored although the text has them. At 4.00 the letter is accepted in
// either case; a blank or missing one gives ieNenhum, but an unknown letter such as X gives
// ieRelevante.
TEST(LerProd, ScaleManufacturerAndBenefitFromLayout400Only)
{
    struct Caso {
        Texto versao, indEscala;
        TpcnIndEscala membro;
        // Tells whether the layout reads CNPJFab and cBenef, which are the same in each row; when
        // false both must stay empty.
        bool lidos;
    } casos[] = {
        {u"3.10", u"<indEscala>N</indEscala>", ieNenhum, false},
        {u"4.00", u"<indEscala>S</indEscala>", ieRelevante, true},
        {u"4.00", u"<indEscala>n</indEscala>", ieNaoRelevante, true},
        {u"4.00", u"<indEscala></indEscala>", ieNenhum, true},
        {u"4.00", u"", ieNenhum, true},
        {u"4.00", u"<indEscala>X</indEscala>", ieRelevante, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(ParaUtf8(c.versao + u" " + c.indEscala));
        TNFe nfe;
        LerProd(nfe, c.indEscala + u"<CNPJFab>12345678000199</CNPJFab><cBenef>SP123</cBenef>", c.versao);
        EXPECT_EQ(Prod(nfe).indEscala, c.membro);
        EXPECT_EQ(Prod(nfe).CNPJFab, c.lidos ? u"12345678000199" : u"");
        EXPECT_EQ(Prod(nfe).cBenef, c.lidos ? u"SP123" : u"");
    }
}

TEST(LerProd, ImportDeclarationsWithTheirAdditionsInDocumentOrder)
{
    TNFe nfe;
    // The additions of the first DI are numbered 1 and those of the second 2, so an addition
    // attached to the wrong declaration would show. nDraw occurs both in adi and in detExport,
    // with different values.
    LerProd(nfe, u"<NVE>AA0001</NVE><NVE>BB0002</NVE>"
                 u"<DI><nDI>DI-1</nDI><dDI>2019-05-02</dDI><xLocDesemb>Santos</xLocDesemb><UFDesemb>SP</UFDesemb>"
                 u"<dDesemb>2019-05-03</dDesemb><tpViaTransp>07</tpViaTransp><vAFRMM>12.50</vAFRMM>"
                 u"<tpIntermedio>2</tpIntermedio><CNPJ>12345678000199</CNPJ><UFTerceiro>RJ</UFTerceiro>"
                 u"<cExportador>EXP1</cExportador>"
                 u"<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>F1</cFabricante>"
                 u"<vDescDI>1.00</vDescDI><nDraw>D1</nDraw></adi>"
                 u"<adi><nAdicao>1</nAdicao><nSeqAdic>2</nSeqAdic><cFabricante>F2</cFabricante></adi></DI>"
                 u"<DI><nDI>DI-2</nDI><CPF>12345678909</CPF>"
                 u"<adi><nAdicao>2</nAdicao><nSeqAdic>1</nSeqAdic></adi>"
                 u"<adi><nAdicao>2</nAdicao><nSeqAdic>2</nSeqAdic></adi></DI>"
                 u"<detExport><nDraw>20190001</nDraw><exportInd><nRE>RE1</nRE><chNFe>3519</chNFe>"
                 u"<qExport>3.5</qExport></exportInd></detExport>"
                 u"<detExport><nDraw>20190002</nDraw></detExport>"
                 u"<rastro><nLote>L1</nLote><qLote>1.234</qLote><dFab>2019-01-02</dFab><dVal>2020-01-02</dVal>"
                 u"<cAgreg>AG</cAgreg></rastro>");
    const TProd& p = Prod(nfe);
    ASSERT_EQ(p.NVE.Count(), 2u);
    EXPECT_EQ(p.NVE.Items(1).NVE, u"BB0002");

    ASSERT_EQ(p.DI.Count(), 2u);
    const TDICollectionItem& di = p.DI.Items(0);
    // Member names differ slightly from the tags here: nDI fills nDi, and nSeqAdic fills nSeqAdi
    // in the additions.
    EXPECT_EQ(di.nDi, u"DI-1");
    EXPECT_DOUBLE_EQ(di.dDi, EncodeDate(2019, 5, 2));
    EXPECT_EQ(di.xLocDesemb, u"Santos");
    EXPECT_EQ(di.UFDesemb, u"SP");
    EXPECT_DOUBLE_EQ(di.dDesemb, EncodeDate(2019, 5, 3));
    EXPECT_EQ(di.tpViaTransp, tvRodoviaria); // 07: the integer's text is looked up
    // 12.50 in ten-thousandths.
    EXPECT_EQ(di.vAFRMM, C(125000));
    EXPECT_EQ(di.tpIntermedio, tiContaOrdem);
    EXPECT_EQ(di.CNPJ, u"12345678000199");
    EXPECT_EQ(di.UFTerceiro, u"RJ");
    EXPECT_EQ(di.cExportador, u"EXP1");
    // Two additions, not four: those of the second declaration must not be counted here.
    ASSERT_EQ(di.adi.Count(), 2u);
    EXPECT_EQ(di.adi.Items(0).nAdicao, 1);
    EXPECT_EQ(di.adi.Items(0).nSeqAdi, 1);
    EXPECT_EQ(di.adi.Items(0).cFabricante, u"F1");
    EXPECT_EQ(di.adi.Items(0).vDescDI, C(10000));
    EXPECT_EQ(di.adi.Items(0).nDraw, u"D1");
    EXPECT_EQ(di.adi.Items(1).nSeqAdi, 2);

    const TDICollectionItem& di2 = p.DI.Items(1);
    EXPECT_EQ(di2.CNPJ, u"12345678909"); // the CPF when there is no CNPJ
    // The second DI has no tpViaTransp, and a missing code gives tvMaritima.
    EXPECT_EQ(di2.tpViaTransp, tvMaritima);
    ASSERT_EQ(di2.adi.Count(), 2u);
    EXPECT_EQ(di2.adi.Items(0).nAdicao, 2);
    EXPECT_EQ(di2.adi.Items(1).nSeqAdi, 2);

    ASSERT_EQ(p.detExport.Count(), 2u);
    // exportInd has no object of its own in the model: its nRE, chNFe and qExport sit in the same
    // item as the nDraw of detExport.
    EXPECT_EQ(p.detExport.Items(0).nDraw, u"20190001");
    EXPECT_EQ(p.detExport.Items(0).nRE, u"RE1");
    EXPECT_EQ(p.detExport.Items(0).chNFe, u"3519");
    EXPECT_EQ(p.detExport.Items(0).qExport, C(35000));
    EXPECT_EQ(p.detExport.Items(1).nDraw, u"20190002");
    // Without an exportInd the second item must stay blank and not take RE1 from the first.
    EXPECT_EQ(p.detExport.Items(1).nRE, u"");
    EXPECT_EQ(p.detExport.Items(1).qExport, C(0));

    ASSERT_EQ(p.rastro.Count(), 1u);
    EXPECT_EQ(p.rastro.Items(0).nLote, u"L1");
    // The point is a decimal mark, not a thousands separator: 1.234 gives 12340.
    EXPECT_EQ(p.rastro.Items(0).qLote, C(12340));
    EXPECT_DOUBLE_EQ(p.rastro.Items(0).dFab, EncodeDate(2019, 1, 2));
    EXPECT_DOUBLE_EQ(p.rastro.Items(0).dVal, EncodeDate(2020, 1, 2));
    EXPECT_EQ(p.rastro.Items(0).cAgreg, u"AG");
}

// Month 13 makes dFab invalid. The item was already in the list with its cProd when the error
// came, so both remain, while the total after it is not read and its amount stays 0.
TEST(LerProd, MalformedDateStopsTheDocumentKeepingTheItem)
{
    TNFe nfe;
    // It is enough here that some message comes back; its wording is checked for other dates in
    // the tests of the billing and total groups.
    EXPECT_NE(Ler(nfe, Documento(u"4.00", u"<det nItem=\"1\"><prod><cProd>A</cProd><rastro><dFab>2019-13-02</dFab>"
                                          u"</rastro></prod></det><total><ICMSTot><vNF>1</vNF></ICMSTot></total>")),
              "");
    ASSERT_EQ(nfe.Det.Count(), 1u);
    EXPECT_EQ(nfe.Det.Items(0).Prod.cProd, u"A");
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, C(0));
}

TEST(LerVeicProd, VehicleWithItsCodesAndFuelDescription)
{
    TNFe nfe;
    // The group mixes texts, table codes and integers. Codes such as cCorDENATRAN 02 must keep
    // their leading zero, while years, tpVeic and lota are numbers.
    LerProd(nfe, u"<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor>01</cCor><xCor>BRANCO</xCor>"
                 u"<pot>100</pot><cilin>1600</cilin><pesoL>1000</pesoL><pesoB>1100</pesoB><nSerie>S1</nSerie>"
                 u"<tpComb>16</tpComb><nMotor>M1</nMotor><CMT>1500</CMT><dist>2500</dist><anoMod>2018</anoMod>"
                 u"<anoFab>2017</anoFab><tpPint>M</tpPint><tpVeic>6</tpVeic><espVeic>1</espVeic><VIN>N</VIN>"
                 u"<condVeic>1</condVeic><cMod>123456</cMod><cCorDENATRAN>02</cCorDENATRAN><lota>5</lota>"
                 u"<tpRest>0</tpRest></veicProd>");
    const TveicProd& v = Prod(nfe).veicProd;
    EXPECT_EQ(v.tpOP, toVendaConcessionaria);
    EXPECT_EQ(v.chassi, u"9BWZZZ377VT004251");
    EXPECT_EQ(v.Cilin, u"1600");
    // The code is stored as it came, and the description is derived from it as code, hyphen and
    // name, here 16 - ALCOOL/GASOLINA.
    EXPECT_EQ(v.tpComb, u"16");
    EXPECT_EQ(v.CombDescricao, u"16 - ALCOOL/GASOLINA");
    EXPECT_EQ(v.anoMod, 2018);
    EXPECT_EQ(v.anoFab, 2017);
    EXPECT_EQ(v.tpVeic, 6);
    EXPECT_EQ(v.condVeic, cvAcabado);
    EXPECT_EQ(v.cCorDENATRAN, u"02");
    EXPECT_EQ(v.lota, 5);
}

// An unknown or missing tpOp gives toVendaConcessionaria, and a missing condVeic gives cvAcabado.
// The fuel table is more forgiving than the payment ones: 1 is found as 01.
TEST(LerVeicProd, CodesAndFuelDescriptionTable)
{
    struct Caso {
        Texto veic;
        TpcnTipoOperacao tpOP;
        TpcnCondicaoVeiculo condVeic;
        // A fuel code outside the table is repeated as it is, so 99 and GNV come back without a
        // name.
        Texto combDescricao;
    } casos[] = {
        {u"<tpOp>0</tpOp><condVeic>3</condVeic><tpComb>07</tpComb>", toOutros, cvSemiAcabado,
         u"07 - ELETRICO/FONTE EXTERNA"},
        {u"<tpOp>2</tpOp><condVeic>2</condVeic><tpComb>99</tpComb>", toFaturamentoDireto, cvInacabado, u"99"},
        {u"<tpOp>9</tpOp><tpComb>GNV</tpComb>", toVendaConcessionaria, cvAcabado, u"GNV"},
        {u"<tpComb>1</tpComb>", toVendaConcessionaria, cvAcabado, u"01 - ALCOOL"},
        {u"<tpComb>18</tpComb>", toVendaConcessionaria, cvAcabado, u"18 - GASOLINA/ELETRICO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(ParaUtf8(c.veic));
        TNFe nfe;
        LerProd(nfe, u"<veicProd>" + c.veic + u"</veicProd>");
        EXPECT_EQ(Prod(nfe).veicProd->tpOP, c.tpOP);
        EXPECT_EQ(Prod(nfe).veicProd->condVeic, c.condVeic);
        EXPECT_EQ(Prod(nfe).veicProd->CombDescricao, c.combDescricao);
    }
}

TEST(LerMedArma, RepeatedGroupsInDocumentOrder)
{
    TNFe nfe;
    // The second med and the second arma leave out most tags, so that a value carried over from
    // the first group, or a wrong default, would show.
    LerProd(nfe, u"<med><cProdANVISA>1234</cProdANVISA><nLote>A1</nLote><qLote>10.125</qLote><dFab>2019-01-01</dFab>"
                 u"<dVal>2021-01-01</dVal><vPMC>25.90</vPMC></med><med><nLote>A2</nLote><qLote>2</qLote></med>"
                 u"<arma><tpArma>1</tpArma><nSerie>X1</nSerie><nCano>C1</nCano><descr>Pistola</descr></arma>"
                 u"<arma><nSerie>X2</nSerie></arma>");
    const TProd& p = Prod(nfe);
    ASSERT_EQ(p.med.Count(), 2u);
    EXPECT_EQ(p.med.Items(0).cProdANVISA, u"1234");
    EXPECT_EQ(p.med.Items(0).nLote, u"A1");
    // All three decimals must survive: 10.125 gives 101250.
    EXPECT_EQ(p.med.Items(0).qLote, C(101250));
    EXPECT_DOUBLE_EQ(p.med.Items(0).dFab, EncodeDate(2019, 1, 1));
    EXPECT_DOUBLE_EQ(p.med.Items(0).dVal, EncodeDate(2021, 1, 1));
    EXPECT_EQ(p.med.Items(0).vPMC, C(259000));
    EXPECT_EQ(p.med.Items(1).nLote, u"A2");
    EXPECT_EQ(p.med.Items(1).qLote, C(20000));
    ASSERT_EQ(p.arma.Count(), 2u);
    EXPECT_EQ(p.arma.Items(0).tpArma, taUsoRestrito);
    EXPECT_EQ(p.arma.Items(0).nCano, u"C1");
    EXPECT_EQ(p.arma.Items(0).descr, u"Pistola");
    // A missing tpArma gives taUsoPermitido, which differs from the code 1 of the first weapon.
    EXPECT_EQ(p.arma.Items(1).tpArma, taUsoPermitido);
    EXPECT_EQ(p.arma.Items(1).nSerie, u"X2");
}

TEST(LerComb, FuelWithItsSubGroups)
{
    TNFe nfe;
    // The fuel group holds four nested groups but no ICMSCons, which leaves room to check how its
    // state is filled in. pMixGN and pGLP use all four decimals that an amount can hold.
    LerProd(nfe, u"<comb><cProdANP>210203001</cProdANP><pMixGN>12.3456</pMixGN><descANP>GLP</descANP>"
                 u"<pGLP>50.1234</pGLP><pGNn>20</pGNn><pGNi>30</pGNi><vPart>1.50</vPart><CODIF>C&amp;amp;1</CODIF>"
                 u"<qTemp>100.5</qTemp><UFCons>SP</UFCons>"
                 u"<CIDE><qBCProd>10.5</qBCProd><vAliqProd>0.1</vAliqProd><vCIDE>1.05</vCIDE></CIDE>"
                 u"<encerrante><nBico>3</nBico><nBomba>1</nBomba><nTanque>2</nTanque><vEncIni>1000.123</vEncIni>"
                 u"<vEncFin>1050.456</vEncFin></encerrante>"
                 u"<ICMSComb><vBCICMS>100</vBCICMS><vICMS>18</vICMS><vBCICMSST>50</vBCICMSST><vICMSST>9</vICMSST>"
                 u"</ICMSComb><ICMSInter><vBCICMSSTDest>40</vBCICMSSTDest><vICMSSTDest>4.8</vICMSSTDest></ICMSInter>"
                 u"</comb>");
    const TComb& c = Prod(nfe).comb;
    EXPECT_EQ(c.cProdANP, 210203001);
    // 12.3456 gives 123456: the fourth decimal is the last one that fits, so nothing is rounded.
    EXPECT_EQ(c.pMixGN, C(123456));
    EXPECT_EQ(c.descANP, u"GLP");
    EXPECT_EQ(c.pGLP, C(501234));
    EXPECT_EQ(c.pGNn, C(200000));
    EXPECT_EQ(c.pGNi, C(300000));
    EXPECT_EQ(c.vPart, C(15000));
    EXPECT_EQ(c.CODIF, u"C&amp;1"); // references replaced once, not decoded as a text
    EXPECT_EQ(c.qTemp, C(1005000));
    EXPECT_EQ(c.UFcons, u"SP");
    EXPECT_EQ(c.CIDE.qBCProd, C(105000));
    // An alcohol or fuel rate as small as 0.1 is still exact here, as 1000 ten-thousandths.
    EXPECT_EQ(c.CIDE.vAliqProd, C(1000));
    EXPECT_EQ(c.CIDE.vCIDE, C(10500));
    // The nozzle, pump and tank numbers are integers, while the meter readings beside them are
    // amounts: 1000.123 becomes 10001230.
    EXPECT_EQ(c.encerrante.nBico, 3);
    EXPECT_EQ(c.encerrante.nBomba, 1);
    EXPECT_EQ(c.encerrante.nTanque, 2);
    EXPECT_EQ(c.encerrante.vEncIni, C(10001230));
    EXPECT_EQ(c.encerrante.vEncFin, C(10504560));
    // The ICMSComb group of the text is held in the member ICMS.
    EXPECT_EQ(c.ICMS.vBCICMS, C(1000000));
    EXPECT_EQ(c.ICMS.vICMSST, C(90000));
    EXPECT_EQ(c.ICMSInter.vICMSSTDest, C(48000));
    // No ICMSCons group: its state is the fuel group's.
    EXPECT_EQ(c.ICMSCons.UFcons, u"SP");
    // Only the state is copied from the fuel group; the amount of the absent ICMSCons stays 0.
    EXPECT_EQ(c.ICMSCons.vICMSSTCons, C(0));
}

// The state of ICMSCons is copied from the fuel group when ICMSCons is absent. Once that group is
// present its own UFCons counts, even when missing: with SP outside and no UFCons inside, the
// result is empty and not SP.
TEST(LerComb, ConsumptionStateRules)
{
    struct Caso {
        // The comb text, then the state expected in the fuel group itself and the one expected in
        // its ICMSCons.
        Texto comb, ufComb, ufCons;
    } casos[] = {
        {u"<UFCons>SP</UFCons><ICMSCons><vICMSSTCons>1</vICMSSTCons><UFCons>RJ</UFCons></ICMSCons>", u"SP", u"RJ"},
        // The fuel group's first UFCons is the one inside ICMSCons.
        {u"<ICMSCons><UFCons>MG</UFCons></ICMSCons>", u"MG", u"MG"},
        // ICMSCons without UFCons replaces the fuel group's with nothing.
        {u"<UFCons>SP</UFCons><ICMSCons><vICMSSTCons>1</vICMSSTCons></ICMSCons>", u"SP", u""},
        {u"<cProdANP>1</cProdANP>", u"", u""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(ParaUtf8(c.comb));
        TNFe nfe;
        LerProd(nfe, u"<comb>" + c.comb + u"</comb>");
        // The fuel group's UFCons is looked up in its whole text, nested groups included, so the
        // first one wins: SP before an inner RJ, but MG when the inner one stands alone.
        EXPECT_EQ(Prod(nfe).comb->UFcons, c.ufComb);
        EXPECT_EQ(Prod(nfe).comb->ICMSCons.UFcons, c.ufCons);
    }
}
