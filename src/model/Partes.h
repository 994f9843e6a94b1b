#pragma once
// The parties of a document: issuer, stand-alone issue office, recipient, pick-up and
// delivery places, and the parties allowed to obtain the document's XML.
#include "model/Campos.h"
#include "model/NFe.h"

namespace tallora {

template <> struct Declaracao<TEndereco> { static std::span<const Campo<TEndereco>> Campos(); };
template <> struct Declaracao<TEmit> { static std::span<const Campo<TEmit>> Campos(); };
template <> struct Declaracao<TAvulsa> { static std::span<const Campo<TAvulsa>> Campos(); };
template <> struct Declaracao<TDest> { static std::span<const Campo<TDest>> Campos(); };
template <> struct Declaracao<TLocal> { static std::span<const Campo<TLocal>> Campos(); };
template <> struct Declaracao<TautXMLCollectionItem> {
    static std::span<const Campo<TautXMLCollectionItem>> Campos();
};

// Each reads its group from the whole text; an absent group changes nothing, except
// that an absent `dest` makes the recipient a non-contributor and that the `autXML`
// list is always emptied first.
void LerEmit(TLeitor& leitor, TEmit& emit, double versao);
void LerAvulsa(TLeitor& leitor, TAvulsa& avulsa, double versao);
void LerDest(TLeitor& leitor, TDest& dest, double versao);
// `retirada` or `entrega`.
void LerLocal(TLeitor& leitor, TextoView tag, TLocal& local, double versao);
void LerAutXML(TLeitor& leitor, TautXMLCollection& autXML, double versao);

} // namespace tallora
