#pragma once
// The totals group: ICMS totals (with the invoice total vNF the tally lists), municipal
// service tax totals and withheld federal taxes.
#include "model/Campos.h"
#include "model/NFe.h"

namespace tallora {

template <> struct Declaracao<TICMSTot> { static std::span<const Campo<TICMSTot>> Campos(); };
template <> struct Declaracao<TISSQNtot> { static std::span<const Campo<TISSQNtot>> Campos(); };
template <> struct Declaracao<TretTrib> { static std::span<const Campo<TretTrib>> Campos(); };
template <> struct Declaracao<TTotal> { static std::span<const Campo<TTotal>> Campos(); };

// Reads `total` from the whole text; an absent group changes nothing.
void LerTotal(TLeitor& leitor, TTotal& total, double versao);

} // namespace tallora
