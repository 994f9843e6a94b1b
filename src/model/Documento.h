#pragma once
// The declaration of the document root and of its identifier: the groups of the model
// that the reader fills, in the root's order. A group joins this list when its reader
// does, so that nothing is printed that the reader leaves untouched.
#include "model/Campos.h"
#include "model/Ide.h"
#include "model/NFe.h"
#include "model/Partes.h"
#include "model/Total.h"

namespace tallora {

template <> struct Declaracao<TInfNFe> { static std::span<const Campo<TInfNFe>> Campos(); };
template <> struct Declaracao<TNFe> { static std::span<const Campo<TNFe>> Campos(); };

} // namespace tallora
