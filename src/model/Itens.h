#pragma once
// The items of a document (`det`) with their products, product specifics and taxes.
#include "model/Colecao.h"
#include "model/ConversaoItens.h"
#include "model/ConversaoNFe.h"
#include "model/Declaracao.h"
#include "model/Regras.h"

namespace tallora {

class TDetCollectionItem : public TObjetoModelo {};
using TDetCollection = TColecao<TDetCollectionItem>;
// The item stage: the items are cut out of a copy of the text that has passed through
// the ANSI code page, and the whole text is then restored from that copy.
void LerItens(ContextoLeitura& ctx, TDetCollection& det);

} // namespace tallora
