#pragma once
// The document model of one NF-e or NFC-e: the root TNFe owns one object or collection
// per top-level group of the layout, all created with it, so no group is ever missing.
//
// Every group declares its fields and children once, in reading order (see
// model/Declaracao.h for the form of a row and model/Leitura.h for how a row is read).
// The items live in model/Itens.h, the groups after the totals in model/Fechamento.h.
// Every number starts at 0, every text empty and every enumeration at its first member
// unless its row gives `inicio`.
#include "model/Colecao.h"
#include "model/ConversaoNFe.h"
#include "model/Declaracao.h"
#include "model/Fechamento.h"
#include "model/Itens.h"
#include "model/Regras.h"

#include <cstdint>

namespace tallora {

// The identifier and the layout version come from attributes of infNFe, which the
// reader driver reads itself (LerInfNFe); the rows serve the printer.
class TInfNFe : public TObjetoModelo {
public:
    Texto ID;
    // The layout version; a stored value of 0 or less reads as 2.0.
    double Versao() const { return FVersao <= 0 ? 2.0 : FVersao; }
    void Versao(double versao) { FVersao = versao; }
    // versao="4.00": the version with two decimals and a point.
    Texto VersaoStr() const;

    static constexpr auto Linhas()
    {
        return std::tuple{Linha<&TInfNFe::ID, tcStr>("ID", u"ID", {.tag = u"Id"}),
                          LinhaCalculada<TInfNFe>{"Versao", [](const TInfNFe& i) { return i.Versao(); }},
                          FimDasLinhas{}};
    }

private:
    double FVersao = 0;
};

// ---- Identification ----------------------------------------------------------

#define TALLORA_CAMPOS_TRefNF(X)       \
    X(cUF, std::int32_t, tcInt)         \
    X(AAMM, Texto, tcEsp)               \
    X(CNPJ, Texto, tcEsp)               \
    X(modelo, std::int32_t, tcInt, .tag = u"mod") \
    X(serie, std::int32_t, tcInt)       \
    X(nNF, std::int32_t, tcInt)
class TRefNF : public TObjetoModelo {
public:
    TALLORA_GRUPO(TRefNF)
};

#define TALLORA_CAMPOS_TRefNFP(X)                          \
    X(cUF, std::int32_t, tcInt)                             \
    X(AAMM, Texto, tcEsp)                                   \
    X(CNPJCPF, Texto, tcStr, .tag = u"CNPJ", .regra = OuCPF) \
    X(IE, Texto, tcEsp)                                     \
    /* The model as the integer's decimal text: 04 becomes "4", an absent tag "0". */ \
    X(modelo, Texto, tcInt, .tag = u"mod") \
    X(serie, std::int32_t, tcInt)                           \
    X(nNF, std::int32_t, tcInt)
class TRefNFP : public TObjetoModelo {
public:
    TALLORA_GRUPO(TRefNFP)
};

#define TALLORA_CAMPOS_TRefECF(X)                    \
    X(modelo, TpcnECFModRef, tcStr, .tag = u"mod")    \
    X(nECF, Texto, tcStr)                             \
    X(nCOO, Texto, tcStr)
class TRefECF : public TObjetoModelo {
public:
    TALLORA_GRUPO(TRefECF)
};

// Every lookup of a reference runs in its whole NFref group, so the tags nested in
// refNF or refNFP are found by their plain names. The paper invoice and the producer's
// invoice are read only when their element has content; the coupon's fields are read
// for every reference (another kind's mod then matches no coupon model).
#define TALLORA_CAMPOS_TNFrefCollectionItem(X)        \
    X(refNFe, Texto, tcEsp)                            \
    X(RefNF, TRefNF, Embutido, .seTem = u"refNF")      \
    X(RefNFP, TRefNFP, Embutido, .seTem = u"refNFP")   \
    X(refCTe, Texto, tcEsp)                            \
    X(RefECF, TRefECF, Embutido)
class TNFrefCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TNFrefCollectionItem)
};
using TNFrefCollection = TColecao<TNFrefCollectionItem>;

// A government purchase and the invoices of payments made in advance (layout 4.00).
#define TALLORA_CAMPOS_TgCompraGov(X)             \
    X(tpEnteGov, TpcnTipoEnteGov, tcStr)           \
    X(pRedutor, Currency, tcDe4)                   \
    X(tpOperGov, TpcnTipoOperGov, tcStr)
class TgCompraGov : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgCompraGov)
};

