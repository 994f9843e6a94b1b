/*
 * Turns report tables into two outputs, CSV text held in memory and a spreadsheet file on disk,
 * both read from the same typed cells. The cell factories split days and timestamps into calendar
 * fields, so neither output has to parse dates. The CSV path places each table's cells under one
 * fixed list of columns, joined by column id. The workbook path gives each table a sheet with its
 * own columns, builds the book under a temporary name, closes it to write it, and only then
 * renames it to the requested path.
 */
#include "app/engine/ReportTables.h"

#include "app/platform/Platform.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tallora {

namespace {

// Whether a spreadsheet would read the text as a formula.
bool LooksLikeFormula(const QString& text)
{
    // The empty test must stay first, since front() needs at least one character.
    return !text.isEmpty() && (text.front() == QLatin1Char('=') || text.front() == QLatin1Char('+') ||
                               text.front() == QLatin1Char('-') || text.front() == QLatin1Char('@'));
}

// The apostrophe goes in before the quoting, so it ends up inside the quotes: =a,b becomes
// "'=a,b". Inner quotes are doubled, so a "b" becomes "a ""b""".
QString CsvField(QString field)
{
    if (LooksLikeFormula(field))
        field.prepend(QLatin1Char('\''));
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n')) ||
        field.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + field.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return field;
}

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Only Text cells pass through CsvField. Numbers and dates are built here without commas or
// quotes, and a negative number keeps its bare minus sign instead of gaining an apostrophe.
QString CsvValue(const TableCell& c)
{
    switch (c.kind) {
    case TableCell::Empty:
        return {};
    case TableCell::Text:
        return CsvField(c.text);
    case TableCell::Integer:
        return QString::number(c.integer);
    case TableCell::Amount: {
        // At least the cents: "30.00", "1535.50", "0.0125".
        QString amount = QString::fromStdString(c.amount.ParaTextoDecimal());
        // For "1535.5" the point is at 4 and the size is 6, which leaves one decimal, so one zero
        // is added. Text without a point gets both zeros, and longer fractions are kept whole, not
        // rounded.
        const qsizetype point = amount.indexOf(QLatin1Char('.'));
        if (point < 0)
            amount += QStringLiteral(".00");
        else if (amount.size() - point - 1 < 2)
            amount += QLatin1Char('0');
        return amount;
    }
    case TableCell::Date:
        return QStringLiteral("%1-%2-%3").arg(c.year, 4, 10, QLatin1Char('0')).arg(TwoDigits(c.month), TwoDigits(c.day));
    case TableCell::DateTime:
        // Fields are padded to a fixed width and carry no zone offset, as in 2024-03-05T09:07:00.
        return QStringLiteral("%1-%2-%3T%4:%5:%6")
            .arg(c.year, 4, 10, QLatin1Char('0'))
            .arg(TwoDigits(c.month), TwoDigits(c.day), TwoDigits(c.hour), TwoDigits(c.minute), TwoDigits(c.second));
    }
    return {};
}

} // namespace

TableCell TableCell::Day(const QString& day)
{
    // Stays an Empty cell unless the text splits into exactly three parts; an empty day splits
    // into one. "2024-03-05" gives 2024, 3 and 5. The parts are not range-checked, and one that is
    // not a number becomes 0.
    TableCell c;
    const QStringList parts = day.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return c;
    c.kind = Date;
    c.year = parts[0].toInt();
    c.month = parts[1].toInt();
    c.day = parts[2].toInt();
    return c;
}

TableCell TableCell::When(TDateTime when)
{
    TableCell c;
    // NaN does not compare equal to 0, so the finite test is needed to keep it and the infinities
    // away from the decoding.
    if (when == 0 || !std::isfinite(when))
        return c;
    const PartesDataHora p = DecodeDateTime(when);
    c.kind = DateTime;
    c.year = p.ano;
    c.month = p.mes;
    c.day = p.dia;
    c.hour = p.hora;
    c.minute = p.minuto;
    c.second = p.segundo;
    return c;
}

