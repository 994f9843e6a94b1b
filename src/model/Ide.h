#pragma once
// The identification group `ide`: the document's header and its referenced documents.
#include "model/Campos.h"
#include "model/NFe.h"

namespace tallora {

template <> struct Declaracao<TIde> { static std::span<const Campo<TIde>> Campos(); };
template <> struct Declaracao<TNFrefCollectionItem> { static std::span<const Campo<TNFrefCollectionItem>> Campos(); };
template <> struct Declaracao<TRefNF> { static std::span<const Campo<TRefNF>> Campos(); };
template <> struct Declaracao<TRefNFP> { static std::span<const Campo<TRefNFP>> Campos(); };
template <> struct Declaracao<TRefECF> { static std::span<const Campo<TRefECF>> Campos(); };

// Reads `ide` and its `NFref` groups from the whole text. An absent `ide` changes
// nothing, not even the list of referenced documents; a malformed date raises.
void LerIde(TLeitor& leitor, TIde& ide, double versao);

} // namespace tallora
