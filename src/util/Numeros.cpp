#include "util/Numeros.h"

#include "util/Excecoes.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tallora {

// Leading spaces are skipped but trailing ones make the text invalid, since the digit loop must
// consume everything to the end. The sign comes before the base prefix, so "-$10" gives -16.
bool TentarStrToInt(TextoView texto, std::int32_t& valor)
{
    std::size_t i = 0, n = texto.size();
    while (i < n && texto[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == u'+' || texto[i] == u'-')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && texto[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && texto[i] == u'0' && (texto[i + 1] == u'x' || texto[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Rejects an empty text as well as a lone sign or prefix, such as "-" or "0x".
    if (i >= n)
        return false;
    std::uint64_t acumulado = 0;
    for (; i < n; ++i) {
        char16_t c = texto[i];
        int digito;
        if (c >= u'0' && c <= u'9')
            digito = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digito = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digito = c - u'A' + 10;
        else
            return false;
        acumulado = acumulado * std::uint64_t(base) + std::uint64_t(digito);
        // Checked at each digit, so the 64-bit accumulator cannot wrap however long the text is.
        if (acumulado > 0xFFFFFFFFull)
            return false;
    }
    if (base == 10) {
        // The negative range reaches one further than the positive: "-2147483648" is accepted and
        // "2147483648" is not. The negation below is done in 64 bits because that magnitude does
        // not fit in 32.
        const std::uint64_t maximo = negativo ? 2147483648ull : 2147483647ull;
        if (acumulado > maximo)
            return false;
        valor = negativo ? std::int32_t(-std::int64_t(acumulado)) : std::int32_t(acumulado);
    } else {
        // A hexadecimal text names the 32 bits directly.
        auto bits = static_cast<std::uint32_t>(acumulado);
        // "$FFFFFFFF" therefore gives -1; the subtraction is unsigned so that negating wraps
        // instead of overflowing.
        valor = static_cast<std::int32_t>(negativo ? 0u - bits : bits);
    }
    return true;
}

std::int32_t StrToInt(TextoView texto)
{
    std::int32_t valor = 0;
    if (!TentarStrToInt(texto, valor))
        throw EConvertError("'" + ParaUtf8(texto) + "' is not a valid integer value");
    return valor;
}

namespace {

// A plain amount: an optional sign, at most 19 digits and at most one point or comma,
// nothing else (the text already trimmed). The digits make `mantissa`; `decimais` counts
// those after the separator, -1 without one.
struct DecimalLido {
    bool negativo = false;
    std::uint64_t mantissa = 0;
    int digitos = 0, decimais = -1;
};

// In line where it is called: an amount's text is read for every field of the kind.
[[gnu::always_inline]] inline bool LerDecimalSimples(TextoView texto, DecimalLido& lido)
{
    const char16_t* p = texto.data();
    const char16_t* const fim = p + texto.size();
    lido.negativo = p < fim && *p == u'-';
    if (p < fim && (*p == u'+' || *p == u'-'))
        ++p;
    // Nineteen digits and a separator at most: a longer text has too many digits, or
    // more than one character that is not a digit.
    if (fim - p > 20)
        return false;
    std::uint64_t mantissa = 0;
    auto digitos = [&] {
        const char16_t* inicio = p;
        for (; p < fim && unsigned(*p - u'0') < 10; ++p)
            mantissa = mantissa * 10 + unsigned(*p - u'0');
        return int(p - inicio);
    };
    lido.digitos = digitos();
    lido.decimais = -1;
    if (p < fim) {
        if (*p != u'.' && *p != u',')
            return false;
        ++p;
        lido.decimais = digitos();
        lido.digitos += lido.decimais;
        if (p < fim)
            return false;
    }
    lido.mantissa = mantissa;
    return lido.digitos > 0 && lido.digitos <= 19;
}

// The usual amount, whose digits make an integer below 2^53 with at most 22 decimals:
// the integer and the power of ten are then exact doubles, and their quotient is the
// correctly rounded value of the text, as the general conversion gives it. False leaves
// the text to that conversion.
bool DecimalSimples(TextoView texto, double& valor)
{
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    DecimalLido lido;
    if (!LerDecimalSimples(texto, lido) || lido.mantissa > (std::uint64_t(1) << 53) || lido.decimais > 22)
        return false;
    // "12,50" has mantissa 1250 and 2 decimals, giving 1250 / 100 = 12.5.
    const double resultado = double(lido.mantissa) / kPotencias[lido.decimais < 0 ? 0 : lido.decimais];
    valor = lido.negativo ? -resultado : resultado;
    return true;
}

// Takes the texts the quick path declines, such as those with an exponent or more than 19 digits,
// by rewriting them in the form std::from_chars reads: "1,5e3" becomes "1.5e3", giving 1500. The
// sign is kept apart because from_chars refuses a leading plus.
bool TentarDecimal(TextoView bruto, double& valor)
{
    TextoView texto = Aparar(bruto);
    if (DecimalSimples(texto, valor))
        return true;
    std::string ascii;
    ascii.reserve(texto.size());
    std::size_t i = 0, n = texto.size();
    bool negativo = false;
    if (i < n && (texto[i] == u'+' || texto[i] == u'-')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    int digitos = 0;
    bool separador = false;
    for (; i < n; ++i) {
        char16_t c = texto[i];
        if (c >= u'0' && c <= u'9') {
            ascii += char(c);
            ++digitos;
        } else if (c == u'.' || c == u',') {
            // A second separator is an error, so grouped thousands such as "1.234,56" are refused.
            if (separador)
                return false;
            separador = true;
            ascii += '.';
        } else {
            break;
        }
    }
    if (digitos == 0)
        return false;
    if (i < n && (texto[i] == u'e' || texto[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (texto[i] == u'+' || texto[i] == u'-'))
            ascii += char(texto[i++]);
        int expoente = 0;
        for (; i < n && texto[i] >= u'0' && texto[i] <= u'9'; ++i, ++expoente)
            ascii += char(texto[i]);
        if (expoente == 0)
            return false;
    }
    if (i != n)
        return false;
    double resultado = 0;
    auto [fim, erro] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), resultado);
    // A magnitude outside the range of a double fails here too.
    if (erro != std::errc() || fim != ascii.data() + ascii.size() || !std::isfinite(resultado))
        return false;
    valor = negativo ? -resultado : resultado;
    return true;
}

bool EhBissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

// `mes` must already be within 1..12, as it indexes the table; EncodeDate tests it before calling.
int DiasNoMes(int ano, int mes)
{
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (mes == 2 && EhBissexto(ano)) ? 29 : dias[mes - 1];
}

// Days from 1 January 1970 of a proleptic Gregorian date, and back.
long long DiasDesdeEpoca(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, so that the leap day falls at the end of the year and January
    // and February belong to the year before.
    y -= m <= 2;
    // Division truncates towards zero; the shift by 399 makes it round down for negative years,
    // keeping `yoe` within 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year with 1 March as 0: 1 January has shifted month 10, giving (153 * 10 + 2) / 5
    // = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void DataDosDias(long long z, int& ano, int& mes, int& dia)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days from the day count before dividing, so the last day of a leap year
    // does not spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    dia = int(doy - (153 * mp + 2) / 5 + 1);
    mes = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year that follows their March-based one.
    ano = int(y + (mes <= 2));
}

// This is -25569, so 1 January 1970 encodes as 25569.
const long long kDiasAteBase = DiasDesdeEpoca(1899, 12, 30);

} // namespace

double ConverterDecimal(TextoView texto)
{
    double valor = 0;
    if (!TentarDecimal(texto, valor))
        throw EConvertError("'" + ParaUtf8(texto) + "' is not a valid floating point value");
    return valor;
}

// Counts ten-thousandths without passing through a double: "12,5" is mantissa 125 with 1 decimal,
// scaled three times to 125000. False does not mean the text is no number, only that it is not a
// short plain one; "1.23450" is declined for its fifth decimal.
bool ContagemDeDecimalSimples(TextoView texto, std::int64_t& contagem)
{
    DecimalLido lido;
    if (!LerDecimalSimples(Aparar(texto), lido) || lido.digitos > 15 || lido.decimais > 4)
        return false;
    std::uint64_t valor = lido.mantissa;
    // Fifteen digits scaled by at most 10000 stay below 10^19, which fits in 64 bits.
    for (int d = lido.decimais < 0 ? 0 : lido.decimais; d < 4; ++d)
        valor *= 10;
    // Below 2^52 counts the double's error is under half a count.
    if (valor >= (std::uint64_t(1) << 52))
        return false;
    contagem = lido.negativo ? -std::int64_t(valor) : std::int64_t(valor);
    return true;
}

// An empty text also yields `padrao`, since it has no digits.
double ConverterDecimalPadrao(TextoView texto, double padrao)
{
    double valor = 0;
    return TentarDecimal(texto, valor) ? valor : padrao;
}

TDateTime EncodeDate(int ano, int mes, int dia)
{
    if (ano < 1 || ano > 9999 || mes < 1 || mes > 12 || dia < 1 || dia > DiasNoMes(ano, mes))
        throw EConvertError("Invalid argument to date encode");
    return double(DiasDesdeEpoca(ano, unsigned(mes), unsigned(dia)) - kDiasAteBase);
}

TDateTime EncodeTime(int hora, int minuto, int segundo, int milissegundo)
{
    if (hora < 0 || hora > 23 || minuto < 0 || minuto > 59 || segundo < 0 || segundo > 59 ||
        milissegundo < 0 || milissegundo > 999)
        throw EConvertError("Invalid argument to time encode");
    // The result is a fraction of a day below 1: 06:00 is 21600000 / 86400000 = 0.25.
    return (((hora * 60.0 + minuto) * 60.0 + segundo) * 1000.0 + milissegundo) / 86400000.0;
}

PartesDataHora DecodeDateTime(TDateTime valor)
{
    // The whole days count from the base day; the fraction is the time of day, counted
    // away from the base day also for dates before it (-1.25 is 29 December 1899, 06:00).
    double dias = std::trunc(valor);
    // Rounding to the millisecond absorbs the error of the binary fraction, which could otherwise
    // show a time one second early.
    long long ms = std::llround(std::fabs(valor - dias) * 86400000.0);
    // A fraction just under a whole day can round up to 24:00; it becomes midnight of the next day
    // away from the base, which is an earlier date when the value is negative.
    if (ms >= 86400000) {
        ms -= 86400000;
        dias += valor < 0 ? -1 : 1;
    }
    PartesDataHora p{};
    DataDosDias(static_cast<long long>(dias) + kDiasAteBase, p.ano, p.mes, p.dia);
    // What is left below a whole second is dropped, not rounded.
    const long long segundos = ms / 1000;
    p.hora = int(segundos / 3600);
    p.minuto = int(segundos / 60 % 60);
    p.segundo = int(segundos % 60);
    return p;
}

} // namespace tallora
