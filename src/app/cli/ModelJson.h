#pragma once
// The document model as JSON: the model's walk (model/Visita.h) handed to the command
// line's JSON writer as it goes, each group an object under the model's property name,
// each list a list, enumerations as their member's name.
#include "app/cli/JsonWriter.h"
#include "model/Eventos.h"
#include "model/NFe.h"
#include "nfe/NotasFiscais.h"

namespace tallora {

// The model's groups as the members of the object that the writer has open.
void WriteModel(const TNFe& nfe, JsonWriter& writer);
// An event or a voiding file's model, the same way.
void WriteModel(const TProcEventoNFe& evento, JsonWriter& writer);
void WriteModel(const TProcInutNFe& inutilizacao, JsonWriter& writer);

// One object of show's list, as a whole: a document is its file name, whether it is
// signed and its model; an event or a voiding file is its file name, its kind ("Tipo":
// "procEventoNFe" or "ProcInutNFe") and its model.
void WriteShowObject(const NotaFiscal& document, JsonWriter& writer);
void WriteShowObject(const EventoNFe& evento, JsonWriter& writer);
void WriteShowObject(const InutilizacaoNFe& inutilizacao, JsonWriter& writer);

} // namespace tallora
