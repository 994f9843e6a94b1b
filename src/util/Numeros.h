#pragma once
// Conversions of text to numbers, dates and times; each function states the texts it
// accepts and the message with which it refuses the others.
#include "util/Texto.h"

#include <cstdint>

namespace tallora {

// Whole days since 30 December 1899 plus the fraction of the day.
using TDateTime = double;

// Text to a 32-bit integer: leading blanks, an optional sign,
// decimal digits or hexadecimal digits after '$' or 0x, nothing after them.
bool TentarStrToInt(TextoView texto, std::int32_t& valor);
// The same; a text that does not convert raises EConvertError with the message
// "'<text>' is not a valid integer value".
std::int32_t StrToInt(TextoView texto);

// Decimal text to a double: trimmed; '.' and ',' both act as the decimal separator;
// an optional sign, digits with at most one separator, an optional exponent. A text
// that does not convert raises EConvertError.
double ConverterDecimal(TextoView texto);
// The same, with `padrao` for an empty text or one that does not convert.
double ConverterDecimalPadrao(TextoView texto, double padrao);
// The ten-thousandths of a plain amount (an optional sign, digits, at most one point or
// comma and at most four decimals, below 4.5 * 10^11 in size), exactly as converting it
// to a double and scaling that by 10000 gives them: the double is then within half a
// count of the amount. False for any other text, which is left to that conversion.
bool ContagemDeDecimalSimples(TextoView texto, std::int64_t& contagem);

// Calendar parts to a TDateTime. Impossible dates and times raise EConvertError.
TDateTime EncodeDate(int ano, int mes, int dia);
TDateTime EncodeTime(int hora, int minuto, int segundo, int milissegundo);

// The calendar parts of a TDateTime (for printing).
struct PartesDataHora {
    int ano, mes, dia, hora, minuto, segundo;
};
PartesDataHora DecodeDateTime(TDateTime valor);

} // namespace tallora