// These ids are the link between tables and CSV: a table column whose id is not spelled exactly as
// here is left out of the CSV, though the workbook still shows it. The order is the output order,
// so inserting an id shifts the fields after it for scripts that read by position.
const std::vector<QString>& CsvColumns()
{
    static const std::vector<QString> columns = {
        "issuer", "model", "series", "number", "last", "count", "key", "file", "date", "event",
        "method", "brand", "cfop", "tax", "documents", "authorized", "amount", "sale_amount",
        "status", "protocol", "detail"};
    return columns;
}

std::string TablesAsCsv(const std::vector<ReportTable>& tables)
{
    const std::vector<QString>& columns = CsvColumns();
    QString out = QStringLiteral("kind,") + QStringList(columns.begin(), columns.end()).join(QLatin1Char(',')) +
                  QStringLiteral("\r\n");
    for (const ReportTable& table : tables) {
        // Where each CSV column is in this table, if it is.
        std::vector<int> at(columns.size(), -1);
        // A table with the columns series and number gets at[2] = 0 and at[3] = 1, and the rest
        // stay -1.
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            for (std::size_t k = 0; k < columns.size(); ++k)
                if (columns[k] == table.columns[i].id)
                    at[k] = int(i);
        for (const TableRow& row : table.rows) {
            QStringList fields{CsvField(row.kind)};
            // A column the table lacks, or a row with too few cells, still yields an empty field,
            // so rows of different tables have the same number of fields as the header.
            for (std::size_t k = 0; k < columns.size(); ++k)
                fields << (at[k] >= 0 && std::size_t(at[k]) < row.cells.size() ? CsvValue(row.cells[at[k]]) : QString());
            out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
    }
    return out.toUtf8().toStdString();
}

namespace {

// The workbook under construction, closed (and so written) once.
class Workbook {
public:
    explicit Workbook(const QByteArray& file) : book_(workbook_new(file.constData()))
    {
        if (book_ == nullptr)
            return;
        header_ = workbook_add_format(book_);
        format_set_bold(header_);
        format_set_bottom(header_, LXW_BORDER_THIN);
        amount_ = workbook_add_format(book_);
        // Two decimals are a matter of display only: 0.0125 shows as 0.01 while the cell keeps the
        // full value.
        format_set_num_format(amount_, "\"R$ \"#,##0.00");
        date_ = workbook_add_format(book_);
        format_set_num_format(date_, "dd/mm/yyyy");
        dateTime_ = workbook_add_format(book_);
        format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm:ss");
        text_ = workbook_add_format(book_);
        format_set_num_format(text_, "@");
    }
    // Covers leaving the scope without Close(), for instance by an exception. After Close() the
    // pointer is null and nothing happens here.
    ~Workbook()
    {
        if (book_ != nullptr)
            workbook_close(book_);
    }
    bool Opened() const { return book_ != nullptr; }

    void Sheet(const ReportTable& table)
    {
        lxw_worksheet* sheet = workbook_add_worksheet(book_, table.sheet.toUtf8().constData());
        // The label column moves the table's own columns one to the right; headers, cells and the
        // filter range must use the same offset.
        const int offset = table.labelled ? 1 : 0;
        if (table.labelled) {
            worksheet_write_string(sheet, 0, 0, "Ocorrência", header_);
            worksheet_set_column(sheet, 0, 0, 34, nullptr);
        }
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const lxw_col_t col = lxw_col_t(i + offset);
            worksheet_write_string(sheet, 0, col, table.columns[i].caption.toUtf8().constData(), header_);
            worksheet_set_column(sheet, col, col, table.columns[i].width, nullptr);
        }
        lxw_row_t r = 1;
        for (const TableRow& row : table.rows) {
            if (table.labelled)
                worksheet_write_string(sheet, r, 0, row.label.toUtf8().constData(), text_);
            for (std::size_t i = 0; i < row.cells.size(); ++i)
                Cell(sheet, r, lxw_col_t(i + offset), row.cells[i]);
            ++r;
        }
        worksheet_freeze_panes(sheet, 1, 0);
        // Printed across, as wide as the page, the header on every page.
        worksheet_set_landscape(sheet);
        worksheet_set_paper(sheet, 9);  // A4
        // One page across; 0 leaves the number of pages down unlimited.
        worksheet_fit_to_pages(sheet, 1, 0);
        worksheet_repeat_rows(sheet, 0, 0);
        const lxw_col_t last = lxw_col_t(table.columns.size() + offset - 1);
        // r is one past the last row written: three rows leave it at 4, and the filter covers rows
        // 0 to 3. Without rows it covers the header alone.
        worksheet_autofilter(sheet, 0, 0, r - 1, last);
    }

    // Closes the workbook, writing its file; an error's description, or nothing.
    QString Close()
    {
        // The library frees the workbook on closing even when it reports an error, so the member
        // is cleared first to keep the destructor from closing it again.
        lxw_workbook* book = book_;
        book_ = nullptr;
        const lxw_error error = workbook_close(book);
        return error == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(error));
    }

private:
    void Cell(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const TableCell& cell)
    {
        switch (cell.kind) {
        case TableCell::Empty:
            break;
        case TableCell::Text:
            // A text cell: a spreadsheet shows it as it is and evaluates nothing in it.
            worksheet_write_string(sheet, r, c, cell.text.toUtf8().constData(), text_);
            break;
        case TableCell::Integer:
            worksheet_write_number(sheet, r, c, double(cell.integer), nullptr);
            break;
        case TableCell::Amount:
            // The nearest double to the exact amount (the division of two integers that a
            // double holds exactly is rounded once), whatever the locale's decimal point.
            worksheet_write_number(sheet, r, c, double(cell.amount.Contagem()) / 10000.0, amount_);
            break;
        case TableCell::Date:
        case TableCell::DateTime: {
            lxw_datetime when{cell.year, cell.month, cell.day, cell.hour, cell.minute, double(cell.second)};
            // A cell made by Day() has its time fields at zero, so both kinds can share this call
            // and differ only in format.
            worksheet_write_datetime(sheet, r, c, &when, cell.kind == TableCell::Date ? date_ : dateTime_);
            break;
        }
        }
    }

    lxw_workbook* book_;
    // The formats belong to the workbook and go with it when it is closed, so they are not freed
    // here and must not be used afterwards.
    lxw_format *header_ = nullptr, *amount_ = nullptr, *date_ = nullptr, *dateTime_ = nullptr, *text_ = nullptr;
};

} // namespace

