/*
 * Ties each enumeration to the rows that CodigoPara and ParaCodigo search, while TALLORA_ENUM also
 * records the member names for NomeMembro. Ordinals follow declaration order and need not equal
 * the codes, so conversions must go through the tables and not through casts. Reordering members
 * changes their stored values and reordering rows changes the fallback, each independently of the
 * other.
 */
#pragma once
// The coded values of the invoice layout and of the document settings, each with its
// table of text forms. Row order matters: the first row answers a code that matches
// no row, and the last matching row wins.
#include "util/Conversao.h"

namespace tallora {

// The empty text has its own row, so an absent value gives ipNenhum with ok true, while an unknown
// "7" gives ipVista with ok false.
TALLORA_ENUM(TpcnIndicadorPagamento, ipVista, ipPrazo, ipOutras, ipNenhum);
template <> struct Codigos<TpcnIndicadorPagamento> {
    static constexpr LinhaCodigo<TpcnIndicadorPagamento> tabela[] = {
        {u"0", ipVista}, {u"1", ipPrazo}, {u"2", ipOutras}, {u"", ipNenhum}};
};

TALLORA_ENUM(TpcnTipoNFe, tnEntrada, tnSaida);
template <> struct Codigos<TpcnTipoNFe> {
    static constexpr LinhaCodigo<TpcnTipoNFe> tabela[] = {{u"0", tnEntrada}, {u"1", tnSaida}};
};

// Codes start at 1 and ordinals at 0: doInterna is stored as 0 and written "1".
TALLORA_ENUM(TpcnDestinoOperacao, doInterna, doInterestadual, doExterior);
template <> struct Codigos<TpcnDestinoOperacao> {
    static constexpr LinhaCodigo<TpcnDestinoOperacao> tabela[] = {
        {u"1", doInterna}, {u"2", doInterestadual}, {u"3", doExterior}};
};

TALLORA_ENUM(TpcnTipoImpressao, tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica);
template <> struct Codigos<TpcnTipoImpressao> {
    static constexpr LinhaCodigo<TpcnTipoImpressao> tabela[] = {
        {u"0", tiSemGeracao}, {u"1", tiRetrato}, {u"2", tiPaisagem},
        {u"3", tiSimplificado}, {u"4", tiNFCe}, {u"5", tiMsgEletronica}};
};

// Each ordinal is one less than its code, so teOffLine is stored as 8 and written "9".
TALLORA_ENUM(TpcnTipoEmissao, teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP,
             teOffLine);
template <> struct Codigos<TpcnTipoEmissao> {
    static constexpr LinhaCodigo<TpcnTipoEmissao> tabela[] = {
        {u"1", teNormal}, {u"2", teContingencia}, {u"3", teSCAN}, {u"4", teDPEC}, {u"5", teFSDA},
        {u"6", teSVCAN},  {u"7", teSVCRS},        {u"8", teSVCSP}, {u"9", teOffLine}};
};

// An empty or unknown code gives taProducao, and only ok tells it from a real "1".
TALLORA_ENUM(TpcnTipoAmbiente, taProducao, taHomologacao);
template <> struct Codigos<TpcnTipoAmbiente> {
    static constexpr LinhaCodigo<TpcnTipoAmbiente> tabela[] = {{u"1", taProducao}, {u"2", taHomologacao}};
};

TALLORA_ENUM(TpcnFinalidadeNFe, fnNormal, fnComplementar, fnAjuste, fnDevolucao);
template <> struct Codigos<TpcnFinalidadeNFe> {
    static constexpr LinhaCodigo<TpcnFinalidadeNFe> tabela[] = {
        {u"1", fnNormal}, {u"2", fnComplementar}, {u"3", fnAjuste}, {u"4", fnDevolucao}};
};

TALLORA_ENUM(TpcnConsumidorFinal, cfNao, cfConsumidorFinal);
template <> struct Codigos<TpcnConsumidorFinal> {
    static constexpr LinhaCodigo<TpcnConsumidorFinal> tabela[] = {{u"0", cfNao}, {u"1", cfConsumidorFinal}};
};

// The codes jump from 5 to 9: pcOutros has ordinal 6 but is written "9", and a "6" matches no row
// and gives pcNao.
TALLORA_ENUM(TpcnPresencaComprador, pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio,
             pcPresencialForaEstabelecimento, pcOutros);
template <> struct Codigos<TpcnPresencaComprador> {
    static constexpr LinhaCodigo<TpcnPresencaComprador> tabela[] = {
        {u"0", pcNao},   {u"1", pcPresencial}, {u"2", pcInternet},
        {u"3", pcTeleatendimento}, {u"4", pcEntregaDomicilio},
        {u"5", pcPresencialForaEstabelecimento}, {u"9", pcOutros}};
};

TALLORA_ENUM(TpcnProcessoEmissao, peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte,
             peContribuinteAplicativoFisco);
template <> struct Codigos<TpcnProcessoEmissao> {
    static constexpr LinhaCodigo<TpcnProcessoEmissao> tabela[] = {
        {u"0", peAplicativoContribuinte}, {u"1", peAvulsaFisco},
        {u"2", peAvulsaContribuinte}, {u"3", peContribuinteAplicativoFisco}};
};

// Matching ignores ASCII case, so "2b" finds ECFModRef2B. Empty and unknown texts both give
// ECFModRefVazio, but ok is true only for the empty one.
TALLORA_ENUM(TpcnECFModRef, ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D);
template <> struct Codigos<TpcnECFModRef> {
    static constexpr LinhaCodigo<TpcnECFModRef> tabela[] = {
        {u"", ECFModRefVazio}, {u"2B", ECFModRef2B}, {u"2C", ECFModRef2C}, {u"2D", ECFModRef2D}};
};

// crtRegimeNormal has two rows on purpose of the search order: the first makes it the answer for
// empty and unknown codes, and the last makes ParaCodigo write "3" and not empty text. Swapping
// them would break both.
TALLORA_ENUM(TpcnCRT, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal);
template <> struct Codigos<TpcnCRT> {
    static constexpr LinhaCodigo<TpcnCRT> tabela[] = {
        {u"", crtRegimeNormal}, {u"1", crtSimplesNacional}, {u"2", crtSimplesExcessoReceita},
        {u"3", crtRegimeNormal}};
};

// The last code is 9 while its ordinal is 2; an unknown code gives inContribuinte.
TALLORA_ENUM(TpcnindIEDest, inContribuinte, inIsento, inNaoContribuinte);
template <> struct Codigos<TpcnindIEDest> {
    static constexpr LinhaCodigo<TpcnindIEDest> tabela[] = {
        {u"1", inContribuinte}, {u"2", inIsento}, {u"9", inNaoContribuinte}};
};

TALLORA_ENUM(TpcnModeloDF, moNFe, moNFCe);
template <> struct Codigos<TpcnModeloDF> {
    static constexpr LinhaCodigo<TpcnModeloDF> tabela[] = {{u"55", moNFe}, {u"65", moNFCe}};
};

// Texts are compared whole and not as numbers: "3.1" does not match "3.10" and falls back to ve200
// with ok false.
TALLORA_ENUM(TpcnVersaoDF, ve200, ve300, ve310, ve400);
template <> struct Codigos<TpcnVersaoDF> {
    static constexpr LinhaCodigo<TpcnVersaoDF> tabela[] = {
        {u"2.00", ve200}, {u"3.00", ve300}, {u"3.10", ve310}, {u"4.00", ve400}};
};
// The layout version as a number: 2.0, 3.0, 3.1 or 4.0.
double VersaoDFParaNumero(TpcnVersaoDF versao);

// RTISSNenhum is declared last, ordinal 6, but its row comes first, so an unknown code gives it
// and not RTISSMicroempresaMunicipal, whose ordinal is 0.
TALLORA_ENUM(TpcnRegTribISSQN, RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais,
             RTISSCooperativa, RTISSMEI, RTISSMEEPP, RTISSNenhum);
template <> struct Codigos<TpcnRegTribISSQN> {
    static constexpr LinhaCodigo<TpcnRegTribISSQN> tabela[] = {
        {u"0", RTISSNenhum}, {u"1", RTISSMicroempresaMunicipal}, {u"2", RTISSEstimativa},
        {u"3", RTISSSociedadeProfissionais}, {u"4", RTISSCooperativa}, {u"5", RTISSMEI},
        {u"6", RTISSMEEPP}};
};

// Only the names are recorded here: NomeMembro works on it, but CodigoPara and ParaCodigo need a
// Codigos specialisation to compile.
TALLORA_ENUM(TpcnVersaoQrCode, veqr000, veqr100, veqr200);

} // namespace tallora
