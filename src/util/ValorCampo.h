#pragma once
// A field's value as the tag reader gives it, and the conversion of an element's content
// into one by the field's kind.
#include "util/Currency.h"
#include "util/Numeros.h"
#include "util/Texto.h"
#include "util/TipoCampo.h"

#include <cstdint>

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
    Texto ComoTexto() const&;
    // The same, taking a text's characters rather than copying them.
    Texto ComoTexto() &&;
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

// Converts a field's content by the kind; `N` is the tag, for the message of the kinds
// this reader does not read.
TValorCampo ConverterConteudo(TpcnTipoCampo Tipo, TextoView N, TextoView conteudo);

} // namespace tallora