#define TALLORA_CAMPOS_TrefNFeCollectionItem(X) X(refNFe, Texto, tcEsp)
class TrefNFeCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TrefNFeCollectionItem)
};
using TrefNFeCollection = TColecao<TrefNFeCollectionItem>;

#define TALLORA_CAMPOS_TgPagAntecipado(X) X(refNFe, TrefNFeCollection, Lista)
class TgPagAntecipado : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgPagAntecipado)
};

// From layout 3.00 the dates carry their time; below it the exit time is apart. The
// consumption-tax reform's fields (layout 4.00) never fail the document: a delivery date
// that is no date is day 0.
#define TALLORA_CAMPOS_TIde(X)                                                             \
    X(cUF, std::int32_t, tcInt)                                                             \
    X(cNF, std::int32_t, tcInt, .regra = ZeroViraMenos2)                                    \
    X(natOp, Texto, tcStr)                                                                  \
    X(indPag, TpcnIndicadorPagamento, tcStr)                                                \
    X(modelo, std::int32_t, tcInt, .tag = u"mod")                                           \
    X(serie, std::int32_t, tcInt)                                                           \
    X(nNF, std::int32_t, tcInt)                                                             \
    X(dEmi, TData, tcDatHor, .tag = u"dhEmi", .abaixo3 = {u"dEmi", tcDat})                  \
    X(dSaiEnt, TData, tcDatHor, .tag = u"dhSaiEnt", .abaixo3 = {u"dSaiEnt", tcDat})         \
    X(hSaiEnt, TData, tcHor, .versao = RegraVersao::Abaixo3)                                \
    X(dPrevEntrega, TData, tcDat, .versao = RegraVersao::Desde4, .tolerante = true)          \
    X(tpNF, TpcnTipoNFe, tcStr)                                                             \
    X(idDest, TpcnDestinoOperacao, tcStr, .versao = RegraVersao::Desde3)                    \
    X(cMunFG, std::int32_t, tcInt)                                                          \
    X(cMunFGIBS, std::int32_t, tcInt, .versao = RegraVersao::Desde4)                        \
    X(NFref, TNFrefCollection, Lista)                                                       \
    X(tpImp, TpcnTipoImpressao, tcStr)                                                      \
    X(tpEmis, TpcnTipoEmissao, tcStr)                                                       \
    X(cDV, std::int32_t, tcInt)                                                             \
    X(tpAmb, TpcnTipoAmbiente, tcStr)                                                       \
    X(finNFe, TpcnFinalidadeNFe, tcStr)                                                     \
    X(tpNFDebito, TpcnTipoNFDebito, tcStr, .versao = RegraVersao::Desde4)                   \
    X(tpNFCredito, TpcnTipoNFCredito, tcStr, .versao = RegraVersao::Desde4)                 \
    X(indFinal, TpcnConsumidorFinal, tcStr, .versao = RegraVersao::Desde3)                  \
    X(indPres, TpcnPresencaComprador, tcStr, .versao = RegraVersao::Desde3)                 \
    X(procEmi, TpcnProcessoEmissao, tcStr)                                                  \
    X(verProc, Texto, tcStr)                                                                \
    X(dhCont, TData, tcDatHor)                                                              \
    X(xJust, Texto, tcStr)                                                                  \
    X(gCompraGov, TgCompraGov, Grupo, .versao = RegraVersao::Desde4, .tolerante = true)     \
    X(gPagAntecipado, TgPagAntecipado, Grupo, .versao = RegraVersao::Desde4, .tolerante = true)
class TIde : public TObjetoModelo {
public:
    TALLORA_GRUPO(TIde)
};

// ---- Parties -----------------------------------------------------------------

// The issuer's and the recipient's addresses have the same fields. An absent or zero
// country is Brazil.
#define TALLORA_CAMPOS_TEndereco(X)                                                  \
    X(xLgr, Texto, tcStr)                                                             \
    X(nro, Texto, tcStr)                                                              \
    X(xCpl, Texto, tcStr)                                                             \
    X(xBairro, Texto, tcStr)                                                          \
    X(cMun, std::int32_t, tcInt)                                                      \
    X(xMun, Texto, tcStr)                                                             \
    X(UF, Texto, tcStr)                                                               \
    X(CEP, std::int32_t, tcInt)                                                       \
    X(cPais, std::int32_t, tcInt, .regra = ZeroVira1058, .inicio = 1058)              \
    X(xPais, Texto, tcStr, .regra = VazioViraBrasil, .inicio = u"BRASIL")             \
    X(fone, Texto, tcStr)
