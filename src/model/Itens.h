#pragma once
// The items of a document (`det`) with their products, product specifics and taxes.
// Every group declares its fields and children once (model/Declaracao.h); the item
// stage (LerItens) cuts each item out of the document and reads it by these rows.
#include "model/Colecao.h"
#include "model/ConversaoItens.h"
#include "model/ConversaoNFe.h"
#include "model/Declaracao.h"
#include "model/Regras.h"

#include <cstdint>

namespace tallora {

// ---- Product -----------------------------------------------------------------------

#define TALLORA_CAMPOS_TNVECollectionItem(X) X(NVE, Texto, tcStr)
class TNVECollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TNVECollectionItem)
};
using TNVECollection = TColecao<TNVECollectionItem>;

#define TALLORA_CAMPOS_TAdiCollectionItem(X)            \
    X(nAdicao, std::int32_t, tcInt)                      \
    X(nSeqAdi, std::int32_t, tcInt, .tag = u"nSeqAdic")  \
    X(cFabricante, Texto, tcStr)                         \
    X(vDescDI, Currency, tcDe2)                          \
    X(nDraw, Texto, tcStr)
class TAdiCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TAdiCollectionItem)
};
using TAdiCollection = TColecao<TAdiCollectionItem>;

// The two coded values are read as integers, so a leading zero makes no difference.
#define TALLORA_CAMPOS_TDICollectionItem(X)                    \
    X(nDi, Texto, tcStr, .tag = u"nDI")                         \
    X(dDi, TData, tcDat, .tag = u"dDI")                         \
    X(xLocDesemb, Texto, tcStr)                                 \
    X(UFDesemb, Texto, tcStr)                                   \
    X(dDesemb, TData, tcDat)                                    \
    X(tpViaTransp, TpcnTipoViaTransp, tcInt)                    \
    X(vAFRMM, Currency, tcDe2)                                  \
    X(tpIntermedio, TpcnTipoIntermedio, tcInt)                  \
    X(CNPJ, Texto, tcStr, .regra = OuCPF)                       \
    X(UFTerceiro, Texto, tcStr)                                 \
    X(cExportador, Texto, tcStr)                                \
    X(adi, TAdiCollection, Lista)
class TDICollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TDICollectionItem)
};
using TDICollection = TColecao<TDICollectionItem>;

#define TALLORA_CAMPOS_TdetExportCollectionItem(X)          \
    X(nDraw, Texto, tcStr)                                   \
    X(nRE, Texto, tcStr, .dentro = u"exportInd")             \
    X(chNFe, Texto, tcStr, .dentro = u"exportInd")           \
    X(qExport, Currency, tcDe4, .dentro = u"exportInd")
class TdetExportCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TdetExportCollectionItem)
};
using TdetExportCollection = TColecao<TdetExportCollectionItem>;

#define TALLORA_CAMPOS_TrastroCollectionItem(X)  \
    X(nLote, Texto, tcStr)                        \
    X(qLote, Currency, tcDe3)                     \
    X(dFab, TData, tcDat)                         \
    X(dVal, TData, tcDat)                         \
    X(cAgreg, Texto, tcStr)
class TrastroCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TrastroCollectionItem)
};
using TrastroCollection = TColecao<TrastroCollectionItem>;

// ---- Product specifics ---------------------------------------------------------------

// CombDescricao is derived from tpComb once the vehicle has been read (DescreverCombustivel).
#define TALLORA_CAMPOS_TveicProd(X)                                  \
    X(tpOP, TpcnTipoOperacao, tcStr, .tag = u"tpOp")                  \
    X(chassi, Texto, tcStr)                                           \
    X(cCor, Texto, tcStr)                                             \
    X(xCor, Texto, tcStr)                                             \
    X(pot, Texto, tcStr)                                              \
    X(Cilin, Texto, tcStr, .tag = u"cilin")                           \
    X(pesoL, Texto, tcStr)                                            \
    X(pesoB, Texto, tcStr)                                            \
    X(nSerie, Texto, tcStr)                                           \
    X(tpComb, Texto, tcStr)                                           \
    X(CombDescricao, Texto, tcStr, .versao = RegraVersao::Nunca)      \
    X(nMotor, Texto, tcStr)                                           \
    X(CMT, Texto, tcStr)                                              \
    X(dist, Texto, tcStr)                                             \
    X(anoMod, std::int32_t, tcInt)                                    \
    X(anoFab, std::int32_t, tcInt)                                    \
    X(tpPint, Texto, tcStr)                                           \
    X(tpVeic, std::int32_t, tcInt)                                    \
    X(espVeic, std::int32_t, tcInt)                                   \
    X(VIN, Texto, tcStr)                                              \
    X(condVeic, TpcnCondicaoVeiculo, tcStr)                           \
    X(cMod, Texto, tcStr)                                             \
    X(cCorDENATRAN, Texto, tcStr)                                     \
    X(lota, std::int32_t, tcInt)                                      \
    X(tpRest, std::int32_t, tcInt)
