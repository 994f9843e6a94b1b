#include "app/engine/DuplicateIndex.h"

namespace tallora {

namespace {

// The number a key of fourteen ASCII digits spells, or false.
bool Digits(const QString& key, quint64& number)
{
    if (key.size() != 14)
        return false;
    number = 0;
    for (QChar c : key) {
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + quint64(c.unicode() - u'0');
    }
    return true;
}

} // namespace

int& DuplicateIndex::CountFor(const QString& key)
{
    quint64 number;
    return Digits(key, number) ? digitCounts_[number] : counts_[key];
}

void DuplicateIndex::SyncWith(const TextPane& pane)
{
    if (pane_ == &pane && revision_ == pane.Revision())
        return;
    counts_.clear();
    digitCounts_.clear();
    const int lines = pane.LineCount();
    for (int i = 0; i < lines; ++i)
        ++CountFor(keys_.Of(pane.Line(i)).DuplicateKey());
    pane_ = &pane;
    revision_ = pane.Revision();
}

int DuplicateIndex::CountOf(const QString& key, const TextPane& pane)
{
    SyncWith(pane);
    quint64 number;
    return Digits(key, number) ? digitCounts_.value(number, 0) : counts_.value(key, 0);
}

void DuplicateIndex::Appended(const QString& key, const QString& line, const TextPane& pane)
{
    // A line with a line break in it becomes several lines of the pane: let the index
    // be rebuilt from the pane rather than guess.
    static const QString breaks = QStringLiteral("\r\n\u2028\u2029");
    for (QChar c : line)
        if (breaks.contains(c)) {
            pane_ = nullptr;
            return;
        }
    if (pane_ != &pane)
        return;
    ++CountFor(key);
    revision_ = pane.Revision();
}

} // namespace tallora