class TEndereco : public TObjetoModelo {
public:
    TALLORA_GRUPO(TEndereco)
};
using TenderEmit = TEndereco;
using TenderDest = TEndereco;

#define TALLORA_CAMPOS_TEmit(X)                                       \
    X(CNPJCPF, Texto, tcStr, .tag = u"CNPJ", .regra = OuCPF)           \
    X(xNome, Texto, tcStr)                                             \
    X(xFant, Texto, tcStr)                                             \
    X(EnderEmit, TenderEmit, Grupo, .tag = u"enderEmit")               \
    X(IE, Texto, tcStr)                                                \
    X(IEST, Texto, tcStr)                                              \
    X(IM, Texto, tcStr)                                                \
    X(CNAE, Texto, tcStr)                                              \
    X(CRT, TpcnCRT, tcStr, .inicio = crtRegimeNormal)
class TEmit : public TObjetoModelo {
public:
    TALLORA_GRUPO(TEmit)
};

#define TALLORA_CAMPOS_TAvulsa(X)   \
    X(CNPJ, Texto, tcStr)            \
    X(xOrgao, Texto, tcStr)          \
    X(matr, Texto, tcStr)            \
    X(xAgente, Texto, tcStr)         \
    X(fone, Texto, tcStr)            \
    X(UF, Texto, tcStr)              \
    X(nDAR, Texto, tcStr)            \
    X(dEmi, TData, tcDat)            \
    X(vDAR, Currency, tcDe2)         \
    X(repEmi, Texto, tcStr)          \
    X(dPag, TData, tcDat)
class TAvulsa : public TObjetoModelo {
public:
    TALLORA_GRUPO(TAvulsa)
};

#define TALLORA_CAMPOS_TDest(X)                                                   \
    X(CNPJCPF, Texto, tcStr, .tag = u"CNPJ", .regra = OuCPF)                       \
    X(idEstrangeiro, Texto, tcStr, .versao = RegraVersao::Desde3)                  \
    X(xNome, Texto, tcStr)                                                         \
    X(EnderDest, TenderDest, Grupo, .tag = u"enderDest")                           \
    X(indIEDest, TpcnindIEDest, tcStr, .versao = RegraVersao::Desde3)              \
    X(IE, Texto, tcStr)                                                            \
    X(ISUF, Texto, tcStr)                                                          \
    X(IM, Texto, tcStr, .versao = RegraVersao::Desde3)                             \
    X(Email, Texto, tcStr, .tag = u"email")
class TDest : public TObjetoModelo {
public:
    TALLORA_GRUPO(TDest)
};
// A document without `dest` has a recipient who pays no state tax.
void DestAusente(ContextoLeitura&, TDest& dest, bool presente);

// The pick-up and the delivery places have the same fields.
#define TALLORA_CAMPOS_TLocal(X)                                  \
    X(CNPJCPF, Texto, tcStr, .tag = u"CNPJ", .regra = OuCPF)       \
    X(xLgr, Texto, tcStr)                                          \
    X(nro, Texto, tcStr)                                           \
    X(xCpl, Texto, tcStr)                                          \
    X(xBairro, Texto, tcStr)                                       \
    X(cMun, std::int32_t, tcInt)                                   \
    X(xMun, Texto, tcStr)                                          \
    X(UF, Texto, tcStr)
class TLocal : public TObjetoModelo {
public:
    TALLORA_GRUPO(TLocal)
};
using TRetirada = TLocal;
using TEntrega = TLocal;

#define TALLORA_CAMPOS_TautXMLCollectionItem(X) X(CNPJCPF, Texto, tcStr, .tag = u"CNPJ", .regra = OuCPF)
class TautXMLCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TautXMLCollectionItem)
};
using TautXMLCollection = TColecao<TautXMLCollectionItem>;

// ---- Totals ------------------------------------------------------------------

