#pragma once
// The check's comparison with the point-of-sale system's sales (table tvendanfce): for
// every series of the checked documents, the sales whose number lies between the lowest
// and the highest number of that series (of one model) and that have no document, the documents that
// have no sale, and the documents whose total is not the sale's, compared as exact
// amounts. One query per series, never one per document. The database is only read.
#include "app/engine/Reconciliation.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <functional>
#include <optional>

namespace tallora {

// A row of tvendanfce as read: its number (none when it is no integer) and its total.
struct SaleRow {
    std::optional<long long> number;
    QVariant numberValue;  // the number as the table holds it
    QVariant total;
    bool everySale = false;  // read by the statement that fetches every sale of the series
};

// The statements that read the sales of one series at a time, in one read-only
// transaction: the check's comparison and the tally's both read the sales through it.
class SeriesSales {
public:
    // Totals arrive by `precision`: the check wants exact decimals, the tally's
    // comparison numbers to render as its listing does. Starts the transaction.
    SeriesSales(QSqlDatabase& connection, QSql::NumericalPrecisionPolicy precision);
    // Calls `row` for every sale of `series` whose number is `lowest` or more. When the
    // number column holds a text Firebird cannot compare with a number, the statement
    // fails: `restart` is called and then `row` for every sale of the series, so that
    // such a row can be a finding and the rest is checked. A database error rolls the
    // transaction back and throws tallora::Exception.
    void Read(int series, long long lowest, const std::function<void()>& restart,
              const std::function<void(const SaleRow&)>& row);
    // Ends the transaction.
    void End();

private:
    [[noreturn]] void Fail(const QSqlError& error);
    QSqlDatabase& connection_;
    QSqlQuery query_, everySale_;
};

// Fills report.sales from an open connection and sets report.databaseCompared. A
// database error throws tallora::Exception with the database's message.
void CompareWithSales(CheckReport& report, QSqlDatabase& connection);

} // namespace tallora
