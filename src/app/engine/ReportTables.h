#pragma once
// A report as tables: one per kind of finding and one for the summary, each a list of
// typed cells. The CSV for scripts and the spreadsheet workbook are both written from
// them, so that they hold the same values.
#include "util/Currency.h"
#include "util/Numeros.h"

#include <QString>

#include <string>
#include <vector>

namespace tallora {

struct TableCell {
    enum Kind { Empty, Text, Integer, Amount, Date, DateTime };
    Kind kind = Empty;
    QString text;
    long long integer = 0;
    Currency amount;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    static TableCell Of(const QString& text)
    {
        TableCell c;
        c.kind = Text;
        c.text = text;
        return c;
    }
    static TableCell Of(long long n)
    {
        TableCell c;
        c.kind = Integer;
        c.integer = n;
        return c;
    }
    static TableCell Of(Currency amount)
    {
        TableCell c;
        c.kind = Amount;
        c.amount = amount;
        return c;
    }
    // A day "YYYY-MM-DD" (empty: no cell).
    static TableCell Day(const QString& day);
    // A date and time (0: no cell).
    static TableCell When(TDateTime when);
};

struct TableColumn {
    QString id;       // the CSV's column
    QString caption;  // the workbook's header
    double width = 12;
};

struct TableRow {
    QString kind;   // the CSV's kind of row
    QString label;  // the workbook's "Ocorrência" when the sheet has that column
    std::vector<TableCell> cells;  // one per column of the table
};

struct ReportTable {
    QString sheet;  // the workbook's sheet name (31 characters at most)
    bool labelled = false;  // the first column of the sheet is each row's label
    std::vector<TableColumn> columns;
    std::vector<TableRow> rows;
};

// Every column a table may have, in the CSV's order after "kind".
const std::vector<QString>& CsvColumns();

// The CSV of the tables, RFC 4180: a header row, then every row of every table in order,
// comma-separated, fields quoted when they hold a comma, a quote or a line break, lines
// ended by CR LF, UTF-8. Amounts with a point as decimal separator, days as YYYY-MM-DD.
// A text that begins with =, +, - or @ is written after a single quote, so that no
// spreadsheet reads it as a formula.
std::string TablesAsCsv(const std::vector<ReportTable>& tables);

// Writes the tables as a workbook, one sheet each: a header row, frozen panes, an
// autofilter; texts as text, amounts as numbers formatted in reais, days as dates. The
// workbook is written beside `path` and then renamed to it, so that nothing half-written
// is left under that name. Returns the empty text, or what went wrong, naming the path.
QString WriteWorkbook(const std::vector<ReportTable>& tables, const QString& path);

} // namespace tallora
