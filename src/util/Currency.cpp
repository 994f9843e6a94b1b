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
    unsigned __int128 produto = mantissa * 10000u;
    const unsigned __int128 limite = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + 1;
    if (expoente >= 0) {
        if (expoente > 64)
            throw EOverflow("Floating point overflow");
        for (int i = 0; i < expoente; ++i) {
            produto <<= 1;
            if (produto > limite)
                throw EOverflow("Floating point overflow");
        }
    } else {
        int deslocamento = -expoente;
        if (deslocamento >= 127) {
            produto = 0;
        } else {
            unsigned __int128 inteiro = produto >> deslocamento;
            unsigned __int128 resto = produto - (inteiro << deslocamento);
            unsigned __int128 metade = static_cast<unsigned __int128>(1) << (deslocamento - 1);
            if (resto > metade || (resto == metade && (inteiro & 1)))
                ++inteiro;
            produto = inteiro;
        }
    }
    const bool negativo = valor < 0;
    if (produto > limite || (produto == limite && !negativo))
        throw EOverflow("Floating point overflow");
    std::int64_t contagem = negativo ? static_cast<std::int64_t>(-static_cast<__int128>(produto))
                                     : static_cast<std::int64_t>(produto);
    return DeContagem(contagem);
}

std::string Currency::ParaTextoDecimal() const
{
    const bool negativo = contagem_ < 0;
    unsigned long long absoluto = negativo ? 0ull - static_cast<unsigned long long>(contagem_)
                                           : static_cast<unsigned long long>(contagem_);
    std::string r = std::to_string(absoluto / 10000);
    unsigned resto = unsigned(absoluto % 10000);
    if (resto != 0) {
        std::string fracao = std::to_string(resto);
        fracao.insert(0, 4 - fracao.size(), '0');
        while (fracao.back() == '0')
            fracao.pop_back();
        r += '.' + fracao;
    }
    return negativo ? '-' + r : r;
}

} // namespace tallora
