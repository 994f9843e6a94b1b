/*
 * Checks that decimal text becomes an exact count of ten-thousandths, and that malformed or
 * out-of-range text gives no value.
 */
#include "util/Currency.h"

#include <gtest/gtest.h>

using tallora::Currency;

TEST(Currency, DecimalTextGivesTheExactCount)
{
    // 156.30 times 10000 is 1563000; the last two rows are the 64-bit limits, the lower written as
    // a subtraction because its digits alone overflow a signed literal.
    const struct {
        const char* texto;
        std::int64_t contagem;
    } validos[] = {
        {"156.30", 1563000}, {"156.3", 1563000}, {"0", 0}, {"-0.05", -500}, {"12.3456", 123456},
        {"922337203685477.5807", 9223372036854775807LL}, {"-922337203685477.5808", (-9223372036854775807LL - 1)},
    };
    for (const auto& caso : validos) {
        const auto lido = Currency::DeTextoDecimal(caso.texto);
        // Must end the test on an empty result, since the next check dereferences it.
        ASSERT_TRUE(lido.has_value()) << caso.texto;
        EXPECT_EQ(lido->Contagem(), caso.contagem) << caso.texto;
    }
    // Not a decimal text, more decimals than the count keeps, or beyond its range.
    for (const char* texto : {"", "-", ".5", "1.", "1,50", " 1", "1e3", "1.23456", "922337203685477.5808", "abc"})
        EXPECT_FALSE(Currency::DeTextoDecimal(texto).has_value()) << texto;
}
