#pragma once
// A text pane over a QPlainTextEdit: its lines are the document's blocks, and a final
// line break does not start a line of its own.
#include "app/engine/TextPane.h"

#include <QObject>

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

private:
    QPlainTextEdit* edit_;
    quint64 revision_ = 0;
};

} // namespace tallora
