#pragma once
// The closing groups after the totals: transport, billing and payment, additional
// information and trailing groups, signature and protocol.
#include "model/Colecao.h"
#include "model/ConversaoFechamento.h"
#include "model/ConversaoNFe.h"
#include "model/Declaracao.h"
#include "model/Regras.h"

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
class TProcNFe : public TObjetoModelo {};
class TinfNFeSupl : public TObjetoModelo {};

} // namespace tallora
