#pragma once
// The coded values of the closing groups (transport, billing and payment, additional
// information, protocol), declared as those of model/ConversaoNFe.h are.
#include "util/Conversao.h"

namespace tallora {

// Every enumeration of this header (see TALLORA_ENUMERACOES).
#define TALLORA_ENUMERACOES_FECHAMENTO(X)

} // namespace tallora