class TveicProd : public TObjetoModelo {
public:
    TALLORA_GRUPO(TveicProd)
};
// The fuel's description: 1 to 18 by their table, any other tpComb as written.
Texto DescricaoCombustivel(TextoView tpComb);
void DescreverCombustivel(ContextoLeitura& ctx, SobDemanda<TveicProd>& veic, bool presente);

#define TALLORA_CAMPOS_TmedCollectionItem(X)  \
    X(cProdANVISA, Texto, tcStr)               \
    X(nLote, Texto, tcStr)                     \
    X(qLote, Currency, tcDe3)                  \
    X(dFab, TData, tcDat)                      \
    X(dVal, TData, tcDat)                      \
    X(vPMC, Currency, tcDe2)
class TmedCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TmedCollectionItem)
};
using TmedCollection = TColecao<TmedCollectionItem>;

#define TALLORA_CAMPOS_TarmaCollectionItem(X) \
    X(tpArma, TpcnTipoArma, tcStr)             \
    X(nSerie, Texto, tcStr)                    \
    X(nCano, Texto, tcStr)                     \
    X(descr, Texto, tcStr)
class TarmaCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TarmaCollectionItem)
};
using TarmaCollection = TColecao<TarmaCollectionItem>;

#define TALLORA_CAMPOS_TCIDE(X) X(qBCProd, Currency, tcDe4) X(vAliqProd, Currency, tcDe4) X(vCIDE, Currency, tcDe2)
class TCIDE : public TObjetoModelo {
public:
    TALLORA_GRUPO(TCIDE)
};

#define TALLORA_CAMPOS_Tencerrante(X)                                                         \
    X(nBico, std::int32_t, tcInt) X(nBomba, std::int32_t, tcInt) X(nTanque, std::int32_t, tcInt) \
    X(vEncIni, Currency, tcDe3) X(vEncFin, Currency, tcDe3)
class Tencerrante : public TObjetoModelo {
public:
    TALLORA_GRUPO(Tencerrante)
};

#define TALLORA_CAMPOS_TICMSComb(X) \
    X(vBCICMS, Currency, tcDe2) X(vICMS, Currency, tcDe2) X(vBCICMSST, Currency, tcDe2) X(vICMSST, Currency, tcDe2)
class TICMSComb : public TObjetoModelo {
public:
    TALLORA_GRUPO(TICMSComb)
};

#define TALLORA_CAMPOS_TICMSInter(X) X(vBCICMSSTDest, Currency, tcDe2) X(vICMSSTDest, Currency, tcDe2)
class TICMSInter : public TObjetoModelo {
public:
    TALLORA_GRUPO(TICMSInter)
};

#define TALLORA_CAMPOS_TICMSCons(X)                                              \
    X(vBCICMSSTCons, Currency, tcDe2) X(vICMSSTCons, Currency, tcDe2)             \
    X(UFcons, Texto, tcStr, .tag = u"UFCons")
class TICMSCons : public TObjetoModelo {
public:
    TALLORA_GRUPO(TICMSCons)
};
// Without its own group, the consumption state is the fuel group's first UFCons.
void UFconsDoComb(ContextoLeitura& ctx, TICMSCons& cons, bool presente);

#define TALLORA_CAMPOS_TComb(X)                                    \
    X(cProdANP, std::int32_t, tcInt)                                \
    X(pMixGN, Currency, tcDe4)                                      \
    X(descANP, Texto, tcStr)                                        \
    X(pGLP, Currency, tcDe4)                                        \
    X(pGNn, Currency, tcDe4)                                        \
    X(pGNi, Currency, tcDe4)                                        \
    X(vPart, Currency, tcDe2)                                       \
    X(CODIF, Texto, tcEsp)                                          \
    X(qTemp, Currency, tcDe4)                                       \
    X(UFcons, Texto, tcStr, .tag = u"UFCons")                       \
    X(CIDE, TCIDE, Grupo)                                           \
    X(ICMS, TICMSComb, Grupo, .tag = u"ICMSComb")                   \
    X(ICMSInter, TICMSInter, Grupo)                                 \
    X(ICMSCons, TICMSCons, Grupo, .depois = UFconsDoComb)           \
    X(encerrante, Tencerrante, Grupo)
