#pragma once
// A text pane over a QPlainTextEdit: its lines are the document's blocks, and a final
// line break does not start a line of its own.
//
// Appended lines are held back and put into the document together by Flush(), one
// insertion (and one layout and repaint) for many lines; until then they already count
// as the pane's last lines. The window flushes while a run goes on and when it ends.
#include "app/engine/TextPane.h"

#include <QObject>
#include <QStringList>

class QPlainTextEdit;

namespace tallora {

class PlainTextPane : public QObject, public TextPane {
    Q_OBJECT
public:
    explicit PlainTextPane(QPlainTextEdit* edit);
    int LineCount() const override;
    QString Line(int index) const override;
    void AppendLine(const QString& line) override;
    quint64 Revision() const override { return revision_; }

    // Puts the lines appended since the last flush into the document.
    void Flush();
    int Pending() const { return int(pending_.size()); }

private:
    int DocumentLines() const;

    QPlainTextEdit* edit_;
    QStringList pending_;
    bool flushing_ = false;  // the pane's own insertion: not a change of the text's lines
    quint64 revision_ = 0;
};

} // namespace tallora
