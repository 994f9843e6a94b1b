#include "app/db/SalesCheck.h"

#include "app/db/DatabaseFailure.h"
#include "app/db/EndOnSignal.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace tallora {

namespace {

// The series is bound as text through an explicit cast, as the tally's comparison binds
// it, so that Firebird compares it as it compares a quoted literal, against a text or a
// numeric column alike. The number is bound as an integer, so that a text column is
// compared by its number too. Only the sales from the series' lowest document on are
// fetched: each fetched sale is a call into the engine, and a month's documents are a
// small part of years of sales. Those after the series' last document are fetched too:
// sales the folder may lack.
const QString kStatement = QStringLiteral(
    "select numeronfcce, valortotalnfce from tvendanfce"
    " where serie = cast(? as varchar(9) character set utf8)"
    " and numeronfcce >= cast(? as bigint)");
// When a text column holds a number that is no integer, Firebird cannot compare it and
// the statement above fails: then every sale of the series is fetched and each number
// read here, so that such a row is a finding and the rest is checked.
const QString kEverySaleOfSeries = QStringLiteral(
    "select numeronfcce, valortotalnfce from tvendanfce"
    " where serie = cast(? as varchar(9) character set utf8)");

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

SeriesSales::SeriesSales(QSqlDatabase& connection, QSql::NumericalPrecisionPolicy precision)
    : connection_(connection), query_(connection), everySale_(connection)
{
    for (QSqlQuery* q : {&query_, &everySale_}) {
        q->setForwardOnly(true);
        q->setNumericalPrecisionPolicy(precision);
    }
    DatabaseWork::LeaveIfEnding();
    if (!connection_.transaction())
        ThrowDatabaseError(connection_.lastError());
    if (!query_.prepare(kStatement))
        Fail(query_.lastError());
}

void SeriesSales::Fail(const QSqlError& error)
{
    DatabaseWork::LeaveIfEnding();
    everySale_.finish();
    RollBackAndThrow(query_, connection_, error);
}

void SeriesSales::Read(int series, long long lowest, const std::function<void()>& restart,
                       const std::function<void(const SaleRow&)>& row)
{
    const auto fetch = [&](QSqlQuery& q, bool everySale) {
        while (q.next()) {
            DatabaseWork::LeaveIfEnding();
            const QVariant value = q.value(0);
            row(SaleRow{SaleNumber(value), value, q.value(1), everySale});
        }
        return !q.lastError().isValid();
    };
    DatabaseWork::LeaveIfEnding();
    query_.bindValue(0, QString::number(series));
    query_.bindValue(1, lowest);
    const bool fast = query_.exec() && fetch(query_, false);
    DatabaseWork::LeaveIfEnding();
    query_.finish();
    if (fast)
        return;
    restart();
    if (everySale_.lastQuery().isEmpty() && !everySale_.prepare(kEverySaleOfSeries))
        Fail(everySale_.lastError());
    everySale_.bindValue(0, QString::number(series));
    if (!everySale_.exec() || !fetch(everySale_, true))
        Fail(everySale_.lastError());
    everySale_.finish();
}

void SeriesSales::End()
{
    DatabaseWork::LeaveIfEnding();
    connection_.commit();
}

void CompareWithSales(CheckReport& report, QSqlDatabase& connection)
{
    const DatabaseWork work;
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

    SeriesSales reader(connection, QSql::HighPrecision);
    for (const auto& [serie, documents] : series) {
        // Each model numbers its series on its own: a sale is looked for between the lowest
        // and the highest number of each model's documents of this series, and after the
        // series' highest.
        std::map<int, std::pair<long long, long long>> ranges;
        for (const auto& [number, d] : documents) {
            auto range = ranges.try_emplace(d->model, number, number).first;
            range->second.first = std::min(range->second.first, number);
            range->second.second = std::max(range->second.second, number);
        }
        const long long lowest = documents.begin()->first, highest = documents.rbegin()->first;
        const auto listed = [&](long long number) {
            if (number > highest)
                return true;
            for (const auto& [model, range] : ranges)
                if (number >= range.first && number <= range.second)
                    return true;
            return false;
        };
        // The first sale of a number counts, as the tally's comparison finds it.
        std::map<long long, Sale> sales;
        std::vector<std::pair<QString, std::optional<Currency>>> unreadable;
        reader.Read(
            serie, lowest, [&] { sales.clear(); },
            [&](const SaleRow& row) {
                if (!row.number) {
                    if (row.everySale && !row.numberValue.isNull())
                        unreadable.emplace_back(row.numberValue.toString(), SaleTotal(row.total));
                    return;
                }
                if (*row.number >= lowest && listed(*row.number))
                    sales.try_emplace(*row.number, Sale{SaleTotal(row.total)});
            });

        for (const auto& [number, d] : documents) {
            auto sale = sales.find(number);
            if (d->cancelled) {
                // A cancelled document should have no sale: the point of sale may still count it.
                if (sale != sales.end()) {
                    sale->second.matched = true;
                    report.sales.push_back(
                        {SaleFinding::CancelledWithSale, serie, number, d->file, d->total, sale->second.total, {}});
                }
                continue;
            }
            if (sale == sales.end()) {
                report.sales.push_back({SaleFinding::DocumentWithoutSale, serie, number, d->file, d->total, {}, {}});
                continue;
            }
            sale->second.matched = true;
            if (sale->second.total != d->total)
                report.sales.push_back(
                    {SaleFinding::TotalDiffers, serie, number, d->file, d->total, sale->second.total, {}});
        }
        for (const auto& [number, sale] : sales)
            if (!sale.matched)
                report.sales.push_back({number > highest ? SaleFinding::SaleAfterLast : SaleFinding::SaleWithoutDocument,
                                        serie, number, {}, {}, sale.total, {}});
        for (const auto& [text, total] : unreadable)
            report.sales.push_back({SaleFinding::UnreadableSale, serie, 0, {}, {}, total, text});
    }
    reader.End();
    // In the report's order: the rows that cannot be read after the others, the sales after
    // the last documents (a section of their own) last; then by series and number.
    const auto rank = [](SaleFinding::Kind k) {
        return k == SaleFinding::UnreadableSale ? 1 : k == SaleFinding::SaleAfterLast ? 2 : 0;
    };
    std::stable_sort(report.sales.begin(), report.sales.end(), [&](const SaleFinding& a, const SaleFinding& b) {
        return std::make_tuple(rank(a.kind), a.series, a.number) < std::make_tuple(rank(b.kind), b.series, b.number);
    });
    report.databaseCompared = true;
}

} // namespace tallora
