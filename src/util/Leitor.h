#pragma once
// The tag reader: reads values out of one XML document held as a single text by plain
// substring search, with no parse tree. A stack of group texts, one per nesting level,
// narrows each search to the group last extracted at the level above.
#include "util/Currency.h"
#include "util/Numeros.h"
#include "util/Texto.h"
#include "util/TipoCampo.h"

#include <array>
#include <cstdint>
#include <istream>
#include <string>

namespace tallora {

// The tagged value a lookup gives: nothing, an integer, a floating-point number, a date
// or a text. Callers convert it to the type of the field that receives it.
class TValorCampo {
public:
    enum class Tipo : std::uint8_t { Nada, Inteiro, Real, Data, Texto };

    TValorCampo() = default;
    static TValorCampo DeInteiro(std::int32_t v);
    static TValorCampo DeReal(double v);
    static TValorCampo DeData(TDateTime v);
    static TValorCampo DeTexto(Texto v);

    Tipo TipoValor() const { return tipo_; }
    // An integer as its decimal text (0 gives "0"), a number as its shortest text.
    Texto ComoTexto() const;
    std::int32_t ComoInteiro() const;
    // A date is its TDateTime number.
    double ComoDouble() const;
    // Raises EOverflow beyond the Currency range.
    Currency ComoCurrency() const;

private:
    Tipo tipo_ = Tipo::Nada;
    std::int32_t inteiro_ = 0;
    double real_ = 0;
    Texto texto_;
};

class TLeitor {
public:
    TLeitor() = default;

    const Texto& Arquivo() const { return FArquivo; }
    void Arquivo(Texto texto) { FArquivo = std::move(texto); }
    const Texto& Grupo() const { return FGrupo; }
    void Grupo(Texto texto) { FGrupo = std::move(texto); }

    // The group from its opening tag through the first closing tag that follows, found
    // inside the group last extracted at level `nivel` - 1 (level 0 is the whole text);
    // `item` k picks the opening tag between the (k-1)-th and k-th closing tag. Empty
    // text when not found. `nivel` outside 1..10 raises EListError.
    Texto rExtrai(int nivel, TextoView TagInicio, TextoView TagFim = {}, int item = 1);
    // The content of the first element <TAG> of the current group (tag names compared
    // without regard to case), converted by the kind.
    TValorCampo rCampo(TpcnTipoCampo Tipo, TextoView TAG, TextoView TAGparada = {}) const;
    // The CNPJ of the current group, or its CPF when the CNPJ is empty.
    Texto rCampoCNPJCPF(TextoView TAGparada = {}) const;
    // The value of the first `Atributo` (written with its equals sign) after `Tag`.
    TValorCampo rAtributo(TextoView Atributo, TextoView Tag = {}) const;
    // The file's lines (a byte-order mark selects the encoding, else the ANSI code page)
    // joined with CR LF. Raises EFOpenError when the file cannot be read.
    bool CarregarArquivo(const std::string& CaminhoArquivo);
    // The stream's whole text, read by the ANSI code page.
    bool CarregarArquivo(std::istream& Stream);

    static std::size_t PosLast(TextoView SubStr, TextoView S);

private:
    // Content of the first <N> (N already trimmed and upper case) of the current group.
    TextoView Conteudo(TextoView N, TextoView TAGparada) const;

    Texto FArquivo;
    Texto FGrupo;
    // Levels 1 to 10; level 0 is always the whole text.
    std::array<Texto, 11> FNivel;
};

} // namespace tallora
