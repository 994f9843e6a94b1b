#pragma once
// Currency: a signed 64-bit count of ten-thousandths. Amounts read from documents pass
// through a double, scaled by 10000 and rounded to the nearest count.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallora {

class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency DeContagem(std::int64_t contagem)
    {
        Currency c;
        c.contagem_ = contagem;
        return c;
    }
    // The double scaled by 10000, computed exactly and rounded to the nearest count
    // (a tie to the even count). Raises EOverflow beyond the range of the count.
    static Currency DeDouble(double valor);

    constexpr std::int64_t Contagem() const { return contagem_; }
    // The amount as a double: the count divided by 10000.
    double ParaDouble() const { return double(contagem_) / 10000.0; }
    // The exact decimal value of the count, with no trailing zeros in the fraction:
    // 12345600 is "1234.56", 99999999999999902 is "9999999999999.9902", 0 is "0".
    std::string ParaTextoDecimal() const;
    // The amount of a decimal text such as a database's NUMERIC value gives: an optional
    // minus sign, digits, and at most four decimals after a point ("156.3", "-0.0500").
    // Nothing for any other text or an amount beyond the range of the count.
    static std::optional<Currency> DeTextoDecimal(std::string_view texto);

    // The exact sum. Raises EOverflow, saying so, when it lies beyond the range of the
    // count: a sum is never wrapped or rounded.
    static Currency Somar(Currency a, Currency b);

    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    std::int64_t contagem_ = 0;
};

} // namespace tallora
