#include "app/gui/PlainTextPane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tallora {

PlainTextPane::PlainTextPane(QPlainTextEdit* edit) : QObject(edit), edit_(edit)
{
    // Every change, typed or appended, moves the revision on.
    connect(edit_->document(), &QTextDocument::contentsChange, this, [this](int, int, int) { ++revision_; });
}

int PlainTextPane::LineCount() const
{
    const QTextDocument* document = edit_->document();
    const int blocks = document->blockCount();
    return document->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

QString PlainTextPane::Line(int index) const { return edit_->document()->findBlockByNumber(index).text(); }

void PlainTextPane::AppendLine(const QString& line)
{
    QScrollBar* bar = edit_->verticalScrollBar();
    const bool atBottom = bar->value() == bar->maximum();
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    // As a memo's line list does: the line goes after a line break and ends with one, so
    // the text always ends with a break and an empty line stays a line.
    if (!edit_->document()->lastBlock().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
    cursor.insertBlock();
    if (atBottom)
        bar->setValue(bar->maximum());
}

} // namespace tallora
