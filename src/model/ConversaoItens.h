#pragma once
// The coded values of the items (products, product specifics and item taxes), declared
// as those of model/ConversaoNFe.h are.
#include "util/Conversao.h"

namespace tallora {

// Every enumeration of this header (see TALLORA_ENUMERACOES).
#define TALLORA_ENUMERACOES_ITENS(X)

} // namespace tallora
