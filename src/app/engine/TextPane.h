#pragma once
// A text pane as the tally and the comparison see it: numbered lines that can be
// read and appended to. The window's panes and the command line's in-memory panes
// both implement it, so the engine never touches a widget.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>
#include <vector>

namespace tallora {

class TextPane {
public:
    virtual ~TextPane() = default;
    // Number of lines. An empty pane has none; a final line break does not start
    // a new line (as a memo's line list counts them).
    virtual int LineCount() const = 0;
    // Line at a zero-based index, without its line break.
    virtual QString Line(int index) const = 0;
    // Appends one line at the end.
    virtual void AppendLine(const QString& line) = 0;
    // A number that changes whenever the pane's text changes, by the program or by
    // the user. Lets a caller that keeps an index of the lines know when to rebuild it.
    virtual quint64 Revision() const = 0;
};

// A pane held in memory: used by the command line and by tests. The lines are kept as
// UTF-8 in blocks of a fixed size, a few bytes over their text each and never copied
// to grow, since a folder's listing can run to hundreds of thousands of lines.
class MemoryPane : public TextPane {
public:
    int LineCount() const override { return int(lines_.size()); }
    QString Line(int index) const override;
    void AppendLine(const QString& line) override;
    quint64 Revision() const override { return revision_; }
    // Replaces the whole text, as a user editing the pane would.
    void SetLines(const QStringList& lines);
    QStringList Lines() const;

private:
    struct Place {
        quint32 block, start, size;
    };
    std::vector<std::string> blocks_; // the lines' UTF-8, one after the other
    std::vector<Place> lines_;
    quint64 revision_ = 0;
};

} // namespace tallora
