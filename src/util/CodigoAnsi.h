#pragma once
// The system's ANSI code page: Windows-1252. Every byte decodes to exactly one UTF-16
// character and back, so positions in a byte string and in its text agree. Characters
// the code page cannot hold are replaced as Windows does: by a similar character where
// there is one (an a with macron becomes a), otherwise by '?'.
#include "util/Texto.h"

#include <string>
#include <string_view>

namespace tallora {

// Bytes read by the ANSI code page: one character per byte.
Texto DecodificarAnsiBytes(std::string_view bytes);
// Text written in the ANSI code page: one byte per UTF-16 code unit.
std::string CodificarAnsiBytes(TextoView texto);
// The text after a trip to the ANSI code page and back.
Texto IdaEVoltaAnsi(Texto texto);
// The text's UTF-8 bytes read back by the ANSI code page: one character per byte.
// With `prefixo` before it, written in the same text.
Texto Utf8ComoAnsi(TextoView texto, TextoView prefixo = {});
// True when every character survives the trip unchanged, so the trip can be skipped.
bool SobreviveAnsi(TextoView texto);
// True when every code unit is below 128.
bool SoAscii(TextoView texto);

} // namespace tallora