class TComb : public TObjetoModelo {
public:
    TALLORA_GRUPO(TComb)
};

// nItem is the item's position in the document, which the item stage sets. The texts are
// held short (util/TextoCurto.h): a document may hold thousands of items, most of whose
// texts are empty or a few characters long.
#define TALLORA_CAMPOS_TProd(X)                                                            \
    X(cProd, TextoCurto, tcStr)                                                            \
    X(nItem, std::int32_t, tcInt, .versao = RegraVersao::Nunca)                            \
    X(cEAN, TextoCurto, tcStr)                                                             \
    X(xProd, TextoCurto, tcStr)                                                            \
    X(NCM, TextoCurto, tcStr)                                                              \
    X(EXTIPI, TextoCurto, tcStr)                                                           \
    X(CFOP, TextoCurto, tcEsp)                                                             \
    X(uCom, TextoCurto, tcStr)                                                             \
    X(qCom, Currency, tcDe4)                                                               \
    X(vUnCom, double, tcDe10)                                                              \
    X(vProd, Currency, tcDe2)                                                              \
    X(cEANTrib, TextoCurto, tcStr)                                                         \
    X(uTrib, TextoCurto, tcStr)                                                            \
    X(qTrib, Currency, tcDe4)                                                              \
    X(vUnTrib, double, tcDe10)                                                             \
    X(vFrete, Currency, tcDe2)                                                             \
    X(vSeg, Currency, tcDe2)                                                               \
    X(vDesc, Currency, tcDe2)                                                              \
    X(vOutro, Currency, tcDe2)                                                             \
    X(IndTot, TpcnIndicadorTotal, tcDe2, .tag = u"indTot")                                 \
    X(indBemMovelUsado, TpcnIndBemMovelUsado, tcStr, .versao = RegraVersao::Desde4)        \
    X(DI, TDICollection, Lista)                                                            \
    X(xPed, TextoCurto, tcStr)                                                             \
    X(nItemPed, TextoCurto, tcStr)                                                         \
    X(detExport, TdetExportCollection, Lista)                                              \
    X(rastro, TrastroCollection, Lista)                                                    \
    X(veicProd, SobDemanda<TveicProd>, Grupo, .depois = DescreverCombustivel)              \
    X(med, TmedCollection, Lista)                                                          \
    X(arma, TarmaCollection, Lista)                                                        \
    X(comb, SobDemanda<TComb>, Grupo)                                                      \
    X(nRECOPI, TextoCurto, tcStr)                                                          \
    X(nFCI, TextoCurto, tcStr)                                                             \
    X(NVE, TNVECollection, Lista)                                                          \
    X(CEST, TextoCurto, tcStr)                                                             \
    X(indEscala, TpcnIndEscala, tcStr, .versao = RegraVersao::Desde4, .inicio = ieNenhum)  \
    X(CNPJFab, TextoCurto, tcStr, .versao = RegraVersao::Desde4)                           \
    X(cBenef, TextoCurto, tcStr, .versao = RegraVersao::Desde4)                            \
    X(tpCredPresIBSZFM, TpcnTipoCredPresIBSZFM, tcStr, .versao = RegraVersao::Desde4)
class TProd : public TObjetoModelo {
public:
    TALLORA_GRUPO(TProd)
};

// ---- ICMS ----------------------------------------------------------------------------

