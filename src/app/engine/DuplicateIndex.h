#pragma once
// An index of the left pane's lines by their duplicate key (the model, series and number
// of the invoice a line stands for, see ListingLine.h), so that the duplicate scan of
// each document costs one look-up instead of a pass over every line. It follows the
// pane: the lines the run appends are added as they go, and any other change to the pane
// (the user editing it, another run) makes the index rebuild itself from the pane before
// the next look-up.
#include "app/engine/ListingLine.h"
#include "app/engine/TextPane.h"

#include <QHash>
#include <QString>

namespace tallora {

class DuplicateIndex {
public:
    explicit DuplicateIndex(const ListingKeys& keys) : keys_(keys) {}

    // How many lines of the pane have this key.
    int CountOf(const QString& key, const TextPane& pane);
    // Records a line of this key the caller has just appended to the pane.
    void Appended(const QString& key, const QString& line, const TextPane& pane);

private:
    void SyncWith(const TextPane& pane);
    int& CountFor(const QString& key);

    const ListingKeys& keys_;
    // Keys of fourteen digits (those of every listed invoice) are kept as numbers, a few
    // bytes each; any other key as its text.
    QHash<quint64, int> digitCounts_;
    QHash<QString, int> counts_;
    const TextPane* pane_ = nullptr;
    quint64 revision_ = 0;
};

} // namespace tallora
