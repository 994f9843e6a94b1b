#include "app/engine/AmountFormat.h"

#include <cmath>

namespace tallora {

QString FormatAmount(double amount, const QLocale& locale)
{
    // Grouping is always on, whatever the locale's own default (the C locale omits it).
    QLocale grouped = locale;
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    // An amount that rounds to zero shows no minus sign.
    if (std::fabs(amount) < 0.005)
        amount = 0.0;
    return grouped.toString(amount, 'f', 2);
}

QString FormatTotal(double amount, const QLocale& locale)
{
    return QStringLiteral("R$ ") + FormatAmount(amount, locale);
}

} // namespace tallora
