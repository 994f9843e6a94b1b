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

QString FormatAmount(Currency amount, const QLocale& locale)
{
    // Cents, in an unsigned magnitude so that the most negative count has one too.
    const std::int64_t contagem = amount.Contagem();
    const bool negativo = contagem < 0;
    const std::uint64_t magnitude = negativo ? 0 - std::uint64_t(contagem) : std::uint64_t(contagem);
    std::uint64_t centavos = magnitude / 100;
    const std::uint64_t resto = magnitude % 100;
    if (resto >= 50)
        ++centavos;
    QLocale grouped = locale;
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    QString text = grouped.toString(qulonglong(centavos / 100)) + grouped.decimalPoint() +
                   QStringLiteral("%1").arg(qulonglong(centavos % 100), 2, 10, QChar(u'0'));
    // An amount that rounds to zero shows no minus sign.
    return negativo && centavos != 0 ? grouped.negativeSign() + text : text;
}

QString FormatTotal(Currency amount, const QLocale& locale) { return QStringLiteral("R$ ") + FormatAmount(amount, locale); }

} // namespace tallora
