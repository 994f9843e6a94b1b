#include "util/Currency.h"
#include "util/Excecoes.h"
#include "util/Numeros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

using namespace tallora;

TEST(Currency, ScalesTheDoubleExactlyAndRoundsToTheNearestCount)
{
    struct Caso {
        double valor;
        std::int64_t contagem;
        const char* decimal;
    } casos[] = {
        {1234.56, 12345600, "1234.56"},
        {10.5, 105000, "10.5"},
        {0.03125, 312, "0.0312"},  // exact ties go to the even count
        {0.09375, 938, "0.0938"},
        {0.00005, 1, "0.0001"},    // 0.00005 is slightly above the tie as a double
        {-2.5, -25000, "-2.5"},
        {9999999999999.99, 99999999999999902, "9999999999999.9902"},
        {922337203685477.5, 9223372036854775000, "922337203685477.5"},
    };
    for (const auto& c : casos) {
        Currency v = Currency::DeDouble(c.valor);
        EXPECT_EQ(v.Contagem(), c.contagem) << c.valor;
        EXPECT_EQ(v.ParaTextoDecimal(), c.decimal) << c.valor;
    }
    for (double fora : {922337203685477.6, -922337203685477.7, 1e300, std::numeric_limits<double>::infinity()})
        EXPECT_THROW(Currency::DeDouble(fora), EOverflow) << fora;
}

TEST(ConverterDecimal, TakesPointAndCommaAsTheDecimalSeparator)
{
    struct Caso {
        const char16_t* texto;
        double esperado; // -1 stands for "does not convert"
    } casos[] = {
        {u"1234.56", 1234.56}, {u"1234,56", 1234.56}, {u" 10.5 ", 10.5}, {u"-3", -3},
        {u"1e3", 1000},        {u".5", 0.5},           {u"1.234,56", -1}, {u"abc", -1},
        {u"", -1},             {u"1e", -1},             {u"inf", -1},      {u"12a", -1},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ConverterDecimalPadrao(c.texto, -1), c.esperado) << ParaUtf8(c.texto);
        if (c.esperado == -1) {
            EXPECT_THROW(ConverterDecimal(c.texto), EConvertError);
        }
    }
}

TEST(StrToInt, ReadsBlanksSignAndHexadecimalAndNamesTheTextWhenItFails)
{
    EXPECT_EQ(StrToInt(u"  -42"), -42);
    EXPECT_EQ(StrToInt(u"$E7"), 0xE7);
    EXPECT_EQ(StrToInt(u"0x1F"), 31);
    EXPECT_EQ(StrToInt(u"-2147483648"), std::numeric_limits<std::int32_t>::min());
    for (const char16_t* ruim : {u"", u"12 ", u"2147483648", u"1.5", u"$", u"$G1"}) {
        try {
            StrToInt(ruim);
            ADD_FAILURE() << "converted " << ParaUtf8(ruim);
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + ParaUtf8(ruim) + "' is not a valid integer value");
        }
    }
}

TEST(EncodeDate, CountsDaysFromTheEndOf1899AndRefusesImpossibleDates)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(2019, 5, 10), 43595);
    EXPECT_EQ(EncodeDate(2000, 2, 29), 36585);
    EXPECT_THROW(EncodeDate(2019, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2019, 13, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    auto p = DecodeDateTime(EncodeDate(2019, 5, 10) + EncodeTime(14, 33, 20, 0));
    EXPECT_EQ(p.ano * 10000 + p.mes * 100 + p.dia, 20190510);
    EXPECT_EQ(p.hora * 10000 + p.minuto * 100 + p.segundo, 143320);
}

namespace {

// An amount of 1 to `maximo` digits, negative one time in four, with its separator
// anywhere or nowhere: a point, or either a point or a comma.
std::string DecimalAleatorio(std::mt19937_64& aleatorio, int maximo, bool virgula)
{
    const int digitos = 1 + int(aleatorio() % std::uint64_t(maximo));
    std::string ascii = aleatorio() % 4 == 0 ? "-" : "";
    const int separador = int(aleatorio() % std::uint64_t(digitos + 1));
    for (int d = 0; d < digitos; ++d) {
        if (d == separador)
            ascii += virgula && aleatorio() % 2 == 0 ? ',' : '.';
        ascii += char('0' + aleatorio() % 10);
    }
    return ascii;
}

} // namespace

// Amounts of up to twenty digits, with the separator anywhere, convert to the double
// nearest their value, as the C library's correctly rounding conversion reads them.
TEST(ConverterDecimal, GivesTheNearestDoubleOfEveryAmount)
{
    std::mt19937_64 aleatorio(20261215);
    for (int caso = 0; caso < 200000; ++caso) {
        const std::string ascii = DecimalAleatorio(aleatorio, 20, false);
        const double esperado = std::strtod(ascii.c_str(), nullptr);
        std::string virgula = ascii;
        std::replace(virgula.begin(), virgula.end(), '.', ',');
        ASSERT_EQ(ConverterDecimal(DeUtf8(ascii)), esperado) << ascii;
        ASSERT_EQ(ConverterDecimal(DeUtf8(virgula)), esperado) << virgula;
    }
}

// A plain amount's count read straight from its digits is the count that converting it
// to a double and scaling that gives; the texts it does not take are left to that road.
TEST(ContagemDeDecimalSimples, AgreesWithTheRoadThroughADouble)
{
    std::mt19937_64 aleatorio(1215);
    int tomados = 0;
    for (int caso = 0; caso < 200000; ++caso) {
        const std::string ascii = DecimalAleatorio(aleatorio, 18, true);
        std::int64_t contagem = 0;
        if (!ContagemDeDecimalSimples(DeUtf8(ascii), contagem))
            continue;
        ++tomados;
        ASSERT_EQ(contagem, Currency::DeDouble(ConverterDecimal(DeUtf8(ascii))).Contagem()) << ascii;
    }
    EXPECT_GT(tomados, 50000); // the usual amounts are taken
    for (const char16_t* recusado : {u"", u"-", u"1.23456", u"1e3", u"1.2.3", u"12a", u"460000000000"}) {
        std::int64_t contagem = 0;
        EXPECT_FALSE(ContagemDeDecimalSimples(recusado, contagem)) << ParaUtf8(recusado);
    }
}