#define TALLORA_CAMPOS_TICMSTot(X)                                                          \
    X(vBC, Currency, tcDe2) X(vICMS, Currency, tcDe2) X(vICMSDeson, Currency, tcDe2)          \
    X(vFCPUFDest, Currency, tcDe2) X(vICMSUFDest, Currency, tcDe2) X(vICMSUFRemet, Currency, tcDe2) \
    X(vFCP, Currency, tcDe2) X(vBCST, Currency, tcDe2) X(vST, Currency, tcDe2)                 \
    X(vFCPST, Currency, tcDe2) X(vFCPSTRet, Currency, tcDe2) X(vProd, Currency, tcDe2)         \
    X(vFrete, Currency, tcDe2) X(vSeg, Currency, tcDe2) X(vDesc, Currency, tcDe2)              \
    X(vII, Currency, tcDe2) X(vIPI, Currency, tcDe2) X(vIPIDevol, Currency, tcDe2)             \
    X(vPIS, Currency, tcDe2) X(vCOFINS, Currency, tcDe2) X(vOutro, Currency, tcDe2)            \
    X(vNF, Currency, tcDe2) X(vTotTrib, Currency, tcDe2)
class TICMSTot : public TObjetoModelo {
public:
    TALLORA_GRUPO(TICMSTot)
};

#define TALLORA_CAMPOS_TISSQNtot(X)                                                   \
    X(vServ, Currency, tcDe2)                                                          \
    X(vBC, Currency, tcDe2)                                                            \
    X(vISS, Currency, tcDe2)                                                           \
    X(vPIS, Currency, tcDe2)                                                           \
    X(vCOFINS, Currency, tcDe2)                                                        \
    X(dCompet, TData, tcDat, .versao = RegraVersao::Desde3)                            \
    X(vDeducao, Currency, tcDe2, .versao = RegraVersao::Desde3)                        \
    X(vOutro, Currency, tcDe2, .versao = RegraVersao::Desde3)                          \
    X(vDescIncond, Currency, tcDe2, .versao = RegraVersao::Desde3)                     \
    X(vDescCond, Currency, tcDe2, .versao = RegraVersao::Desde3)                       \
    X(vISSRet, Currency, tcDe2, .versao = RegraVersao::Desde3)                         \
    X(cRegTrib, TpcnRegTribISSQN, tcStr, .versao = RegraVersao::Desde3)
class TISSQNtot : public TObjetoModelo {
public:
    TALLORA_GRUPO(TISSQNtot)
};

#define TALLORA_CAMPOS_TretTrib(X)                                                           \
    X(vRetPIS, Currency, tcDe2) X(vRetCOFINS, Currency, tcDe2) X(vRetCSLL, Currency, tcDe2)    \
    X(vBCIRRF, Currency, tcDe2) X(vIRRF, Currency, tcDe2) X(vBCRetPrev, Currency, tcDe2)       \
    X(vRetPrev, Currency, tcDe2)
class TretTrib : public TObjetoModelo {
public:
    TALLORA_GRUPO(TretTrib)
};

// ---- The consumption-tax reform's totals (layout 4.00) ----------------------------------
//
// The document's selective tax, and its IBS and CBS: the base, IBS's state and municipal
// parts (each with its deferred and returned amounts) and their sum with the presumed
// credits, CBS likewise, the single-phase taxes and the reversed credits. Every amount has
// two decimals; the document reads these groups `tolerante`, so an amount that does not
// convert is 0.
#define TALLORA_CAMPOS_TISTot(X) X(vIS, Currency, tcDe2)
class TISTot : public TObjetoModelo {
public:
    TALLORA_GRUPO(TISTot)
};

#define TALLORA_CAMPOS_TgIBSUFTot(X) X(vDif, Currency, tcDe2) X(vDevTrib, Currency, tcDe2) X(vIBSUF, Currency, tcDe2)
class TgIBSUFTot : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgIBSUFTot)
};

#define TALLORA_CAMPOS_TgIBSMunTot(X) \
    X(vDif, Currency, tcDe2) X(vDevTrib, Currency, tcDe2) X(vIBSMun, Currency, tcDe2)
class TgIBSMunTot : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgIBSMunTot)
};

#define TALLORA_CAMPOS_TgIBSTot(X)                 \
    X(gIBSUF, TgIBSUFTot, Grupo)                    \
    X(gIBSMun, TgIBSMunTot, Grupo)                  \
    X(vIBS, Currency, tcDe2)                        \
    X(vCredPres, Currency, tcDe2)                   \
    X(vCredPresCondSus, Currency, tcDe2)
class TgIBSTot : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgIBSTot)
};

#define TALLORA_CAMPOS_TgCBSTot(X)                 \
    X(vDif, Currency, tcDe2)                        \
    X(vDevTrib, Currency, tcDe2)                    \
    X(vCBS, Currency, tcDe2)                        \
    X(vCredPres, Currency, tcDe2)                   \
    X(vCredPresCondSus, Currency, tcDe2)
class TgCBSTot : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgCBSTot)
};

