#pragma once
// Stateless text routines of the loading road: the UTF-8 declaration, conversions
// between bytes and text, character entities and signature detection. They know
// nothing of the invoice layout.
#include "util/Texto.h"

#include <string>
#include <string_view>

namespace tallora {

// A byte sequence with the code page its bytes are meant in.
enum class PaginaCodigo { Ansi, Utf8 };
struct CadeiaBytes {
    std::string bytes;
    PaginaCodigo pagina = PaginaCodigo::Ansi;
};

// The encoding that the XML declaration names: the declaration is the "<?xml" piece that
// begins within the text's first 50 characters, through its '>'; its encoding may be
// quoted either way, with blanks around the '=', in any letter case.
enum class CodificacaoDeclarada { Nenhuma, Utf8, Outra };
CodificacaoDeclarada LerCodificacaoDeclarada(TextoView texto);
// How many characters from the text's start LerCodificacaoDeclarada can look at.
constexpr std::size_t kAlcanceDeclaracao = 50 + 1024;
bool DeclaracaoIndicaUTF8(TextoView texto);
Texto LocalizarDeclaracao(TextoView texto);
Texto RetirarDeclaracao(TextoView texto);
// The UTF-8 bytes of the text, marked as ANSI: read back by the ANSI code page they
// give one character per byte.
CadeiaBytes CodificarEmUTF8(TextoView texto);
Texto DecodificarUTF8(std::string_view bytes);
Texto DecodificarAnsi(std::string_view bytes);
Texto DecodificarBytes(std::string_view bytes, bool utf8);
Texto NormalizarTextoCarregado(TextoView texto);
Texto GarantirDeclaracaoUTF8(TextoView texto);
bool PossuiAssinatura(TextoView texto);
Texto TrocarSeContem(TextoView texto, TextoView trecho, TextoView substituto);
Texto ConverterEntidades(std::string_view bytes, bool decodificar, bool utf8);
// The decoding half of ConverterEntidades, on text already decoded, in place.
void DecodificarEntidades(Texto& texto);
// Raises EConvertError for a malformed hexadecimal character reference.
Texto DecodificarValorXml(TextoView texto);
// Whether a value holds no entity reference (no '&'): DecodificarValorXml then gives the
// value trimmed, as it stands.
inline bool SemReferencias(TextoView valor) { return AcharCaractere(valor, u'&') == TextoView::npos; }

} // namespace tallora
