#pragma once
// The closing groups after the totals: transport, billing and payment, additional
// information and trailing groups, signature and protocol.
#include "model/Colecao.h"
#include "model/ConversaoFechamento.h"
#include "model/ConversaoNFe.h"
#include "model/Declaracao.h"
#include "model/Regras.h"

#include <cstdint>

namespace tallora {

// ---- Transport -----------------------------------------------------------------------

#define TALLORA_CAMPOS_TTransporta(X)                              \
    X(CNPJCPF, Texto, tcStr, .tag = u"CNPJ", .regra = OuCPF)        \
    X(xNome, Texto, tcStr)                                          \
    X(IE, Texto, tcStr)                                             \
    X(xEnder, Texto, tcStr)                                         \
    X(xMun, Texto, tcStr)                                           \
    X(UF, Texto, tcStr)
class TTransporta : public TObjetoModelo {
public:
    TALLORA_GRUPO(TTransporta)
};

// The ICMS withheld on the transport service. The CFOP keeps its raw text; the
// municipality must be an integer text, or the document fails.
#define TALLORA_CAMPOS_TretTransp(X)                               \
    X(vServ, Currency, tcDe2)                                       \
    X(vBCRet, Currency, tcDe2)                                      \
    X(pICMSRet, Currency, tcDe2)                                    \
    X(vICMSRet, Currency, tcDe2)                                    \
    X(CFOP, Texto, tcEsp)                                           \
    X(cMunFG, std::int32_t, tcStr, .estrito = true)
class TretTransp : public TObjetoModelo {
public:
    TALLORA_GRUPO(TretTransp)
};

// The vehicle and each trailer have the same fields.
#define TALLORA_CAMPOS_TVeiculo(X) X(placa, Texto, tcStr) X(UF, Texto, tcStr) X(RNTC, Texto, tcStr)
class TVeiculo : public TObjetoModelo {
public:
    TALLORA_GRUPO(TVeiculo)
};
using TveicTransp = TVeiculo;
using TreboqueCollectionItem = TVeiculo;
using TreboqueCollection = TColecao<TreboqueCollectionItem>;

#define TALLORA_CAMPOS_TLacresCollectionItem(X) X(nLacre, Texto, tcStr)
class TLacresCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TLacresCollectionItem)
};
using TLacresCollection = TColecao<TLacresCollectionItem>;

// A kind of packed volume; its seals are looked up inside it.
#define TALLORA_CAMPOS_TVolCollectionItem(X)                       \
    X(qVol, std::int32_t, tcInt)                                    \
    X(esp, Texto, tcStr)                                            \
    X(marca, Texto, tcStr)                                          \
    X(nVol, Texto, tcStr)                                           \
    X(pesoL, Currency, tcDe3)                                       \
    X(pesoB, Currency, tcDe3)                                       \
    X(Lacres, TLacresCollection, Lista, .tag = u"lacres")
class TVolCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TVolCollectionItem)
};
using TVolCollection = TColecao<TVolCollectionItem>;

// In reading order: the group's own fields, the carrier, the withheld tax, the vehicle,
// then the trailers before the volumes.
#define TALLORA_CAMPOS_TTransp(X)                                  \
    X(modFrete, TpcnModalidadeFrete, tcStr)                         \
    X(vagao, Texto, tcStr)                                          \
    X(balsa, Texto, tcStr)                                          \
    X(Transporta, TTransporta, Grupo, .tag = u"transporta")         \
    X(retTransp, TretTransp, Grupo)                                 \
    X(veicTransp, TveicTransp, Grupo)                               \
    X(Reboque, TreboqueCollection, Lista, .tag = u"reboque")        \
    X(Vol, TVolCollection, Lista, .tag = u"vol")
class TTransp : public TObjetoModelo {
public:
    TALLORA_GRUPO(TTransp)
};

// ---- Billing and payment ---------------------------------------------------------------

#define TALLORA_CAMPOS_TFat(X)                                     \
    X(nFat, Texto, tcStr)                                           \
    X(vOrig, Currency, tcDe2)                                       \
    X(vDesc, Currency, tcDe2)                                       \
    X(vLiq, Currency, tcDe2)
class TFat : public TObjetoModelo {
public:
    TALLORA_GRUPO(TFat)
};

#define TALLORA_CAMPOS_TDupCollectionItem(X)                       \
    X(nDup, Texto, tcStr)                                           \
    X(dVenc, TData, tcDat)                                          \
    X(vDup, Currency, tcDe2)
class TDupCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TDupCollectionItem)
};
using TDupCollection = TColecao<TDupCollectionItem>;

// Read only when cobr is present, but the invoice and the instalments are looked up in
// the whole text, not inside cobr.
#define TALLORA_CAMPOS_TCobr(X)                                    \
    X(Fat, TFat, Grupo, .tag = u"fat", .nivel1 = true)              \
    X(Dup, TDupCollection, Lista, .tag = u"dup", .nivel1 = true)