#define TALLORA_CAMPOS_TgMonoTot(X)                \
    X(vIBSMono, Currency, tcDe2)                    \
    X(vCBSMono, Currency, tcDe2)                    \
    X(vIBSMonoReten, Currency, tcDe2)               \
    X(vCBSMonoReten, Currency, tcDe2)               \
    X(vIBSMonoRet, Currency, tcDe2)                 \
    X(vCBSMonoRet, Currency, tcDe2)
class TgMonoTot : public TObjetoModelo {
public:
    TALLORA_GRUPO(TgMonoTot)
};

#define TALLORA_CAMPOS_TIBSCBSTot(X)               \
    X(vBCIBSCBS, Currency, tcDe2)                   \
    X(gIBS, TgIBSTot, Grupo)                        \
    X(gCBS, TgCBSTot, Grupo)                        \
    X(gMono, TgMonoTot, Grupo)                      \
    X(gEstornoCred, TgEstornoCred, Grupo)
class TIBSCBSTot : public TObjetoModelo {
public:
    TALLORA_GRUPO(TIBSCBSTot)
};

// vNFTot: the document's total with the reform's taxes (layout 4.00). ISTot and IBSCBSTot
// are created only when the document holds them, so a reader can tell (the month's check
// prints the reform's totals only then).
#define TALLORA_CAMPOS_TTotal(X)                                                          \
    X(ICMSTot, TICMSTot, Grupo)                                                            \
    X(ISSQNtot, TISSQNtot, Grupo)                                                          \
    X(retTrib, TretTrib, Grupo)                                                            \
    X(ISTot, SobDemanda<TISTot>, Grupo, .versao = RegraVersao::Desde4, .tolerante = true)  \
    X(IBSCBSTot, SobDemanda<TIBSCBSTot>, Grupo, .versao = RegraVersao::Desde4, .tolerante = true) \
    X(vNFTot, Currency, tcDe2, .versao = RegraVersao::Desde4, .tolerante = true)
class TTotal : public TObjetoModelo {
public:
    TALLORA_GRUPO(TTotal)
};

// ---- The root ------------------------------------------------------------------

// Checks the document's identifier and version and sets the context's version.
void LerInfNFe(ContextoLeitura& ctx, TInfNFe& infNFe);

// The top-level groups in reading order; each is looked up at level 1, so it is found
// wherever it stands in the document, inside or outside a wrapper.
#define TALLORA_CAMPOS_TNFe(X)                                        \
    X(infNFe, TInfNFe, Grupo, .leitura = LerInfNFe)                    \
    X(Ide, TIde, Grupo, .tag = u"ide")                                 \
    X(Emit, TEmit, Grupo, .tag = u"emit")                              \
    X(Avulsa, TAvulsa, Grupo, .tag = u"avulsa")                        \
    X(Dest, TDest, Grupo, .tag = u"dest", .depois = DestAusente)       \
    X(Retirada, TRetirada, Grupo, .tag = u"retirada")                  \
    X(Entrega, TEntrega, Grupo, .tag = u"entrega")                     \
    X(autXML, TautXMLCollection, Lista)                                \
    X(Det, TDetCollection, Lista, .leitura = LerItens)                 \
    X(Total, TTotal, Grupo, .tag = u"total")                           \
    X(Transp, TTransp, Grupo, .tag = u"transp")                        \
    X(Cobr, TCobr, Grupo, .tag = u"cobr")                              \
    X(pag, TpagCollection, Lista, .versao = RegraVersao::Desde3, .leitura = LerPag) \
    X(InfAdic, TInfAdic, Grupo, .tag = u"infAdic")                     \
    X(exporta, TExporta, Grupo)                                        \
    X(compra, TCompra, Grupo)                                          \
    X(cana, TCana, Grupo)                                              \
    X(agropecuario, Tagropecuario, Grupo, .versao = RegraVersao::Desde4, .tolerante = true) \
    X(infPAA, TinfPAA, Grupo, .versao = RegraVersao::Desde4, .tolerante = true) \
    X(signature, TSignature, Grupo, .textoTodo = true)                 \
    X(infNFeSupl, TinfNFeSupl, Grupo)                                  \
    X(procNFe, TProcNFe, Grupo, .tag = u"protNFe")
class TNFe : public TObjetoModelo {
public:
    TNFe() = default;
    TNFe(const TNFe&) = delete;
    TNFe& operator=(const TNFe&) = delete;

    TALLORA_GRUPO(TNFe)
};

} // namespace tallora
