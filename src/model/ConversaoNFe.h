#pragma once
// The coded values of the invoice layout and of the document settings. Each is one list:
// its members in ordinal order with the codes that stand for each, and the member that
// a code matching no row gives. When a member has two codes, the last one is the code
// it is written with.
#include "util/Conversao.h"

namespace tallora {

#define TALLORA_CODIGOS_TpcnIndicadorPagamento(X) \
    X(ipVista, u"0") X(ipPrazo, u"1") X(ipOutras, u"2") X(ipNenhum, u"")
TALLORA_ENUMERACAO(TpcnIndicadorPagamento, ipVista);

#define TALLORA_CODIGOS_TpcnTipoNFe(X) X(tnEntrada, u"0") X(tnSaida, u"1")
TALLORA_ENUMERACAO(TpcnTipoNFe, tnEntrada);

#define TALLORA_CODIGOS_TpcnDestinoOperacao(X) X(doInterna, u"1") X(doInterestadual, u"2") X(doExterior, u"3")
TALLORA_ENUMERACAO(TpcnDestinoOperacao, doInterna);

#define TALLORA_CODIGOS_TpcnTipoImpressao(X)                                                     \
    X(tiSemGeracao, u"0") X(tiRetrato, u"1") X(tiPaisagem, u"2") X(tiSimplificado, u"3") X(tiNFCe, u"4") \
    X(tiMsgEletronica, u"5")
TALLORA_ENUMERACAO(TpcnTipoImpressao, tiSemGeracao);

#define TALLORA_CODIGOS_TpcnTipoEmissao(X)                                                              \
    X(teNormal, u"1") X(teContingencia, u"2") X(teSCAN, u"3") X(teDPEC, u"4") X(teFSDA, u"5") X(teSVCAN, u"6") \
    X(teSVCRS, u"7") X(teSVCSP, u"8") X(teOffLine, u"9")
TALLORA_ENUMERACAO(TpcnTipoEmissao, teNormal);

#define TALLORA_CODIGOS_TpcnTipoAmbiente(X) X(taProducao, u"1") X(taHomologacao, u"2")
TALLORA_ENUMERACAO(TpcnTipoAmbiente, taProducao);

// The credit and the debit note (5 and 6) are of layout 4.00 with the consumption-tax reform.
#define TALLORA_CODIGOS_TpcnFinalidadeNFe(X) \
    X(fnNormal, u"1") X(fnComplementar, u"2") X(fnAjuste, u"3") X(fnDevolucao, u"4") \
    X(fnNotaCredito, u"5") X(fnNotaDebito, u"6")
TALLORA_ENUMERACAO(TpcnFinalidadeNFe, fnNormal);

// ---- The consumption-tax reform (layout 4.00) ------------------------------------------
// Each starts at a member without a code, which an absent element and a code matching no
// row also give.

// The kind of a debit note (finNFe 6), as numbered by the layout: 01 transfer of credits
// to cooperatives, 02 credit annulled by exempt or immune exits, 03 debits of invoices not
// processed in the assessment, 04 fine and interest, 05 transfer of credit on succession;
// the layout lists 06 to 08 without naming them.
#define TALLORA_CODIGOS_TpcnTipoNFDebito(X)                                                        \
    X(ndbNenhum, u"") X(ndb01, u"01") X(ndb02, u"02") X(ndb03, u"03") X(ndb04, u"04") X(ndb05, u"05") \
    X(ndb06, u"06") X(ndb07, u"07") X(ndb08, u"08")
TALLORA_ENUMERACAO(TpcnTipoNFDebito, ndbNenhum);

// The kind of a credit note (finNFe 5), as numbered by the layout.
#define TALLORA_CODIGOS_TpcnTipoNFCredito(X) \
    X(ncrNenhum, u"") X(ncr01, u"01") X(ncr02, u"02") X(ncr03, u"03") X(ncr04, u"04") X(ncr05, u"05")
TALLORA_ENUMERACAO(TpcnTipoNFCredito, ncrNenhum);

// A government purchase (gCompraGov): the kind of government body, 1 to 4, and of operation,
// 1 or 2, as numbered by the layout.
#define TALLORA_CODIGOS_TpcnTipoEnteGov(X) X(egNenhum, u"") X(eg1, u"1") X(eg2, u"2") X(eg3, u"3") X(eg4, u"4")
TALLORA_ENUMERACAO(TpcnTipoEnteGov, egNenhum);

#define TALLORA_CODIGOS_TpcnTipoOperGov(X) X(ogNenhum, u"") X(og1, u"1") X(og2, u"2")
TALLORA_ENUMERACAO(TpcnTipoOperGov, ogNenhum);

#define TALLORA_CODIGOS_TpcnConsumidorFinal(X) X(cfNao, u"0") X(cfConsumidorFinal, u"1")
TALLORA_ENUMERACAO(TpcnConsumidorFinal, cfNao);

#define TALLORA_CODIGOS_TpcnPresencaComprador(X)                                                    \
    X(pcNao, u"0") X(pcPresencial, u"1") X(pcInternet, u"2") X(pcTeleatendimento, u"3")             \
    X(pcEntregaDomicilio, u"4") X(pcPresencialForaEstabelecimento, u"5") X(pcOutros, u"9")
TALLORA_ENUMERACAO(TpcnPresencaComprador, pcNao);

#define TALLORA_CODIGOS_TpcnProcessoEmissao(X)                                                      \
    X(peAplicativoContribuinte, u"0") X(peAvulsaFisco, u"1") X(peAvulsaContribuinte, u"2")          \
    X(peContribuinteAplicativoFisco, u"3")
TALLORA_ENUMERACAO(TpcnProcessoEmissao, peAplicativoContribuinte);

#define TALLORA_CODIGOS_TpcnECFModRef(X) \
    X(ECFModRefVazio, u"") X(ECFModRef2B, u"2B") X(ECFModRef2C, u"2C") X(ECFModRef2D, u"2D")
TALLORA_ENUMERACAO(TpcnECFModRef, ECFModRefVazio);

// An absent or unlisted regime is the normal one, written "3".
#define TALLORA_CODIGOS_TpcnCRT(X) \
    X(crtSimplesNacional, u"1") X(crtSimplesExcessoReceita, u"2") X(crtRegimeNormal, u"", u"3")
TALLORA_ENUMERACAO(TpcnCRT, crtRegimeNormal);

#define TALLORA_CODIGOS_TpcnindIEDest(X) X(inContribuinte, u"1") X(inIsento, u"2") X(inNaoContribuinte, u"9")
TALLORA_ENUMERACAO(TpcnindIEDest, inContribuinte);

#define TALLORA_CODIGOS_TpcnModeloDF(X) X(moNFe, u"55") X(moNFCe, u"65")
TALLORA_ENUMERACAO(TpcnModeloDF, moNFe);

#define TALLORA_CODIGOS_TpcnVersaoDF(X) X(ve200, u"2.00") X(ve300, u"3.00") X(ve310, u"3.10") X(ve400, u"4.00")
TALLORA_ENUMERACAO(TpcnVersaoDF, ve200);
// The layout version as a number: 2.0, 3.0, 3.1 or 4.0.
double VersaoDFParaNumero(TpcnVersaoDF versao);

#define TALLORA_CODIGOS_TpcnRegTribISSQN(X)                                                            \
    X(RTISSMicroempresaMunicipal, u"1") X(RTISSEstimativa, u"2") X(RTISSSociedadeProfissionais, u"3") \
    X(RTISSCooperativa, u"4") X(RTISSMEI, u"5") X(RTISSMEEPP, u"6") X(RTISSNenhum, u"0")
TALLORA_ENUMERACAO(TpcnRegTribISSQN, RTISSNenhum);

// No codes: a setting that is never read from a document.
#define TALLORA_CODIGOS_TpcnVersaoQrCode(X) X(veqr000) X(veqr100) X(veqr200)
TALLORA_ENUMERACAO(TpcnVersaoQrCode, veqr000);

} // namespace tallora

#include "model/ConversaoItens.h"
#include "model/ConversaoFechamento.h"

namespace tallora {

// Every enumeration, for what must know them all (the tests take each one's first member
// from here). An enumeration added above is added here too; those of the items and of
// the closing groups are listed in their own headers.
#define TALLORA_ENUMERACOES(X)                                                                      \
    TALLORA_ENUMERACOES_ITENS(X) TALLORA_ENUMERACOES_FECHAMENTO(X)                                   \
    X(TpcnIndicadorPagamento) X(TpcnTipoNFe) X(TpcnDestinoOperacao) X(TpcnTipoImpressao)            \
    X(TpcnTipoEmissao) X(TpcnTipoAmbiente) X(TpcnFinalidadeNFe) X(TpcnConsumidorFinal)              \
    X(TpcnPresencaComprador) X(TpcnProcessoEmissao) X(TpcnECFModRef) X(TpcnCRT) X(TpcnindIEDest)     \
    X(TpcnModeloDF) X(TpcnVersaoDF) X(TpcnRegTribISSQN) X(TpcnVersaoQrCode) X(TpcnTipoNFDebito)     \
    X(TpcnTipoNFCredito) X(TpcnTipoEnteGov) X(TpcnTipoOperGov)

} // namespace tallora
