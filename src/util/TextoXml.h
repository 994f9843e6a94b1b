#pragma once
// Stateless text routines of the loading road: the UTF-8 declaration, conversions
// between bytes and text, character entities and signature detection. They know
// nothing of the invoice layout.
#include "util/Texto.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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
// The document's markup is its own: text an entity reference stands for is never
// markup, and neither is the text of a comment, of a CDATA section, of a processing
// instruction or of the document type declaration. These sections are found from the
// text's start, each from its opening to its first closing ("<!--" ... "-->",
// "<![CDATA[" ... "]]>", "<?" ... "?>", "<!DOCTYPE" ... the '>' after any internal
// subset, whose quoted literals, comments and instructions are passed over); one that is
// never closed is no section, and the text stays as it is written there.
enum class TipoSecao : std::uint8_t { Comentario, CDATA, Instrucao, Doctype };
struct SecaoSemMarcas {
    TipoSecao tipo;
    std::size_t inicio, fim; // from its '<' (from 0) to just past its closing
};
// The sections of the text, in text order.
template <class Char>
void AcharSecoes(std::basic_string_view<Char> texto, std::vector<SecaoSemMarcas>& secoes);
// The text the tag reader reads a document from: comments, processing instructions and
// the document type declaration are taken out (a blank stands in for one that follows
// "<" or "</", which would otherwise join what follows to it) and each CDATA section
// becomes its content with '&', '<' and '>' written as references, so that every '<' left
// is the document's own markup. Entity references stay as they are written: a value's
// are decoded when the value is read (ValorDecodificado). `secoes`, when given, are the
// text's sections as AcharSecoes finds them (known from a text it is a piece of).
void IsolarMarcacao(Texto& texto, const std::vector<SecaoSemMarcas>* secoes = nullptr);
// How many of the first characters of a text of `tamanho` characters with these sections
// IsolarMarcacao leaves as they are (it writes the rest anew); 0 when it writes it all.
std::size_t InicioMantido(const std::vector<SecaoSemMarcas>& secoes, std::size_t tamanho);
// A value's content with its entity references replaced as ConverterEntidades replaces
// them; the content itself when it has none, else the decoded text, held in `guarda`.
inline TextoView ValorDecodificado(TextoView conteudo, Texto& guarda);
// The same, telling whether the content held a reference: when it held none, the value
// holds none either (SemReferencias need not look again).
inline TextoView ValorDecodificado(TextoView conteudo, Texto& guarda, bool& tinhaReferencias);
// Raises EConvertError for a malformed hexadecimal character reference.
Texto DecodificarValorXml(TextoView texto);
// Whether a value holds no entity reference (no '&'): DecodificarValorXml then gives the
// value trimmed, as it stands.
inline bool SemReferencias(TextoView valor) { return AcharCaractere(valor, u'&') == TextoView::npos; }

// The decoding half of ValorDecodificado, for a content with references.
TextoView DecodificarValorComReferencias(TextoView conteudo, Texto& guarda);
inline TextoView ValorDecodificado(TextoView conteudo, Texto& guarda, bool& tinhaReferencias)
{
    // Most values are a few characters long: looked at here four at a time, sooner than by
    // a call. A word of four characters holds a '&' when one of them, made zero by the
    // exclusive or, borrows in the subtraction (exact for "any of them").
    bool referencias = false;
    const std::size_t n = conteudo.size();
    if (n < 4) {
        for (const char16_t c : conteudo)
            referencias |= c == u'&';
    } else if (n <= 32) {
        constexpr std::uint64_t kEComercial = 0x0026002600260026ull, kUm = 0x0001000100010001ull,
                                kAlto = 0x8000800080008000ull;
        const auto bloco = [&](std::size_t i) {
            std::uint64_t x;
            std::memcpy(&x, conteudo.data() + i, sizeof x);
            x ^= kEComercial;
            return (x - kUm) & ~x & kAlto;
        };
        std::uint64_t achados = 0;
        std::size_t i = 0;
        for (; i + 4 <= n; i += 4)
            achados |= bloco(i);
        if (i < n)
            achados |= bloco(n - 4);
        referencias = achados != 0;
    } else {
        referencias = !SemReferencias(conteudo);
    }
    tinhaReferencias = referencias;
    return referencias ? DecodificarValorComReferencias(conteudo, guarda) : conteudo;
}
inline TextoView ValorDecodificado(TextoView conteudo, Texto& guarda)
{
    bool tinhaReferencias;
    return ValorDecodificado(conteudo, guarda, tinhaReferencias);
}

} // namespace tallora
