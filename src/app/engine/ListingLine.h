#pragma once
// What a line of the left pane stands for.
//
// A listing line is the file name, " ---------- ", the invoice number (nine digits),
// "------" and the document's total as the listing shows it. The number comes from the
// access key at the start of the file name (`<key>-nfe.xml`, `<key>-procNFe.xml`,
// `<key>-nfe (1).xml`); a file whose name does not begin with a key
// (`NFe<key>.xml`, `nota.xml`) takes it from the document's own key (infNFe's Id).
//
// A line stands for one invoice: the model, the series and the number of its access key.
// Two lines are duplicates when all three are equal, and the comparison looks the line's
// number up in the sales of its series. The pieces are found by the separators, not at
// fixed places, so any file name works; a line typed into the pane that has them works
// as a listed one.
#include <QHash>
#include <QString>

namespace tallora {

// Whether a text is an access key: exactly 44 digits.
bool IsAccessKey(const QString& text);
// The access key an identifier holds ("NFe" and 44 digits); empty when it holds none.
QString AccessKeyOfId(const QString& id);
// The access key a file name begins with (its first 44 characters, when all are digits), or empty.
QString KeyAtStartOf(const QString& name);
// The first run of exactly 44 digits in a text, or empty.
QString KeyIn(const QString& text);

// The number a listing line shows: the one of the key the file name begins with, else
// the one of the document's key, else (a document without a valid key) its nNF.
QString ListingNumber(const QString& fileName, const QString& documentKey, int nNF);

// A line cut at its separators: the name before the last " ---------- ", the number up
// to the next "------", the amount after it. A line without " ---------- " is all name.
struct ListingParts {
    QString name;
    QString number;
    QString amount;
};
ListingParts SplitListingLine(const QString& line);

// The invoice a line stands for.
struct LineInvoice {
    QString key;     // the access key behind the line; empty when the line tells none
    QString number;  // the line's number piece
    QString amount;  // the line's amount piece
    // Model and series as numbers; -1 when the line tells none.
    int Model() const;
    int Series() const;
    // What duplicates share: the key's model and series (five digits) and the number;
    // without a key, "?" and the number.
    QString DuplicateKey() const;
};

// The keys behind the lines the tally wrote. Most lines tell their key themselves (their
// file name holds it); for a line whose name holds none, or another than the document's,
// the key is kept here by the line's text, so a line the user has not changed keeps it.
class ListingKeys {
public:
    LineInvoice Of(const QString& line) const;
    // The tally wrote `line` for a document whose invoice is `key` (empty: none).
    void Wrote(const QString& line, const QString& key);

private:
    QHash<QString, QString> kept_;
};

} // namespace tallora
