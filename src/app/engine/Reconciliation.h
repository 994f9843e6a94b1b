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
#include <optional>
#include <tuple>
#include <vector>

namespace tallora {

// A means of payment of a document: the code of tPag and, when the payment has a card
// group, of tBand (else empty).
struct CheckedPayment {
    QString method;
    QString brand;
    Currency amount;
};

// The items of a document under one CFOP.
struct CheckedCfop {
    QString cfop;
    int items = 0;
    Currency products;  // the sum of the items' vProd
};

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
    QString badTotal;  // when vNF is not an amount: its text as written
    std::vector<CheckedPayment> payments;
    std::vector<CheckedCfop> cfops;  // in order of first appearance
    Currency icms, icmsSt, pis, cofins;  // from ICMSTot: vICMS, vST, vPIS, vCOFINS
    // From the reform's totals, when the document holds ISTot or IBSCBSTot: vIS; gIBS's
    // vIBS, its state and municipal parts vIBSUF and vIBSMun; gCBS's vCBS; gMono's vIBSMono
    // and vCBSMono.
    bool reform = false;
    Currency is, ibs, ibsUf, ibsMun, cbs, ibsMono, cbsMono;
    bool cancelled = false;  // a registered cancellation of its key was found
    bool Authorized() const { return status == 100 || status == 150; }
};

// What the check keeps of an event file.
struct CheckedEvent {
    QString file;
    QString key;        // chNFe
    QString type;       // tpEvento
    QString description;  // descEvento, or xEvento of the answer
    int sequence = 0;   // nSeqEvento
    TDateTime when = 0;  // dhEvento
    bool answered = false;  // the file holds the authority's answer
    int status = 0;     // the answer's cStat
    QString reason;     // the answer's xMotivo
    QString protocol;   // the answer's nProt
    bool Cancellation() const { return type == QLatin1String("110111") || type == QLatin1String("110112"); }
    bool Registered() const { return status == 135 || status == 136 || status == 155; }
};

// What the check keeps of a voiding file: the answer's range when the file holds one,
// else the request's.
struct CheckedVoiding {
    QString file;
    QString issuer;  // CNPJ
    int model = 0;
    int series = 0;
    int first = 0;   // nNFIni
    int last = 0;    // nNFFin
    int year = 0;    // ano, two digits
    bool answered = false;
    int status = 0;  // cStat: 102 voids the numbers
    QString reason;
    QString protocol;
    bool Voided() const { return status == 102; }
    int Count() const { return last - first + 1; }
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

// An event or voiding that is not trusted, or a cancellation that cancels nothing here.
struct EventFinding {
    enum Kind {
        CancellationWithoutDocument,  // registered, and its document is not in the folder
        UnregisteredCancellation,     // the authority did not register it (or no answer)
        InvalidKey,                   // chNFe is not 44 digits
        InvalidRange,                 // nNFIni after nNFFin
        UnvoidedRange,                // a voiding the authority did not homologate
    };
    Kind kind = CancellationWithoutDocument;
    const CheckedEvent* event = nullptr;
    const CheckedVoiding* voiding = nullptr;
};

// A voided number that also has a document.
struct VoidedClash {
    const CheckedVoiding* voiding = nullptr;
    const CheckedDocument* document = nullptr;
};

// A document whose vNF is not an amount.
struct BadAmount {
    const CheckedDocument* document = nullptr;
};

// A finding against the sales database.
struct SaleFinding {
    enum Kind {
        SaleWithoutDocument,
        DocumentWithoutSale,
        TotalDiffers,
        CancelledWithSale,    // a cancelled document whose sale is in the table
        SaleAfterLast,        // after the series' last document, up to its highest sale
        UnreadableSale,       // a row whose number cannot be read
    };
    Kind kind = SaleWithoutDocument;
    int series = 0;
    long long number = 0;
    QString file;        // the document's file, when there is one
    Currency document;   // the document's total
    std::optional<Currency> sale;  // the sale's total; none for a NULL total
    QString text;        // an unreadable row: the number as the table holds it
};

// The fiscal totals of the authorized documents that are not cancelled, each copy once.
struct PaymentLine {
    int payments = 0;
    Currency amount;
};
struct CfopLine {
    int items = 0;
    Currency products;
};
struct FiscalTotals {
    std::map<std::pair<QString, QString>, PaymentLine> perPayment;  // (tPag, tBand)
    std::map<QString, CfopLine> perCfop;
    Currency icms, icmsSt, pis, cofins;
    bool reform = false;  // some document counted holds the reform's totals
    Currency is, ibs, ibsUf, ibsMun, cbs, ibsMono, cbsMono;
    int documents = 0;
    Currency net;  // the sum of their vNF
};

struct SummaryLine {
    int documents = 0;
    int authorized = 0;
    Currency authorizedTotal;
};

struct CheckReport {
    std::vector<CheckedDocument> documents;
    std::vector<CheckedEvent> events;
    std::vector<CheckedVoiding> voidings;
    std::vector<UnreadableFile> unreadable;
    std::vector<NumberingGap> gaps;
    std::vector<Clash> clashes;
    std::vector<const CheckedDocument*> unauthorized;
    std::vector<const CheckedDocument*> cancelled;   // each copy once
    std::map<QString, const CheckedEvent*> cancellations;  // the registered ones, by key
    std::vector<const CheckedVoiding*> voided;       // the homologated ranges
    std::vector<VoidedClash> voidedClashes;
    std::vector<EventFinding> eventFindings;
    std::vector<const CheckedEvent*> otherEvents;    // read and listed, change nothing
    std::vector<BadAmount> badAmounts;
    std::vector<SaleFinding> sales;
    bool databaseCompared = false;
    std::map<QString, SummaryLine> perDay;            // "YYYY-MM-DD"; "" for no date
    std::map<std::pair<int, int>, SummaryLine> perModelSeries;
    FiscalTotals fiscal;

    bool HasFindings() const
    {
        return !unreadable.empty() || !gaps.empty() || !clashes.empty() || !unauthorized.empty() ||
               !sales.empty() || !voidedClashes.empty() || !eventFindings.empty() ||
               !badAmounts.empty();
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
