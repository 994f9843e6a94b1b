/*
 * Lists the codes that item elements may carry and ties each to an enumeration member. Each list
 * is a macro that applies X to its rows, and TALLORA_ENUMERACAO takes the enumeration's name and
 * the member given for a code that matches no row. A declaration made with Enum() in
 * model/Campos.h then turns the element's text into a member through CodigoPara and prints the
 * member's name through NomeMembro. Row order sets the ordinals, so moving or inserting a row
 * renumbers the members after it even when no code changes. The closing list must name each
 * enumeration for code that walks them all.
 */
#pragma once
// The coded values of the items (products, product specifics and item taxes), declared
// as those of model/ConversaoNFe.h are.
#include "util/Conversao.h"

namespace tallora {

// ---- Product ---------------------------------------------------------------------

// Read as a number, so "1.0" counts as "1".
#define TALLORA_CODIGOS_TpcnIndicadorTotal(X) X(itSomaTotalNFe, u"1") X(itNaoSomaTotalNFe, u"0")
// The fallback is the second member, not the first: an unlisted code such as "2" reads as not
// added to the total, while ordinal 0 is itSomaTotalNFe.
TALLORA_ENUMERACAO(TpcnIndicadorTotal, itNaoSomaTotalNFe);

// The empty text has a row of its own, so it reads as ieNenhum, whereas an unlisted letter falls
// back to ieRelevante.
#define TALLORA_CODIGOS_TpcnIndEscala(X) X(ieRelevante, u"S") X(ieNaoRelevante, u"N") X(ieNenhum, u"")
TALLORA_ENUMERACAO(TpcnIndEscala, ieRelevante);

#define TALLORA_CODIGOS_TpcnTipoViaTransp(X)                                                         \
    X(tvMaritima, u"1") X(tvFluvial, u"2") X(tvLacustre, u"3") X(tvAerea, u"4") X(tvPostal, u"5")    \
    X(tvFerroviaria, u"6") X(tvRodoviaria, u"7") X(tvConduto, u"8") X(tvMeiosProprios, u"9")         \
    X(tvEntradaSaidaFicta, u"10") X(tvCourier, u"11") X(tvHandcarry, u"12")
// There is no row for the empty text, so an empty or unlisted code, such as "13", gives
// tvMaritima, just as "1" does.
TALLORA_ENUMERACAO(TpcnTipoViaTransp, tvMaritima);

#define TALLORA_CODIGOS_TpcnTipoIntermedio(X) X(tiContaPropria, u"1") X(tiContaOrdem, u"2") X(tiEncomenda, u"3")
TALLORA_ENUMERACAO(TpcnTipoIntermedio, tiContaPropria);

// ---- Product specifics -------------------------------------------------------------

#define TALLORA_CODIGOS_TpcnTipoOperacao(X) \
    X(toVendaConcessionaria, u"1") X(toFaturamentoDireto, u"2") X(toVendaDireta, u"3") X(toOutros, u"0")
// Code and ordinal differ here: "0" is toOutros, the last member, while ordinal 0 is
// toVendaConcessionaria, whose code is "1". Convert through the list, never by casting the number.
TALLORA_ENUMERACAO(TpcnTipoOperacao, toVendaConcessionaria);

#define TALLORA_CODIGOS_TpcnCondicaoVeiculo(X) X(cvAcabado, u"1") X(cvInacabado, u"2") X(cvSemiAcabado, u"3")
// An empty or unlisted code cannot be told from "1" after reading, since both give cvAcabado.
TALLORA_ENUMERACAO(TpcnCondicaoVeiculo, cvAcabado);

#define TALLORA_CODIGOS_TpcnTipoArma(X) X(taUsoPermitido, u"0") X(taUsoRestrito, u"1")
TALLORA_ENUMERACAO(TpcnTipoArma, taUsoPermitido);

// ---- ICMS ----------------------------------------------------------------------------

// cst45 and cstVazio have no code: no CST text reads as them. The shared codes 10, 90,
// 41 and 60 of the partition and repass sub-groups are told apart by the sub-group's
// name after reading (see TImposto).
#define TALLORA_CODIGOS_TpcnCSTIcms(X)                                                               \
    X(cst00, u"00") X(cst10, u"10") X(cst20, u"20") X(cst30, u"30") X(cst40, u"40") X(cst41, u"41")  \
    X(cst45) X(cst50, u"50") X(cst51, u"51") X(cst60, u"60") X(cst70, u"70") X(cst80, u"80")         \
    X(cst81, u"81") X(cst90, u"90") X(cstPart10, u"10part") X(cstPart90, u"90part")                  \
    X(cstRep41, u"41rep") X(cstVazio) X(cstICMSOutraUF, u"91") X(cstICMSSN, u"SN") X(cstRep60, u"60rep")
// A text such as "99", or an empty one, gives cst00, the same member as a real "00". An element
// holding "10" reads as cst10; cstPart10 answers only to the text "10part", so the plain code
// never selects it.
TALLORA_ENUMERACAO(TpcnCSTIcms, cst00);

#define TALLORA_CODIGOS_TpcnCSOSNIcms(X)                                                             \
    X(csosnVazio, u"") X(csosn101, u"101") X(csosn102, u"102") X(csosn103, u"103") X(csosn201, u"201") \
    X(csosn202, u"202") X(csosn203, u"203") X(csosn300, u"300") X(csosn400, u"400") X(csosn500, u"500") \
    X(csosn900, u"900")
// The fallback and the empty row are the same member, so csosnVazio covers both an empty code and
// an unlisted one such as "104".
TALLORA_ENUMERACAO(TpcnCSOSNIcms, csosnVazio);

#define TALLORA_CODIGOS_TpcnOrigemMercadoria(X)                                                      \
    X(oeNacional, u"0") X(oeEstrangeiraImportacaoDireta, u"1") X(oeEstrangeiraAdquiridaBrasil, u"2") \
    X(oeNacionalConteudoImportacaoSuperior40, u"3") X(oeNacionalProcessosBasicos, u"4")              \
    X(oeNacionalConteudoImportacaoInferiorIgual40, u"5") X(oeEstrangeiraImportacaoDiretaSemSimilar, u"6") \
    X(oeEstrangeiraAdquiridaBrasilSemSimilar, u"7") X(oeNacionalConteudoImportacaoSuperior70, u"8")
// Codes "0" to "8" stand in ordinal order, so code and ordinal agree as long as new rows go at the
// end in sequence.
TALLORA_ENUMERACAO(TpcnOrigemMercadoria, oeNacional);

#define TALLORA_CODIGOS_TpcnDeterminacaoBaseIcms(X) \
    X(dbiMargemValorAgregado, u"0") X(dbiPauta, u"1") X(dbiPrecoTabelado, u"2") X(dbiValorOperacao, u"3")
TALLORA_ENUMERACAO(TpcnDeterminacaoBaseIcms, dbiMargemValorAgregado);

#define TALLORA_CODIGOS_TpcnDeterminacaoBaseIcmsST(X)                                                \
    X(dbisPrecoTabelado, u"0") X(dbisListaNegativa, u"1") X(dbisListaPositiva, u"2")                 \
    X(dbisListaNeutra, u"3") X(dbisMargemValorAgregado, u"4") X(dbisPauta, u"5")
// These codes are not those of TpcnDeterminacaoBaseIcms: "0" is the added-value margin there but
// the listed price here, where the margin is "4". A code must be read with the enumeration of its
// own element.
TALLORA_ENUMERACAO(TpcnDeterminacaoBaseIcmsST, dbisPrecoTabelado);

#define TALLORA_CODIGOS_TpcnMotivoDesoneracaoICMS(X)                                                 \
    X(mdiTaxi, u"1") X(mdiDeficienteFisico, u"2") X(mdiProdutorAgropecuario, u"3")                   \
    X(mdiFrotistaLocadora, u"4") X(mdiDiplomaticoConsular, u"5") X(mdiAmazoniaLivreComercio, u"6")   \
    X(mdiSuframa, u"7") X(mdiVendaOrgaosPublicos, u"8") X(mdiOutros, u"9")                          \
    X(mdiDeficienteCondutor, u"10") X(mdiDeficienteNaoCondutor, u"11") X(mdiOrgaoFomento, u"12")     \
    X(mdiOlimpiadaRio2016, u"16") X(mdiSolicitadoFisco, u"90")
// The codes have gaps: "12" is ordinal 11, "16" is ordinal 12 and "90" is ordinal 13. A code
// inside a gap, such as "13", gives mdiTaxi.
TALLORA_ENUMERACAO(TpcnMotivoDesoneracaoICMS, mdiTaxi);

// ---- Other item taxes -------------------------------------------------------------------

#define TALLORA_CODIGOS_TpcnCstIpi(X)                                                                \
    X(ipi00, u"00") X(ipi49, u"49") X(ipi50, u"50") X(ipi99, u"99") X(ipi01, u"01") X(ipi02, u"02")  \
    X(ipi03, u"03") X(ipi04, u"04") X(ipi05, u"05") X(ipi51, u"51") X(ipi52, u"52") X(ipi53, u"53")  \
    X(ipi54, u"54") X(ipi55, u"55")
// The rows are not sorted by code: "99" is ordinal 3 and "01" is ordinal 4. Sorting them would
// change the ordinals.
TALLORA_ENUMERACAO(TpcnCstIpi, ipi00);

// PIS and COFINS share their codes: 01 to 09, 49 to 56, 60 to 67, 70 to 75, 98 and 99.
#define TALLORA_CST_PIS_COFINS_(X, p)                                                                \
    X(p##01, u"01") X(p##02, u"02") X(p##03, u"03") X(p##04, u"04") X(p##05, u"05") X(p##06, u"06")  \
    X(p##07, u"07") X(p##08, u"08") X(p##09, u"09") X(p##49, u"49") X(p##50, u"50") X(p##51, u"51")  \
    X(p##52, u"52") X(p##53, u"53") X(p##54, u"54") X(p##55, u"55") X(p##56, u"56") X(p##60, u"60")  \
    X(p##61, u"61") X(p##62, u"62") X(p##63, u"63") X(p##64, u"64") X(p##65, u"65") X(p##66, u"66")  \
    X(p##67, u"67") X(p##70, u"70") X(p##71, u"71") X(p##72, u"72") X(p##73, u"73") X(p##74, u"74")  \
    X(p##75, u"75") X(p##98, u"98") X(p##99, u"99")
// The prefix is pasted onto each number, so the row for "01" becomes pis01 here and cof01 below. A
// row added to the shared list therefore enters both enumerations.
#define TALLORA_CODIGOS_TpcnCstPis(X) TALLORA_CST_PIS_COFINS_(X, pis)
TALLORA_ENUMERACAO(TpcnCstPis, pis01);
#define TALLORA_CODIGOS_TpcnCstCofins(X) TALLORA_CST_PIS_COFINS_(X, cof)
TALLORA_ENUMERACAO(TpcnCstCofins, cof01);

#define TALLORA_CODIGOS_TpcnISSQNcSitTrib(X)                                                         \
    X(ISSQNcSitTribVazio, u"") X(ISSQNcSitTribNORMAL, u"N") X(ISSQNcSitTribRETIDA, u"R")             \
    X(ISSQNcSitTribSUBSTITUTA, u"S") X(ISSQNcSitTribISENTA, u"I")
// Empty and unlisted codes both give ISSQNcSitTribVazio.
TALLORA_ENUMERACAO(TpcnISSQNcSitTrib, ISSQNcSitTribVazio);

#define TALLORA_CODIGOS_TpcnindISS(X)                                                                \
    X(iiExigivel, u"1") X(iiNaoIncidencia, u"2") X(iiIsencao, u"3") X(iiExportacao, u"4")            \
    X(iiImunidade, u"5") X(iiExigSuspDecisaoJudicial, u"6") X(iiExigSuspProcessoAdm, u"7")
TALLORA_ENUMERACAO(TpcnindISS, iiExigivel);

#define TALLORA_CODIGOS_TpcnindIncentivo(X) X(iiSim, u"1") X(iiNao, u"2")
// The negative answer is "2", not "0": a "0" matches no row and so gives iiSim, as an empty text
// does.
TALLORA_ENUMERACAO(TpcnindIncentivo, iiSim);

// No codes: the reader never sets it.
#define TALLORA_CODIGOS_TpcnindISSRet(X) X(iirSim) X(iirNao)
TALLORA_ENUMERACAO(TpcnindISSRet, iirSim);

// ---- The consumption-tax reform (layout 4.00) -------------------------------------------
// Each starts at a member without a code, which an absent element and a code matching no
// row also give.

// The class of goods for the presumed IBS credit of the Manaus free-trade zone: 0 none,
// 1 final consumer goods, 2 capital goods, 3 intermediate goods, 4 computing goods.
#define TALLORA_CODIGOS_TpcnTipoCredPresIBSZFM(X)                                                   \
    X(zfmNenhum, u"") X(zfmSemCredPres, u"0") X(zfmBensConsumoFinal, u"1") X(zfmBensCapital, u"2")   \
    X(zfmBensIntermediarios, u"3") X(zfmBensInformatica, u"4")
// Here "0" is a stated answer, zfmSemCredPres, and differs from zfmNenhum. The leading empty row
// also shifts the ordinals by one, so "3" is ordinal 4.
TALLORA_ENUMERACAO(TpcnTipoCredPresIBSZFM, zfmNenhum);

// A used movable good (prod) and a donation (IBSCBS): the layout writes only "1".
#define TALLORA_CODIGOS_TpcnIndBemMovelUsado(X) X(bmuNao, u"") X(bmuSim, u"1")
// A "0" has no row and gives bmuNao through the fallback.
TALLORA_ENUMERACAO(TpcnIndBemMovelUsado, bmuNao);

#define TALLORA_CODIGOS_TpcnIndDoacao(X) X(idoNao, u"") X(idoSim, u"1")
TALLORA_ENUMERACAO(TpcnIndDoacao, idoNao);

// Every enumeration of this header (see TALLORA_ENUMERACOES).
#define TALLORA_ENUMERACOES_ITENS(X)                                                                 \
    X(TpcnIndicadorTotal) X(TpcnIndEscala) X(TpcnTipoViaTransp) X(TpcnTipoIntermedio)                \
    X(TpcnTipoOperacao) X(TpcnCondicaoVeiculo) X(TpcnTipoArma) X(TpcnCSTIcms) X(TpcnCSOSNIcms)        \
    X(TpcnOrigemMercadoria) X(TpcnDeterminacaoBaseIcms) X(TpcnDeterminacaoBaseIcmsST)                \
    X(TpcnMotivoDesoneracaoICMS) X(TpcnCstIpi) X(TpcnCstPis) X(TpcnCstCofins) X(TpcnISSQNcSitTrib)    \
    X(TpcnindISS) X(TpcnindIncentivo) X(TpcnindISSRet) X(TpcnTipoCredPresIBSZFM) X(TpcnIndBemMovelUsado) \
    X(TpcnIndDoacao)

} // namespace tallora