// Every field is searched in the whole ICMS group, whatever sub-group holds it; CSOSN is
// read as an integer, so an absent one is "0" and gives csosnVazio. UFST, of the partition
// sub-group alone, is held short.
//
// Most items fill only the fields of the usual taxation (origin, situation, base, rate and
// tax); the other fields (substitution, the poverty fund, relief, deferral, the effective
// rate) are held apart, created only for an item that fills one of them, and print in
// line with the first ones, in the same order.
#define TALLORA_CAMPOS_TICMSDemais(X)               \
    X(modBCST, TpcnDeterminacaoBaseIcmsST, tcStr)   \
    X(pMVAST, Currency, tcDe2)                      \
    X(pRedBCST, Currency, tcDe2)                    \
    X(vBCST, Currency, tcDe2)                       \
    X(pICMSST, Currency, tcDe2)                     \
    X(vICMSST, Currency, tcDe2)                     \
    X(UFST, TextoCurto, tcStr)                      \
    X(pBCOp, Currency, tcDe2)                       \
    X(vBCSTRet, Currency, tcDe2)                    \
    X(vICMSSTRet, Currency, tcDe2)                  \
    X(motDesICMS, TpcnMotivoDesoneracaoICMS, tcStr) \
    X(pCredSN, Currency, tcDe2)                     \
    X(vCredICMSSN, Currency, tcDe2)                 \
    X(vBCSTDest, Currency, tcDe2)                   \
    X(vICMSSTDest, Currency, tcDe2)                 \
    X(vICMSDeson, Currency, tcDe2)                  \
    X(vICMSOp, Currency, tcDe2)                     \
    X(pDif, Currency, tcDe4)                        \
    X(vICMSDif, Currency, tcDe2)                    \
    X(vBCFCP, Currency, tcDe2)                      \
    X(pFCP, Currency, tcDe4)                        \
    X(vFCP, Currency, tcDe2)                        \
    X(vBCFCPST, Currency, tcDe2)                    \
    X(pFCPST, Currency, tcDe4)                      \
    X(vFCPST, Currency, tcDe2)                      \
    X(vBCFCPSTRet, Currency, tcDe2)                 \
    X(pFCPSTRet, Currency, tcDe4)                   \
    X(vFCPSTRet, Currency, tcDe2)                   \
    X(pST, Currency, tcDe4)                         \
    X(pRedBCEfet, Currency, tcDe4)                  \
    X(vBCEfet, Currency, tcDe2)                     \
    X(pICMSEfet, Currency, tcDe4)                   \
    X(vICMSEfet, Currency, tcDe2)
class TICMSDemais : public TObjetoModelo {
public:
    TALLORA_GRUPO(TICMSDemais)
};
#define TALLORA_CAMPOS_TICMS(X)                                   \
    X(orig, TpcnOrigemMercadoria, tcStr)                          \
    X(CST, TpcnCSTIcms, tcStr)                                    \
    X(CSOSN, TpcnCSOSNIcms, tcInt)                                \
    X(modBC, TpcnDeterminacaoBaseIcms, tcStr)                     \
    X(pRedBC, Currency, tcDe2)                                    \
    X(vBC, Currency, tcDe2)                                       \
    X(pICMS, Currency, tcDe2)                                     \
    X(vICMS, Currency, tcDe2)                                     \
    X(Demais, SobDemanda<TICMSDemais>, Embutido, .emLinha = true)
class TICMS : public TObjetoModelo {
public:
    TALLORA_GRUPO(TICMS)
};
// The partition sub-group (ICMSPart) turns CST 10 and 90 into cstPart10 and cstPart90;
// else the repass sub-group (ICMSST) turns CST 41 and 60 into cstRep41 and cstRep60.
void CSTPorSubgrupo(ContextoLeitura& ctx, SobDemanda<TICMS>& icms, bool presente);

// ---- Other item taxes -------------------------------------------------------------------

#define TALLORA_CAMPOS_TICMSUFDest(X)                                                       \
    X(vBCUFDest, Currency, tcDe2) X(vBCFCPUFDest, Currency, tcDe2) X(pFCPUFDest, Currency, tcDe2) \
    X(pICMSUFDest, Currency, tcDe2) X(pICMSInter, Currency, tcDe2)                           \
    X(pICMSInterPart, Currency, tcDe2) X(vFCPUFDest, Currency, tcDe2)                        \
    X(vICMSUFDest, Currency, tcDe2) X(vICMSUFRemet, Currency, tcDe2)
class TICMSUFDest : public TObjetoModelo {
public:
    TALLORA_GRUPO(TICMSUFDest)
};

// CST is settled once the group has been read (CSTDoIPI); the values of the taxed
// sub-group IPITrib are read from it.
#define TALLORA_CAMPOS_TIPI(X)                                  \
    X(clEnq, Texto, tcStr)                                       \
    X(CNPJProd, Texto, tcStr)                                    \
    X(cSelo, Texto, tcStr)                                       \
    X(qSelo, std::int32_t, tcInt)                                \
    X(cEnq, Texto, tcStr)                                        \
    X(CST, TpcnCstIpi, tcStr, .versao = RegraVersao::Nunca)      \
    X(vBC, Currency, tcDe2, .dentro = u"IPITrib")                \
    X(qUnid, Currency, tcDe4, .dentro = u"IPITrib")              \
    X(vUnid, Currency, tcDe4, .dentro = u"IPITrib")              \
    X(pIPI, Currency, tcDe2, .dentro = u"IPITrib")               \
    X(vIPI, Currency, tcDe2, .dentro = u"IPITrib")
