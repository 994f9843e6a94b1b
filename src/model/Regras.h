#pragma once
// The special rules that field rows name (`.regra = ...`): each adjusts a value once it
// has been read by its kind.
#include "model/Declaracao.h"

#include <cstdint>

namespace tallora {

// The CNPJ (the row's element) or, when it is empty, the CPF of the same group.
void OuCPF(ContextoLeitura& ctx, Texto& cnpj);
// An integer 0 is stored as -2.
void ZeroViraMenos2(ContextoLeitura& ctx, std::int32_t& valor);
// An integer 0 is stored as 1058 (Brazil).
void ZeroVira1058(ContextoLeitura& ctx, std::int32_t& valor);
// An empty text is stored as "BRASIL".
void VazioViraBrasil(ContextoLeitura& ctx, Texto& valor);
// The first "<![CDATA[" and then the first "]]>" are removed; any others stay.
void SemMarcasCDATA(ContextoLeitura& ctx, Texto& valor);

} // namespace tallora