QString WriteWorkbook(const std::vector<ReportTable>& tables, const QString& path)
{
    const QFileInfo target(path);
    // Checked before the temporary file is created, so this return has nothing to remove.
    if (target.isDir())
        return QStringLiteral("%1: é uma pasta").arg(path);
    // A new file of its own beside the target, so that the rename is in one file system.
    QString createError;
    const std::optional<QString> created =
        platform::CreateUniqueFile(target.absolutePath(), QStringLiteral(".%1.").arg(target.fileName()), createError);
    if (!created)
        return QStringLiteral("%1: %2").arg(path, createError);
    const QByteArray temporary = platform::LibraryFileName(*created);
    // The library writes numbers with the C library's formatting, which follows the
    // locale's decimal point ("19,5" under pt_BR): the file's notation is the point's.
    const platform::PointForNumbers point;
    QString problem;
    {
        // The numbers are turned into text when the book is closed, so the decimal point setting
        // above is declared outside this block and outlasts it. The block also ends the book
        // before the rename.
        Workbook book(temporary);
        if (!book.Opened()) {
            problem = QStringLiteral("não foi possível criar a planilha");
        } else {
            for (const ReportTable& table : tables)
                book.Sheet(table);
            problem = book.Close();
        }
    }
    // Renamed only after a clean close, so a failed write does not touch a file already at the
    // path.
    if (problem.isEmpty())
        problem = platform::RenameReplacing(*created, path).value_or(QString());
    // Reached by a failed open, close or rename alike; the temporary file is removed in each case.
    if (!problem.isEmpty()) {
        QFile::remove(*created);
        return QStringLiteral("%1: %2").arg(path, problem);
    }
    return {};
}

} // namespace tallora