class TIPI : public TObjetoModelo {
public:
    TALLORA_GRUPO(TIPI)
};
// A first CST from the operation type (53 for an entry, 03 for an exit), then that of
// IPITrib and then that of IPINT, each when present.
void CSTDoIPI(ContextoLeitura& ctx, SobDemanda<TIPI>& ipi, bool presente);

#define TALLORA_CAMPOS_TII(X)                                                             \
    X(vBc, Currency, tcDe2, .tag = u"vBC") X(vDespAdu, Currency, tcDe2) X(vII, Currency, tcDe2) \
    X(vIOF, Currency, tcDe2)
class TII : public TObjetoModelo {
public:
    TALLORA_GRUPO(TII)
};

// PIS and COFINS are read from the whole group, whatever sub-group holds the fields.
#define TALLORA_CAMPOS_TPIS(X)                                                         \
    X(CST, TpcnCstPis, tcStr) X(vBC, Currency, tcDe2) X(pPIS, Currency, tcDe2)          \
    X(vPIS, Currency, tcDe2) X(qBCProd, Currency, tcDe4) X(vAliqProd, Currency, tcDe4)
class TPIS : public TObjetoModelo {
public:
    TALLORA_GRUPO(TPIS)
};

#define TALLORA_CAMPOS_TPISST(X)                                                        \
    X(vBc, Currency, tcDe2, .tag = u"vBC") X(pPis, Currency, tcDe2, .tag = u"pPIS")      \
    X(qBCProd, Currency, tcDe4) X(vAliqProd, Currency, tcDe4) X(vPIS, Currency, tcDe2)
class TPISST : public TObjetoModelo {
public:
    TALLORA_GRUPO(TPISST)
};

#define TALLORA_CAMPOS_TCOFINS(X)                                                          \
    X(CST, TpcnCstCofins, tcStr) X(vBC, Currency, tcDe2) X(pCOFINS, Currency, tcDe2)        \
    X(vCOFINS, Currency, tcDe2) X(vBCProd, Currency, tcDe2, .versao = RegraVersao::Nunca)   \
    X(vAliqProd, Currency, tcDe4) X(qBCProd, Currency, tcDe4)
class TCOFINS : public TObjetoModelo {
public:
    TALLORA_GRUPO(TCOFINS)
};

#define TALLORA_CAMPOS_TCOFINSST(X)                                                     \
    X(vBC, Currency, tcDe2) X(pCOFINS, Currency, tcDe2) X(qBCProd, Currency, tcDe4)      \
    X(vAliqProd, Currency, tcDe4) X(vCOFINS, Currency, tcDe2)
class TCOFINSST : public TObjetoModelo {
public:
    TALLORA_GRUPO(TCOFINSST)
};

#define TALLORA_CAMPOS_TISSQN(X)                                        \
    X(vBC, Currency, tcDe2)                                              \
    X(vAliq, Currency, tcDe2)                                            \
    X(vISSQN, Currency, tcDe2)                                           \
    X(cMunFG, std::int32_t, tcInt)                                       \
    X(cListServ, Texto, tcStr)                                           \
    X(cSitTrib, TpcnISSQNcSitTrib, tcStr)                                \
    X(vDeducao, Currency, tcDe2)                                         \
    X(vOutro, Currency, tcDe2)                                           \
    X(vDescIncond, Currency, tcDe2)                                      \
    X(vDescCond, Currency, tcDe2)                                        \
    X(indISSRet, TpcnindISSRet, tcStr, .versao = RegraVersao::Nunca)     \
    X(vISSRet, Currency, tcDe2)                                          \
    X(indISS, TpcnindISS, tcStr)                                         \
    X(cServico, Texto, tcStr)                                            \
    X(cMun, std::int32_t, tcInt)                                         \
    X(cPais, std::int32_t, tcInt)                                        \
    X(nProcesso, Texto, tcStr)                                           \
    X(indIncentivo, TpcnindIncentivo, tcStr)
class TISSQN : public TObjetoModelo {
public:
    TALLORA_GRUPO(TISSQN)
};

// ---- The consumption-tax reform: IS, IBS and CBS (layout 4.00) ---------------------------
//
// The selective tax (IS) and the IBS and CBS of an item, each group with its fields in the
// layout's order. Amounts have two decimals, rates and quantities four. The codes of the
// situation and of the tax class (CST, cClassTrib) are texts, as is every other text of
// these groups: read as they stand (tcEsp), so none can fail the document. The item reads
// IS and IBSCBS `tolerante`: a value that does not convert is 0 there.

