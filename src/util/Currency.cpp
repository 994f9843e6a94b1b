/*
 * Converts monetary amounts between doubles, decimal text and a signed 64-bit count of
 * ten-thousandths, and adds them. Each conversion into a count works in 128-bit integers and
 * narrows only after a range check, so rounding happens just once, in the conversion from double.
 * Out-of-range doubles and sums throw EOverflow, while unusable text yields an empty optional.
 */
#include "util/Currency.h"

#include "util/Excecoes.h"

#include <cmath>
#include <limits>

namespace tallora {

Currency Currency::DeDouble(double valor)
{
    if (!std::isfinite(valor))
        throw EOverflow("Floating point overflow");
    if (valor == 0)
        return Currency{};
    // valor = mantissa * 2^expoente exactly, with a 53-bit integer mantissa; the
    // product by 10000 then fits in 128 bits and is rounded without any error.
    int expoente = 0;
    double fracao = std::frexp(std::fabs(valor), &expoente);
    auto mantissa = static_cast<unsigned __int128>(std::ldexp(fracao, 53));
    expoente -= 53;
    // The product stays below 2^67, since the mantissa is under 2^53 and 10000 under 2^14.
    unsigned __int128 produto = mantissa * 10000u;
    const unsigned __int128 limite = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + 1;
    if (expoente >= 0) {
        if (expoente > 64)
            throw EOverflow("Floating point overflow");
        for (int i = 0; i < expoente; ++i) {
            produto <<= 1;
            // Checking after every doubling stops the product long before it could leave 128 bits.
            if (produto > limite)
                throw EOverflow("Floating point overflow");
        }
    } else {
        int deslocamento = -expoente;
        // A product below 2^67 shifted this far is under half a count, so it rounds to zero; the
        // branch also keeps the shifts below within the type's width.
        if (deslocamento >= 127) {
            produto = 0;
        } else {
            unsigned __int128 inteiro = produto >> deslocamento;
            unsigned __int128 resto = produto - (inteiro << deslocamento);
            unsigned __int128 metade = static_cast<unsigned __int128>(1) << (deslocamento - 1);
            // A tie goes to the even count: 0.03125 scales to 312.5 and gives 312, while 0.09375
            // scales to 937.5 and gives 938.
            if (resto > metade || (resto == metade && (inteiro & 1)))
                ++inteiro;
            produto = inteiro;
        }
    }
    const bool negativo = valor < 0;
    // The negative side reaches one count further, so a magnitude of exactly 2^63 is accepted only
    // with a minus sign.
    if (produto > limite || (produto == limite && !negativo))
        throw EOverflow("Floating point overflow");
    std::int64_t contagem = negativo ? static_cast<std::int64_t>(-static_cast<__int128>(produto))
                                     : static_cast<std::int64_t>(produto);
    return DeContagem(contagem);
}

std::string Currency::ParaTextoDecimal() const
{
    const bool negativo = contagem_ < 0;
    // Unsigned subtraction gives the magnitude even of the lowest count, which has no positive
    // counterpart in 64 signed bits.
    unsigned long long absoluto = negativo ? 0ull - static_cast<unsigned long long>(contagem_)
                                           : static_cast<unsigned long long>(contagem_);
    std::string r = std::to_string(absoluto / 10000);
    unsigned resto = unsigned(absoluto % 10000);
    if (resto != 0) {
        std::string fracao = std::to_string(resto);
        // Leading zeros hold the decimal place: count 500 leaves "500", padded to "0500" and
        // trimmed to "05", giving "0.05".
        fracao.insert(0, 4 - fracao.size(), '0');
        while (fracao.back() == '0')
            fracao.pop_back();
        r += '.' + fracao;
    }
    return negativo ? '-' + r : r;
}

std::optional<Currency> Currency::DeTextoDecimal(std::string_view texto)
{
    const bool negativo = !texto.empty() && texto.front() == '-';
    if (negativo)
        texto.remove_prefix(1);
    const std::size_t ponto = texto.find('.');
    const std::string_view inteira = texto.substr(0, ponto);
    const std::string_view fracao = ponto == std::string_view::npos ? std::string_view() : texto.substr(ponto + 1);
    const auto digitos = [](std::string_view s) {
        for (char c : s)
            if (c < '0' || c > '9')
                return false;
        return true;
    };
    // Digits are required on both sides of a point, so ".5", "5." and a lone "-" are refused.
    if (inteira.empty() || fracao.size() > 4 || (ponto != std::string_view::npos && fracao.empty()) ||
        !digitos(inteira) || !digitos(fracao))
        return std::nullopt;
    // Counted in 128 bits so that any overflow of the 64-bit count shows.
    __int128 contagem = 0;
    for (char c : inteira) {
        contagem = contagem * 10 + (c - '0');
        // Checked per digit, so text of any length cannot overflow the 128-bit accumulator.
        if (contagem > std::numeric_limits<std::int64_t>::max())
            return std::nullopt;
    }
    // Missing decimals count as zeros: "156.3" becomes 1563000.
    for (std::size_t i = 0; i < 4; ++i)
        contagem = contagem * 10 + (i < fracao.size() ? fracao[i] - '0' : 0);
    // The sign is applied before the range check so that the lowest count is accepted.
    if (negativo)
        contagem = -contagem;
    if (contagem > std::numeric_limits<std::int64_t>::max() || contagem < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return DeContagem(static_cast<std::int64_t>(contagem));
}

Currency Currency::Somar(Currency a, Currency b)
{
    std::int64_t soma = 0;
    if (__builtin_add_overflow(a.contagem_, b.contagem_, &soma))
        throw EOverflow("The sum of the amounts is beyond the range of Currency (R$ 922.337.203.685.477,5807)");
    return DeContagem(soma);
}

} // namespace tallora
