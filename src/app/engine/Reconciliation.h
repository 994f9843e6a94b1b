#pragma once
// The month-end reconciliation of a folder of invoice files (`talloraxml check`): the
// numbers missing from each issuer's series, numbers and access keys that clash, documents
// that were never authorized, and totals per day and per series. Everything comes from
// the documents' own fields, read with the same document set as the tally.
#include "util/Currency.h"
#include "util/Numeros.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace tallora {

// What the check keeps of one document.
struct CheckedDocument {
    QString file;    // the file name, without folder
    QString issuer;  // the issuer's CNPJ or CPF
    int model = 0;   // 55 NF-e, 65 NFC-e
    int series = 0;
    int number = 0;
    TDateTime issued = 0;
    QString key;     // the access key: the identifier without its letter prefix
    Currency total;  // vNF
    int status = 0;  // the protocol's cStat; 0 without a protocol
    QString reason;  // the protocol's xMotivo
    bool Authorized() const { return status == 100 || status == 150; }
};

// One issuer's series of one model.
struct SeriesKey {
    QString issuer;
    int model = 0;
    int series = 0;
    bool operator<(const SeriesKey& o) const { return std::tie(issuer, model, series) < std::tie(o.issuer, o.model, o.series); }
};

struct NumberingGap {
    SeriesKey series;
    int first = 0;
    int last = 0;
    int Count() const { return last - first + 1; }
};

struct Clash {
    enum Kind { Number, Copy };
    Kind kind = Number;
    SeriesKey series;
    int number = 0;
    QString key;        // a copy: the key found in every file
    QStringList files;  // every file that holds the number or the key
};

struct UnreadableFile {
    QString file;
    QString message;
};

// A finding against the sales database.
struct SaleFinding {
    enum Kind { SaleWithoutDocument, DocumentWithoutSale, TotalDiffers };
    Kind kind = SaleWithoutDocument;
    int series = 0;
    int number = 0;
    QString file;        // the document's file, when there is one
    Currency document;   // the document's total
    Currency sale;       // the sale's total, when there is a sale
};

struct SummaryLine {
    int documents = 0;
    int authorized = 0;
    Currency authorizedTotal;
};

struct CheckReport {
    std::vector<CheckedDocument> documents;
    std::vector<UnreadableFile> unreadable;
    std::vector<NumberingGap> gaps;
    std::vector<Clash> clashes;
    std::vector<const CheckedDocument*> unauthorized;
    std::vector<SaleFinding> sales;
    bool databaseCompared = false;
    std::map<QString, SummaryLine> perDay;            // "YYYY-MM-DD"; "" for no date
    std::map<std::pair<int, int>, SummaryLine> perModelSeries;

    bool HasFindings() const
    {
        return !unreadable.empty() || !gaps.empty() || !clashes.empty() || !unauthorized.empty() || !sales.empty();
    }
};

// Reads every document of the folder's invoice files (the tally's folder search and
// document set). A file that cannot be read becomes an unreadable file and the rest is
// read. `progress` is called once before each file.
void ReadFolderForCheck(const QString& folder, CheckReport& report, const std::function<void()>& progress = {});

// Finds the gaps, clashes and unauthorized documents and adds up the summaries.
void Reconcile(CheckReport& report);

// "NF-e", "NFC-e" or "modelo N".
QString ModelName(int model);
// "YYYY-MM-DD", or empty for no date.
QString DayOf(TDateTime issued);

} // namespace tallora