#define TALLORA_CAMPOS_TIS(X)                 \
    X(CSTIS, Texto, tcEsp)                     \
    X(cClassTribIS, Texto, tcEsp)              \
    X(vBCIS, Currency, tcDe2)                  \
    X(pIS, Currency, tcDe4)                    \
    X(pISEspec, Currency, tcDe4)               \
    X(uTrib, Texto, tcEsp)                     \
    X(qTrib, Currency, tcDe4)                  \
    X(vIS, Currency, tcDe2)
class TIS : public TObjetoModelo {
public:
    TALLORA_GRUPO(TIS)
};

// The deferral, the returned tax and the rate reduction of each of IBS (state and
// municipality) and CBS.
#define TALLORA_CAMPOS_TgDif(X) X(pDif, Currency, tcDe4) X(vDif, Currency, tcDe2)
class TgDif : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgDif)
};

#define TALLORA_CAMPOS_TgDevTrib(X) X(vDevTrib, Currency, tcDe2)
class TgDevTrib : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgDevTrib)
};

#define TALLORA_CAMPOS_TgRed(X) X(pRedAliq, Currency, tcDe4) X(pAliqEfet, Currency, tcDe4)
class TgRed : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgRed)
};

#define TALLORA_CAMPOS_TgIBSUF(X)              \
    X(pIBSUF, Currency, tcDe4)                  \
    X(gDif, TgDif, Grupo)                       \
    X(gDevTrib, TgDevTrib, Grupo)               \
    X(gRed, TgRed, Grupo)                       \
    X(vIBSUF, Currency, tcDe2)
class TgIBSUF : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgIBSUF)
};

#define TALLORA_CAMPOS_TgIBSMun(X)             \
    X(pIBSMun, Currency, tcDe4)                 \
    X(gDif, TgDif, Grupo)                       \
    X(gDevTrib, TgDevTrib, Grupo)               \
    X(gRed, TgRed, Grupo)                       \
    X(vIBSMun, Currency, tcDe2)
class TgIBSMun : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgIBSMun)
};

#define TALLORA_CAMPOS_TgCBS(X)                \
    X(pCBS, Currency, tcDe4)                    \
    X(gDif, TgDif, Grupo)                       \
    X(gDevTrib, TgDevTrib, Grupo)               \
    X(gRed, TgRed, Grupo)                       \
    X(vCBS, Currency, tcDe2)
class TgCBS : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgCBS)
};

// What the regular taxation would have been (the situation and class in force without
// the operation's own rule), and the tax of a government purchase.
#define TALLORA_CAMPOS_TgTribRegular(X)        \
    X(CSTReg, Texto, tcEsp)                     \
    X(cClassTribReg, Texto, tcEsp)              \
    X(pAliqEfetRegIBSUF, Currency, tcDe4)       \
    X(vTribRegIBSUF, Currency, tcDe2)           \
    X(pAliqEfetRegIBSMun, Currency, tcDe4)      \
    X(vTribRegIBSMun, Currency, tcDe2)          \
    X(pAliqEfetRegCBS, Currency, tcDe4)         \
    X(vTribRegCBS, Currency, tcDe2)
class TgTribRegular : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgTribRegular)
};

#define TALLORA_CAMPOS_TgTribCompraGov(X)      \
    X(pAliqIBSUF, Currency, tcDe4)              \
    X(vTribIBSUF, Currency, tcDe2)              \
    X(pAliqIBSMun, Currency, tcDe4)             \
    X(vTribIBSMun, Currency, tcDe2)             \
    X(pAliqCBS, Currency, tcDe4)                \
    X(vTribCBS, Currency, tcDe2)
class TgTribCompraGov : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgTribCompraGov)
};

// The IBS and CBS of an operation taxed by rate: the base, IBS's state and municipal parts
// with their sum, and CBS.
#define TALLORA_CAMPOS_TgIBSCBS(X)                          \
    X(vBC, Currency, tcDe2)                                  \
    X(gIBSUF, TgIBSUF, Grupo)                                \
    X(gIBSMun, TgIBSMun, Grupo)                              \
    X(vIBS, Currency, tcDe2)                                 \
    X(gCBS, TgCBS, Grupo)                                    \
    X(gTribRegular, SobDemanda<TgTribRegular>, Grupo)        \
    X(gTribCompraGov, SobDemanda<TgTribCompraGov>, Grupo)
