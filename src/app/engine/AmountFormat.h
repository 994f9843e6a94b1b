#pragma once
// Amounts as the window shows them: at least one integer digit, exactly two decimals,
// the locale's thousands separator between groups of three integer digits.
#include "util/Currency.h"

#include <QLocale>
#include <QString>

namespace tallora {

// 1234.5 with Brazilian settings gives "1.234,50"; 0 gives "0,00".
QString FormatAmount(double amount, const QLocale& locale);
// "R$ " followed by the amount: "R$ 1.234,50".
QString FormatTotal(double amount, const QLocale& locale);
// The same for an exact amount, every digit of it: rounded to the cent, half away from
// zero.
QString FormatAmount(Currency amount, const QLocale& locale);
QString FormatTotal(Currency amount, const QLocale& locale);

} // namespace tallora
