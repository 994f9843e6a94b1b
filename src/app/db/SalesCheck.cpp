#include "app/db/SalesCheck.h"

#include "app/db/DatabaseFailure.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace tallora {

namespace {

// The series is bound as text through an explicit cast, as the tally's comparison binds
// it, so that Firebird compares it as it compares a quoted literal, against a text or a
// numeric column alike. The numbers are bound as integers, so that a text column is
// compared by its number too. Only the sales between the series' lowest and highest
// document are fetched: each fetched sale is a call into the engine, and a month's
// documents are a small part of years of sales.
const QString kStatement = QStringLiteral(
    "select numeronfcce, valortotalnfce from tvendanfce"
    " where serie = cast(? as varchar(9) character set utf8)"
    " and numeronfcce between cast(? as bigint) and cast(? as bigint)");

// A sale's number: an integer column, or a text column that holds one.
std::optional<long long> SaleNumber(const QVariant& value)
{
    bool ok = false;
    const long long number = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(number) : std::nullopt;
}

// A sale's total as an exact amount: NUMERIC columns arrive as decimal text (high
// precision); a floating column arrives as a double and is rounded to the count.
std::optional<Currency> SaleTotal(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (auto exact = Currency::DeTextoDecimal(value.toString().trimmed().toStdString()))
        return exact;
    bool ok = false;
    const double amount = value.toDouble(&ok);
    if (!ok || !std::isfinite(amount) || std::fabs(amount) > 9e14)
        return std::nullopt;
    return Currency::DeDouble(amount);
}

struct Sale {
    std::optional<Currency> total;
    bool matched = false;
};

} // namespace

void CompareWithSales(CheckReport& report, QSqlDatabase& connection)
{
    // The documents of each series by number; a copy of a document (its access key seen
    // already) is the same invoice and is compared once.
    std::map<int, std::multimap<long long, const CheckedDocument*>> series;
    QSet<QString> keys;
    for (const CheckedDocument& d : report.documents) {
        if (!d.key.isEmpty()) {
            if (keys.contains(d.key))
                continue;
            keys.insert(d.key);
        }
        series[d.series].emplace(d.number, &d);
    }

    QSqlQuery query(connection);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!connection.transaction())
        ThrowDatabaseError(connection.lastError());
    const auto fail = [&](const QSqlError& error) { RollBackAndThrow(query, connection, error); };
    if (!query.prepare(kStatement))
        fail(query.lastError());

    for (const auto& [serie, documents] : series) {
        // Each model numbers its series on its own: a sale is looked for between the lowest
        // and the highest number of each model's documents of this series.
        std::map<int, std::pair<long long, long long>> ranges;
        for (const auto& [number, d] : documents) {
            auto range = ranges.try_emplace(d->model, number, number).first;
            range->second.first = std::min(range->second.first, number);
            range->second.second = std::max(range->second.second, number);
        }
        const auto listed = [&ranges](long long number) {
            for (const auto& [model, range] : ranges)
                if (number >= range.first && number <= range.second)
                    return true;
            return false;
        };
        const long long lowest = documents.begin()->first, highest = documents.rbegin()->first;
        query.bindValue(0, QString::number(serie));
        query.bindValue(1, lowest);
        query.bindValue(2, highest);
        if (!query.exec())
            fail(query.lastError());
        // The first sale of a number counts, as the tally's comparison finds it.
        std::map<long long, Sale> sales;
        while (query.next()) {
            const auto number = SaleNumber(query.value(0));
            if (number && listed(*number))
                sales.try_emplace(*number, Sale{SaleTotal(query.value(1))});
        }
        if (query.lastError().isValid())
            fail(query.lastError());
        query.finish();

        for (const auto& [number, d] : documents) {
            auto sale = sales.find(number);
            if (sale == sales.end()) {
                report.sales.push_back({SaleFinding::DocumentWithoutSale, serie, int(number), d->file, d->total, {}});
                continue;
            }
            sale->second.matched = true;
            if (sale->second.total != d->total)
                report.sales.push_back({SaleFinding::TotalDiffers, serie, int(number), d->file, d->total,
                                        sale->second.total.value_or(Currency())});
        }
        for (const auto& [number, sale] : sales)
            if (!sale.matched)
                report.sales.push_back(
                    {SaleFinding::SaleWithoutDocument, serie, int(number), {}, {}, sale.total.value_or(Currency())});
    }
    connection.commit();
    // In the report's order: by series, then number.
    std::stable_sort(report.sales.begin(), report.sales.end(), [](const SaleFinding& a, const SaleFinding& b) {
        return std::tie(a.series, a.number) < std::tie(b.series, b.number);
    });
    report.databaseCompared = true;
}

} // namespace tallora
