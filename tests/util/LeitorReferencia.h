#pragma once
// The tag reader's searches as plain scans that copy every group: the behaviour the tag
// index must reproduce. The differential test runs both side by side.
#include "util/Texto.h"

#include <array>

namespace tallora::referencia {

class TLeitorReferencia {
public:
    const Texto& Arquivo() const { return FArquivo; }
    void Arquivo(Texto texto) { FArquivo = std::move(texto); }
    // A document's text, with only its own markup left as markup (as IsolarMarcacao
    // leaves it for the tag reader): comments, processing instructions and the document
    // type declaration taken out, CDATA sections written as text with references.
    void ArquivoDoDocumento(TextoView texto) { FArquivo = SoMarcacao(texto); }
    static Texto SoMarcacao(TextoView texto);
    // A value's entity references replaced, row after row of the table, then as an
    // attribute's or a text's value is decoded.
    static Texto DecodificarValor(TextoView valor);
    const Texto& Grupo() const { return FGrupo; }
    void Grupo(Texto texto) { FGrupo = std::move(texto); }

    // `nivel` must be 1 to 10.
    Texto rExtrai(int nivel, TextoView TagInicio, TextoView TagFim = {}, int item = 1);
    // The trimmed content of the first <TAG> of the current group, before conversion.
    TextoView Conteudo(TextoView TAG, TextoView TAGparada = {}) const;
    // The attribute's value before entity decoding; empty when not found.
    TextoView Atributo(TextoView Atributo, TextoView Tag = {}) const;

private:
    Texto FArquivo;
    Texto FGrupo;
    std::array<Texto, 11> FNivel;
};

} // namespace tallora::referencia