class TgIBSCBS : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgIBSCBS)
};

// The single-phase taxation of fuels: the standard one, the one withheld, the one withheld
// before and the deferred part, with the item's single-phase totals.
#define TALLORA_CAMPOS_TgMonoPadrao(X)         \
    X(qBCMono, Currency, tcDe4)                 \
    X(adRemIBS, Currency, tcDe4)                \
    X(adRemCBS, Currency, tcDe4)                \
    X(vIBSMono, Currency, tcDe2)                \
    X(vCBSMono, Currency, tcDe2)
class TgMonoPadrao : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgMonoPadrao)
};

#define TALLORA_CAMPOS_TgMonoReten(X)          \
    X(qBCMonoReten, Currency, tcDe4)            \
    X(adRemIBSReten, Currency, tcDe4)           \
    X(vIBSMonoReten, Currency, tcDe2)           \
    X(adRemCBSReten, Currency, tcDe4)           \
    X(vCBSMonoReten, Currency, tcDe2)
class TgMonoReten : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgMonoReten)
};

#define TALLORA_CAMPOS_TgMonoRet(X)            \
    X(qBCMonoRet, Currency, tcDe4)              \
    X(adRemIBSRet, Currency, tcDe4)             \
    X(vIBSMonoRet, Currency, tcDe2)             \
    X(adRemCBSRet, Currency, tcDe4)             \
    X(vCBSMonoRet, Currency, tcDe2)
class TgMonoRet : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgMonoRet)
};

#define TALLORA_CAMPOS_TgMonoDif(X)            \
    X(pDifIBS, Currency, tcDe4)                 \
    X(vIBSMonoDif, Currency, tcDe2)             \
    X(pDifCBS, Currency, tcDe4)                 \
    X(vCBSMonoDif, Currency, tcDe2)
class TgMonoDif : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgMonoDif)
};

#define TALLORA_CAMPOS_TgIBSCBSMono(X)                       \
    X(gMonoPadrao, SobDemanda<TgMonoPadrao>, Grupo)           \
    X(gMonoReten, SobDemanda<TgMonoReten>, Grupo)             \
    X(gMonoRet, SobDemanda<TgMonoRet>, Grupo)                 \
    X(gMonoDif, SobDemanda<TgMonoDif>, Grupo)                 \
    X(vTotIBSMonoItem, Currency, tcDe2)                       \
    X(vTotCBSMonoItem, Currency, tcDe2)
class TgIBSCBSMono : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgIBSCBSMono)
};

// A transfer of credits, an adjustment of another assessment period (its year and month
// as written, 2026-01) and the reversal of credits.
#define TALLORA_CAMPOS_TgTransfCred(X) X(vIBS, Currency, tcDe2) X(vCBS, Currency, tcDe2)
class TgTransfCred : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgTransfCred)
};

#define TALLORA_CAMPOS_TgAjusteCompet(X)       \
    X(competApur, Texto, tcEsp)                 \
    X(vIBS, Currency, tcDe2)                    \
    X(vCBS, Currency, tcDe2)
class TgAjusteCompet : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgAjusteCompet)
};

#define TALLORA_CAMPOS_TgEstornoCred(X) X(vIBSEstCred, Currency, tcDe2) X(vCBSEstCred, Currency, tcDe2)
class TgEstornoCred : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgEstornoCred)
};

// The presumed credit of the operation (its code a text, of a table that changes), with
// its IBS and CBS parts, and the presumed IBS credit of the Manaus free-trade zone.
#define TALLORA_CAMPOS_TgCredPres(X)           \
    X(pCredPres, Currency, tcDe4)               \
    X(vCredPres, Currency, tcDe2)               \
    X(vCredPresCondSus, Currency, tcDe2)
class TgCredPres : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgCredPres)
};
using TgIBSCredPres = TgCredPres;
using TgCBSCredPres = TgCredPres;

#define TALLORA_CAMPOS_TgCredPresOper(X)                      \
    X(vBCCredPres, Currency, tcDe2)                            \
    X(cCredPres, Texto, tcEsp)                                 \
    X(gIBSCredPres, SobDemanda<TgIBSCredPres>, Grupo)          \
    X(gCBSCredPres, SobDemanda<TgCBSCredPres>, Grupo)
class TgCredPresOper : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgCredPresOper)
};

#define TALLORA_CAMPOS_TgCredPresIBSZFM(X)                    \
    X(competApur, Texto, tcEsp)                                \
    X(tpCredPresIBSZFM, TpcnTipoCredPresIBSZFM, tcStr)         \
    X(vCredPresIBSZFM, Currency, tcDe2)
