#include "app/engine/DuplicateIndex.h"

namespace tallora {

void DuplicateIndex::SyncWith(const TextPane& pane)
{
    if (pane_ == &pane && revision_ == pane.Revision())
        return;
    counts_.clear();
    const int lines = pane.LineCount();
    for (int i = 0; i < lines; ++i)
        ++counts_[KeyOf(pane.Line(i))];
    pane_ = &pane;
    revision_ = pane.Revision();
}

int DuplicateIndex::CountOf(const QString& key, const TextPane& pane)
{
    SyncWith(pane);
    return counts_.value(key, 0);
}

void DuplicateIndex::Appended(const QString& line, const TextPane& pane)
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
    ++counts_[KeyOf(line)];
    revision_ = pane.Revision();
}

} // namespace tallora