class TCobr : public TObjetoModelo {
public:
    TALLORA_GRUPO(TCobr)
};

// One means of payment; the card's fields are read inside its card group.
#define TALLORA_CAMPOS_TpagCollectionItem(X)                                  \
    X(indPag, TpcnIndicadorPagamento, tcStr, .inicio = ipNenhum)               \
    X(tPag, TpcnFormaPagamento, tcStr)                                         \
    X(vPag, Currency, tcDe2)                                                   \
    X(tpIntegra, TtpIntegra, tcStr, .dentro = u"card")                         \
    X(CNPJ, Texto, tcStr, .dentro = u"card")                                   \
    X(tBand, TpcnBandeiraCartao, tcStr, .dentro = u"card")                     \
    X(cAut, Texto, tcStr, .dentro = u"card")
class TpagCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TpagCollectionItem)
};

// The payments, with the change given (layout 4.00).
#define TALLORA_CAMPOS_TpagCollection(X) X(vTroco, Currency, tcDe2, .versao = RegraVersao::Desde4)
class TpagCollection : public TColecao<TpagCollectionItem> {
public:
    TALLORA_GRUPO(TpagCollection)
};
// From layout 3.00: in 3.x every pag group is a means of payment; from 4.00 the one pag
// group holds the change and a detPag per means. Each is looked up in the whole text.
void LerPag(ContextoLeitura& ctx, TpagCollection& pag);

// ---- Additional information and trailing groups -----------------------------------------

// The taxpayer's and the tax authority's observations have the same fields.
#define TALLORA_CAMPOS_TObservacao(X)                              \
    X(xCampo, Texto, tcStr, .atributo = u"xCampo=")                 \
    X(xTexto, Texto, tcStr)
class TObservacao : public TObjetoModelo {
public:
    TALLORA_GRUPO(TObservacao)
};
using TobsContCollectionItem = TObservacao;
using TobsContCollection = TColecao<TobsContCollectionItem>;
using TobsFiscoCollectionItem = TObservacao;
using TobsFiscoCollection = TColecao<TobsFiscoCollectionItem>;

#define TALLORA_CAMPOS_TprocRefCollectionItem(X) X(nProc, Texto, tcStr) X(indProc, TpcnIndicadorProcesso, tcStr)
class TprocRefCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TprocRefCollectionItem)
};
using TprocRefCollection = TColecao<TprocRefCollectionItem>;

#define TALLORA_CAMPOS_TInfAdic(X)                                 \
    X(infAdFisco, Texto, tcStr)                                     \
    X(infCpl, Texto, tcStr)                                         \
    X(obsCont, TobsContCollection, Lista)                           \
    X(obsFisco, TobsFiscoCollection, Lista)                         \
    X(procRef, TprocRefCollection, Lista)
class TInfAdic : public TObjetoModelo {
public:
    TALLORA_GRUPO(TInfAdic)
};

// The older and the newer layout's tags are all read, whatever the version.
#define TALLORA_CAMPOS_TExporta(X)                                 \
    X(UFembarq, Texto, tcStr, .tag = u"UFEmbarq")                   \
    X(xLocEmbarq, Texto, tcStr)                                     \
    X(UFSaidaPais, Texto, tcStr)                                    \
    X(xLocExporta, Texto, tcStr)                                    \
    X(xLocDespacho, Texto, tcStr)
class TExporta : public TObjetoModelo {
public:
    TALLORA_GRUPO(TExporta)
};

#define TALLORA_CAMPOS_TCompra(X) X(xNEmp, Texto, tcStr) X(xPed, Texto, tcStr) X(xCont, Texto, tcStr)
class TCompra : public TObjetoModelo {
public:
    TALLORA_GRUPO(TCompra)
};

// A day's supply: the day is an attribute that must be an integer text, or the document
// fails; the quantity is read with ten decimals and kept with four.
#define TALLORA_CAMPOS_TForDiaCollectionItem(X)                    \
    X(dia, std::int32_t, tcStr, .atributo = u"dia=", .estrito = true) \
    X(qtde, Currency, tcDe10)
class TForDiaCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TForDiaCollectionItem)
};
using TForDiaCollection = TColecao<TForDiaCollectionItem>;

#define TALLORA_CAMPOS_TDeducCollectionItem(X) X(xDed, Texto, tcStr) X(vDed, Currency, tcDe2)
class TDeducCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TDeducCollectionItem)
};
using TDeducCollection = TColecao<TDeducCollectionItem>;

