#pragma once
// The names the model's reader looks up, for the tag index of each document's text: every
// element a declaration row names, and the few that the reader's hooks name themselves.
#include "util/DicionarioTags.h"

#include <cstdint>

namespace tallora {

const TDicionarioTags& DicionarioDoModelo();

// The reader's engine. The indexed one, the default, answers the searches of a document
// from an index of its tags and tables of its groups; the plain one scans the text at
// every search, with no index, table or cache. Both give the same results, and the
// plain one is what the indexed one is held to (the sameness fuzzer reads every input
// both ways). TALLORA_READER=plain in the environment chooses the plain engine for a
// whole run; any other value, or none, the indexed one.
enum class MotorLeitura : std::uint8_t { Indexado, Plano };
MotorLeitura MotorDeLeitura();
// For the documents read from now on, by every thread.
void UsarMotorLeitura(MotorLeitura motor);
// The dictionary a reader of the model is given: the model's for the indexed engine, the
// dictionary of no name for the plain one.
const TDicionarioTags& DicionarioDeLeitura();

// A tag resolved once in the model's dictionary: callers keep it in a static.
inline TNomeTag TagDoModelo(TextoView nome) { return DicionarioDoModelo().Nome(nome); }

} // namespace tallora
