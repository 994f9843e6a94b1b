#pragma once
// The names the model's reader looks up, whose tags the structure of each document's text
// records: every element a declaration row names, and the few that the reader's hooks
// name themselves.
#include "util/DicionarioTags.h"

#include <cstdint>

namespace tallora {

const TDicionarioTags& DicionarioDoModelo();

// The reader's engine. The structured one, the default, answers the searches of a regular
// document from the structure of its tags and the tables of its groups' first tags (a
// document whose tags do not nest as markup does is read by plain scans); the plain one
// scans the text at every search, with no structure or table. Both give the same results, and the
// plain one is what the structured one is held to (the sameness fuzzer reads every input
// both ways). TALLORA_READER=plain in the environment chooses the plain engine for a
// whole run; any other value, or none, the structured one.
enum class MotorLeitura : std::uint8_t { Estruturado, Plano };
MotorLeitura MotorDeLeitura();
// For the documents read from now on, by every thread.
void UsarMotorLeitura(MotorLeitura motor);
// The dictionary a reader of the model is given: the model's for the structured engine, the
// dictionary of no name for the plain one.
const TDicionarioTags& DicionarioDeLeitura();

// A tag resolved once in the model's dictionary: callers keep it in a static.
inline TNomeTag TagDoModelo(TextoView nome) { return DicionarioDoModelo().Nome(nome); }

} // namespace tallora