// The month's, previous and overall quantities are kept as read, unrounded.
#define TALLORA_CAMPOS_TCana(X)                                    \
    X(safra, Texto, tcStr)                                          \
    X(ref, Texto, tcStr)                                            \
    X(fordia, TForDiaCollection, Lista, .tag = u"forDia")           \
    X(qTotMes, double, tcDe10)                                      \
    X(qTotAnt, double, tcDe10)                                      \
    X(qTotGer, double, tcDe10)                                      \
    X(deduc, TDeducCollection, Lista)                               \
    X(vFor, Currency, tcDe2)                                        \
    X(vTotDed, Currency, tcDe2)                                     \
    X(vLiqFor, Currency, tcDe2)
class TCana : public TObjetoModelo {
public:
    TALLORA_GRUPO(TCana)
};

// The consumer invoice's supplement; the QR code loses its CDATA markers.
#define TALLORA_CAMPOS_TinfNFeSupl(X)                              \
    X(qrCode, Texto, tcStr, .regra = SemMarcasCDATA)                \
    X(urlChave, Texto, tcStr)
class TinfNFeSupl : public TObjetoModelo {
public:
    TALLORA_GRUPO(TinfNFeSupl)
};

// ---- Agricultural products and the signing provider (layout 4.00) ----------------------

// An agricultural pesticide's prescription, or the transit permit of an animal, vegetable
// or forest product: the document carries one or the other.
#define TALLORA_CAMPOS_TdefensivoCollectionItem(X) X(nReceituario, Texto, tcEsp) X(CPFRespTec, Texto, tcEsp)
class TdefensivoCollectionItem : public TObjetoModelo {
public:
    TALLORA_GRUPO(TdefensivoCollectionItem)
};
using TdefensivoCollection = TColecao<TdefensivoCollectionItem>;

#define TALLORA_CAMPOS_TguiaTransito(X)            \
    X(tpGuia, TpcnTipoGuia, tcStr)                  \
    X(UFGuia, Texto, tcEsp)                         \
    X(serieGuia, Texto, tcEsp)                      \
    X(nGuia, Texto, tcEsp)
class TguiaTransito : public TObjetoModelo {
public:
    TALLORA_GRUPO(TguiaTransito)
};

#define TALLORA_CAMPOS_Tagropecuario(X)            \
    X(defensivo, TdefensivoCollection, Lista)       \
    X(guiaTransito, TguiaTransito, Grupo)
class Tagropecuario : public TObjetoModelo {
public:
    TALLORA_GRUPO(Tagropecuario)
};

// The provider that signs and authorizes for the issuer: its CNPJ and the issuer's RSA
// signature with its public key, kept as written (Base64).
#define TALLORA_CAMPOS_TRSAKeyValue(X) X(Modulus, Texto, tcEsp) X(Exponent, Texto, tcEsp)
class TRSAKeyValue : public TObjetoModelo {
public:
    TALLORA_GRUPO(TRSAKeyValue)
};

#define TALLORA_CAMPOS_TPAASignature(X)            \
    X(SignatureValue, Texto, tcEsp)                 \
    X(RSAKeyValue, TRSAKeyValue, Grupo)
class TPAASignature : public TObjetoModelo {
public:
    TALLORA_GRUPO(TPAASignature)
};

#define TALLORA_CAMPOS_TinfPAA(X)                  \
    X(CNPJPAA, Texto, tcEsp)                        \
    X(PAASignature, TPAASignature, Grupo)
class TinfPAA : public TObjetoModelo {
public:
    TALLORA_GRUPO(TinfPAA)
};

// ---- Signature --------------------------------------------------------------------------

// Each value is the first of its name in the whole text, so in a file with the document
// and its protocol it is the document's own. Nothing is verified.
#define TALLORA_CAMPOS_TSignature(X)                               \
    X(URI, Texto, tcStr, .atributo = u"Reference URI=")             \
    X(DigestValue, Texto, tcStr)                                    \
    X(SignatureValue, Texto, tcStr)                                 \
    X(X509Certificate, Texto, tcStr)
class TSignature : public TObjetoModelo {
public:
    TALLORA_GRUPO(TSignature)
};

// ---- Authorization protocol ---------------------------------------------------------

// Read from the whole protNFe group (its infProt is not looked up apart); the receipt's
// time-zone offset is ignored.
#define TALLORA_CAMPOS_TProcNFe(X)          \
    X(tpAmb, TpcnTipoAmbiente, tcStr)        \
    X(verAplic, Texto, tcStr)                \
    X(chNFe, Texto, tcStr)                   \
    X(dhRecbto, TData, tcDatHor)             \
    X(nProt, Texto, tcStr)                   \
    X(digVal, Texto, tcStr)                  \
    X(cStat, std::int32_t, tcInt)            \
    X(xMotivo, Texto, tcStr)
class TProcNFe : public TObjetoModelo {
public:
    TALLORA_GRUPO(TProcNFe)
};

} // namespace tallora
