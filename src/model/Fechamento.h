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

class TTransp : public TObjetoModelo {};
class TCobr : public TObjetoModelo {};
class TpagCollectionItem : public TObjetoModelo {};
using TpagCollection = TColecao<TpagCollectionItem>;
class TInfAdic : public TObjetoModelo {};
class TExporta : public TObjetoModelo {};
class TCompra : public TObjetoModelo {};
class TCana : public TObjetoModelo {};
class TSignature : public TObjetoModelo {};
class TinfNFeSupl : public TObjetoModelo {};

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
