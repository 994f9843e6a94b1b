#pragma once
// How a file's bytes are meant: a byte-order mark selects the encoding; without one, the
// XML declaration names it; without an encoding declaration the file is UTF-8 (as XML
// has it) when its bytes are valid UTF-8, and otherwise it is read by the ANSI code page.
#include "util/Texto.h"

#include <cstddef>
#include <string_view>

namespace tallora {

enum class Codificacao { Ansi, Utf8, Utf16LE, Utf16BE };

struct CodificacaoArquivo {
    Codificacao codificacao = Codificacao::Ansi;
    std::size_t marca = 0; // bytes of the byte-order mark, which are not text
};

CodificacaoArquivo DetectarCodificacao(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong form, no surrogate, nothing
// above U+10FFFF) and at least one of them is not ASCII: an ASCII file reads the same
// either way.
bool Utf8NaoAscii(std::string_view bytes);

// UTF-16 code units, two bytes each in the given order; an odd last byte becomes U+FFFD.
Texto DecodificarUtf16(std::string_view bytes, bool bigEndian);

} // namespace tallora
