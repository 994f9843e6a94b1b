/*
 * Turns the raw content of an XML element into a tagged value, and that value into whichever type
 * the receiving field needs. ConverterConteudo picks a conversion by field kind and wraps the
 * result through one of the De... factories, which set the tag together with the one member that
 * holds it. The Como... readers then switch on that tag, so a member is read only under the tag
 * that filled it. Real and date values share the same double and differ only by tag. An untagged
 * value reads as empty text or zero.
 */
#include "util/ValorCampo.h"

#include "util/Excecoes.h"
#include "util/TextoXml.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tallora {

TValorCampo TValorCampo::DeInteiro(std::int32_t v)
{
    TValorCampo r;
    r.tipo_ = Tipo::Inteiro;
    r.inteiro_ = v;
    return r;
}

TValorCampo TValorCampo::DeReal(double v)
{
    TValorCampo r;
    r.tipo_ = Tipo::Real;
    r.real_ = v;
    return r;
}

TValorCampo TValorCampo::DeData(TDateTime v)
{
    TValorCampo r;
    r.tipo_ = Tipo::Data;
    r.real_ = v;
    return r;
}

TValorCampo TValorCampo::DeTexto(Texto v)
{
    TValorCampo r;
    r.tipo_ = Tipo::Texto;
    r.texto_ = std::move(v);
    return r;
}

Texto TValorCampo::ComoTexto() &&
{
    if (tipo_ == Tipo::Texto)
        return std::move(texto_);
    // The cast to const selects the copying overload; without it this call would pick the rvalue
    // one again and recurse without end.
    return static_cast<const TValorCampo&>(*this).ComoTexto();
}

Texto TValorCampo::ComoTexto() const&
{
    switch (tipo_) {
    case Tipo::Nada:
        return {};
    case Tipo::Inteiro:
        return DeUtf8(std::to_string(inteiro_));
    case Tipo::Real:
    case Tipo::Data: {
        // At most fifteen significant digits, trailing zeros dropped, with an exponent below
        // 0.0001 and from 10^15 on (1e-05, 1e+15); a point as the separator, never the
        // locale's comma.
        char buffer[40];
        auto fim = std::to_chars(buffer, buffer + sizeof buffer, real_, std::chars_format::general, 15).ptr;
        // to_chars writes no terminating null, so the length comes from the end pointer it
        // returned.
        return DeUtf8(std::string_view(buffer, std::size_t(fim - buffer)));
    }
    case Tipo::Texto:
        return texto_;
    }
    return {};
}

std::int32_t TValorCampo::ComoInteiro() const
{
    switch (tipo_) {
    case Tipo::Inteiro:
        return inteiro_;
    case Tipo::Real:
    case Tipo::Data:
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A date's time fraction takes
        // part in the rounding too.
        return static_cast<std::int32_t>(std::llround(real_));
    case Tipo::Texto:
        return StrToInt(texto_);
    case Tipo::Nada:
        break;
    }
    return 0;
}

double TValorCampo::ComoDouble() const
{
    switch (tipo_) {
    case Tipo::Inteiro:
        return inteiro_;
    case Tipo::Real:
    case Tipo::Data:
        return real_;
    case Tipo::Texto:
        return ConverterDecimal(texto_);
    case Tipo::Nada:
        break;
    }
    return 0;
}

Currency TValorCampo::ComoCurrency() const
{
    // Integers skip the double and scale exactly to ten-thousandths: 15 becomes a count of 150000.
    // Widening to 64 bits comes before the multiplication, which could overflow 32.
    if (tipo_ == Tipo::Inteiro)
        return Currency::DeContagem(std::int64_t(inteiro_) * 10000);
    return Currency::DeDouble(ComoDouble());
}

