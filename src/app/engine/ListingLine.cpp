/*
 * Makes the number a listing line shows and reads an invoice back out of a line's text.
 * ListingKeys::Of cuts the line at its separators, then takes the key Wrote recorded for that
 * exact text or, failing that, the one found in the name. Model, series and number sit at fixed
 * places in the 44-digit key, counted from zero: two digits from 20, three from 22 and nine from
 * 25.
 */
#include "app/engine/ListingLine.h"

namespace tallora {

namespace {

const QString kNumberSeparator = QStringLiteral(" ---------- ");
const QString kAmountSeparator = QStringLiteral("------");
constexpr int kKeyLength = 44;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool AllDigits(const QString& text)
{
    for (QChar c : text)
        if (!IsDigit(c))
            return false;
    return !text.isEmpty();
}

// The key a line tells by its own text: the one its name begins with, else one in it.
QString KeyOfName(const QString& name)
{
    const QString atStart = KeyAtStartOf(name);
    return atStart.isEmpty() ? KeyIn(name) : atStart;
}

} // namespace

bool IsAccessKey(const QString& text) { return text.size() == kKeyLength && AllDigits(text); }

QString AccessKeyOfId(const QString& id)
{
    QString key = id.trimmed();
    while (!key.isEmpty() && !IsDigit(key.front()))
        key.remove(0, 1);
    return IsAccessKey(key) ? key : QString();
}

QString KeyAtStartOf(const QString& name)
{
    const QString start = name.left(kKeyLength);
    return IsAccessKey(start) ? start : QString();
}

QString KeyIn(const QString& text)
{
    for (int i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        // The whole run is measured first, so 45 digits in a row hold no key rather than two
        // overlapping ones.
        if (end - i == kKeyLength)
            return text.mid(i, kKeyLength);
        i = end;
    }
    return {};
}

QString ListingNumber(const QString& fileName, const QString& documentKey, int nNF)
{
    if (const QString key = KeyAtStartOf(fileName); !key.isEmpty())
        return key.mid(25, 9);
    if (documentKey.size() == kKeyLength)
        return documentKey.mid(25, 9);
    return QStringLiteral("%1").arg(nNF, 9, 10, QLatin1Char('0'));
}

ListingParts SplitListingLine(const QString& line)
{
    // The last separator counts, so a file name that contains one stays whole.
    const int at = line.lastIndexOf(kNumberSeparator);
    if (at < 0)
        return {line, {}, {}};
    ListingParts parts{line.left(at), {}, {}};
    const int from = at + kNumberSeparator.size();
    // The search starts past the number separator, whose ten dashes would otherwise match the six
    // of this one.
    const int amountAt = line.indexOf(kAmountSeparator, from);
    if (amountAt < 0) {
        parts.number = line.mid(from);
    } else {
        parts.number = line.mid(from, amountAt - from);
        parts.amount = line.mid(amountAt + kAmountSeparator.size());
    }
    return parts;
}

int LineInvoice::Model() const { return key.isEmpty() ? -1 : key.mid(20, 2).toInt(); }
int LineInvoice::Series() const { return key.isEmpty() ? -1 : key.mid(22, 3).toInt(); }

QString LineInvoice::DuplicateKey() const
{
    // Model 55, series 1 and number 000000123 give "55001000000123"; the "?" keeps a line without
    // a key from equalling one that has a key.
    return key.isEmpty() ? QLatin1Char('?') + number : key.mid(20, 5) + number;
}

LineInvoice ListingKeys::Of(const QString& line) const
{
    ListingParts parts = SplitListingLine(line);
    LineInvoice invoice;
    const auto kept = kept_.constFind(line);
    invoice.key = kept != kept_.cend() ? *kept : KeyOfName(parts.name);
    invoice.number = std::move(parts.number);
    invoice.amount = std::move(parts.amount);
    return invoice;
}

// Of prefers what is kept here, so a line written again with the key its name tells must drop the
// older entry.
void ListingKeys::Wrote(const QString& line, const QString& key)
{
    // Only what the line's text does not tell is kept.
    if (KeyOfName(SplitListingLine(line).name) != key)
        kept_.insert(line, key);
    else
        kept_.remove(line);
}

} // namespace tallora