class TgCredPresIBSZFM : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgCredPresIBSZFM)
};

// The item's IBS and CBS: its situation and tax class, then one of the taxation by rate,
// the single-phase one, a transfer of credits or an adjustment of another period, the
// reversal of credits and one of the two presumed credits. Each group is created only when
// the item's text has it.
#define TALLORA_CAMPOS_TIBSCBS(X)                                        \
    X(CST, Texto, tcEsp)                                                  \
    X(cClassTrib, Texto, tcEsp)                                           \
    X(indDoacao, TpcnIndDoacao, tcStr)                                    \
    X(gIBSCBS, SobDemanda<TgIBSCBS>, Grupo)                               \
    X(gIBSCBSMono, SobDemanda<TgIBSCBSMono>, Grupo)                       \
    X(gTransfCred, SobDemanda<TgTransfCred>, Grupo)                       \
    X(gAjusteCompet, SobDemanda<TgAjusteCompet>, Grupo)                   \
    X(gEstornoCred, SobDemanda<TgEstornoCred>, Grupo)                     \
    X(gCredPresOper, SobDemanda<TgCredPresOper>, Grupo)                   \
    X(gCredPresIBSZFM, SobDemanda<TgCredPresIBSZFM>, Grupo)
class TIBSCBS : public TObjetoModelo {
public:
    TALLORA_GRUPO(TIBSCBS)
};

// Every tax group but the total is created only when the item's text has it.
#define TALLORA_CAMPOS_TImposto(X)                                                    \
    X(vTotTrib, Currency, tcDe2)                                                       \
    X(ICMS, SobDemanda<TICMS>, Grupo, .depois = CSTPorSubgrupo)                     \
    X(IPI, SobDemanda<TIPI>, Grupo, .depois = CSTDoIPI)                             \
    X(II, SobDemanda<TII>, Grupo)                                                   \
    X(PIS, SobDemanda<TPIS>, Grupo)                                                 \
    X(PISST, SobDemanda<TPISST>, Grupo)                                             \
    X(COFINS, SobDemanda<TCOFINS>, Grupo)                                           \
    X(COFINSST, SobDemanda<TCOFINSST>, Grupo)                                       \
    X(ISSQN, SobDemanda<TISSQN>, Grupo)                                             \
    X(ICMSUFDest, SobDemanda<TICMSUFDest>, Grupo)                                   \
    X(IS, SobDemanda<TIS>, Grupo, .versao = RegraVersao::Desde4, .tolerante = true)  \
    X(IBSCBS, SobDemanda<TIBSCBS>, Grupo, .versao = RegraVersao::Desde4, .tolerante = true)
class TImposto : public TObjetoModelo {
public:
    TALLORA_GRUPO(TImposto)
};

// ---- The item ------------------------------------------------------------------------

// Another document's item that this one refers to (layout 4.00).
#define TALLORA_CAMPOS_TDFeReferenciado(X) X(chaveAcesso, Texto, tcEsp) X(nItem, std::int32_t, tcInt)
class TDFeReferenciado : public TObjetoModelo {
public:
    TALLORA_GRUPO(TDFeReferenciado)
};

// infAdProd is searched in the whole det element; the returned share and IPI come from
// impostoDevol beside imposto. vItem, the item's share of the document's total, and the
// referred item are of layout 4.00.
#define TALLORA_CAMPOS_TDetCollectionItem(X)                                  \
    X(Prod, TProd, Grupo, .tag = u"prod")                                      \
    X(Imposto, TImposto, Grupo, .tag = u"imposto")                             \
    X(pDevol, Currency, tcDe2, .dentro = u"impostoDevol")                      \
    X(vIPIDevol, Currency, tcDe2, .dentro = u"impostoDevol/IPI")               \
    X(infAdProd, TextoCurto, tcStr)                                            \
    X(vItem, Currency, tcDe2, .versao = RegraVersao::Desde4, .tolerante = true) \
    X(DFeReferenciado, SobDemanda<TDFeReferenciado>, Grupo, .versao = RegraVersao::Desde4)
class TDetCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TDetCollectionItem)
};
using TDetCollection = TColecao<TDetCollectionItem>;

// The item stage: the items are cut out of a copy of the text that has passed through
// the ANSI code page, each read from its own text, and the whole text is then restored
// from that copy.
void LerItens(ContextoLeitura& ctx, TDetCollection& det);

} // namespace tallora
