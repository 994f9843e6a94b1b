#pragma once
// The names the model's reader looks up, for the tag index of each document's text: every
// element a declaration row names, and the few that the reader's hooks name themselves.
#include "util/IndiceTags.h"

namespace tallora {

const TDicionarioTags& DicionarioDoModelo();

// A tag resolved once in the model's dictionary: callers keep it in a static.
inline TNomeTag TagDoModelo(TextoView nome) { return DicionarioDoModelo().Nome(nome); }

} // namespace tallora