namespace {

// Cuts a date or time field at its fixed positions and converts each piece.
struct Corte {
    // Positions count from 1, so {1, 4} is the first four characters.
    int inicio, tamanho;
};

int Peca(TextoView conteudo, Corte c) { return StrToInt(Copiar(conteudo, c.inicio, c.tamanho)); }

TDateTime Data(TextoView conteudo, Corte ano, Corte mes, Corte dia)
{
    int a = Peca(conteudo, ano), m = Peca(conteudo, mes), d = Peca(conteudo, dia);
    return EncodeDate(a, m, d);
}

TDateTime Hora(TextoView conteudo, Corte hora, Corte minuto, Corte segundo)
{
    int h = Peca(conteudo, hora), m = Peca(conteudo, minuto), s = Peca(conteudo, segundo);
    return EncodeTime(h, m, s, 0);
}

// Keeps only the ASCII digits, so "1.234" reads as 1234 and a sign is dropped. A failed conversion
// gives 0 instead of an exception.
std::int32_t InteiroDosDigitos(TextoView conteudo)
{
    Texto digitos;
    for (char16_t c : conteudo)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    std::int32_t valor = 0;
    return TentarStrToInt(digitos, valor) ? valor : 0;
}

} // namespace

TValorCampo ConverterConteudo(TpcnTipoCampo Tipo, TextoView TAG, TextoView conteudo)
{
    switch (Tipo) {
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
        // The literal is split before "do" because a hexadecimal escape absorbs every hex digit
        // after it, and 'd' is one.
        throw Exception("Tag <" + ParaUtf8(MaiusculasAscii(Aparar(TAG))) + "> com conte\xC3\xBA" "do inv\xC3\xA1lido. " +
                        ParaUtf8(conteudo));
    case tcStr:
        return TValorCampo::DeTexto(DecodificarValorXml(conteudo));
    case tcEsp:
        // Kept exactly as written: no trimming and no entity decoding, unlike tcStr.
        return TValorCampo::DeTexto(Texto(conteudo));
    case tcInt:
        return TValorCampo::DeInteiro(InteiroDosDigitos(conteudo));
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe10:
        // An empty decimal is tagged as an integer, not a real, which callers of TipoValor can
        // see.
        if (conteudo.empty())
            return TValorCampo::DeInteiro(0);
        return TValorCampo::DeReal(ConverterDecimalPadrao(conteudo, 0));
    default:
        break;
    }

    // Date and time kinds: an empty content is day 0.
    if (conteudo.empty())
        return TValorCampo::DeData(0);
    TDateTime valor = 0;
    try {
        switch (Tipo) {
        case tcDat:
            // "2024-03-15" is cut into 2024, 03 and 15; the separators are skipped without being
            // checked.
            valor = Data(conteudo, {1, 4}, {6, 2}, {9, 2});
            break;
        case tcDatHor:
            valor = Data(conteudo, {1, 4}, {6, 2}, {9, 2});
            // The time is added as a fraction of a day: 10:30:00 adds 0.4375. Anything after the
            // seconds, such as a zone offset, is ignored.
            valor += Hora(conteudo, {12, 2}, {15, 2}, {18, 2});
            break;
        case tcHor:
            valor = Hora(conteudo, {1, 2}, {4, 2}, {7, 2});
            break;
        case tcDatCFe:
            valor = Data(conteudo, {1, 4}, {5, 2}, {7, 2});
            break;
        case tcHorCFe:
            valor = Hora(conteudo, {1, 2}, {3, 2}, {5, 2});
            break;
        case tcDatVcto:
            // Day first: "15/03/2024" has its year at position 7.
            valor = Data(conteudo, {7, 4}, {4, 2}, {1, 2});
            break;
        case tcDatHorCFe:
            // No separators: in "20240315103000" the hour starts at position 9.
            valor = Data(conteudo, {1, 4}, {5, 2}, {7, 2});
            valor += Hora(conteudo, {9, 2}, {11, 2}, {13, 2});
            break;
        default:
            break;
        }
    } catch (const EConvertError&) {
        // The piece that failed says little: name the field and show its whole content.
        const bool hora = Tipo == tcHor || Tipo == tcHorCFe;
        std::string mostrado = ParaUtf8(conteudo.substr(0, 40));
        if (conteudo.size() > 40)
            mostrado += "\xE2\x80\xA6";
        // Kinds holding both date and time are reported as an invalid date, even when the time
        // piece failed.
        throw EConvertError(ParaUtf8(Aparar(TAG)) + ": '" + mostrado +
                            (hora ? "' n\xC3\xA3o \xC3\xA9 uma hora v\xC3\xA1lida" : "' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"));
    }
    return TValorCampo::DeData(valor);
}

} // namespace tallora
