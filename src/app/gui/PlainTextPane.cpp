#include "app/gui/PlainTextPane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tallora {

namespace {

bool HasLineBreak(const QString& line)
{
    for (QChar c : line)
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))
            return true;
    return false;
}

} // namespace

PlainTextPane::PlainTextPane(QPlainTextEdit* edit) : QObject(edit), edit_(edit)
{
    // Every change, typed or appended, moves the revision on; the lines a flush puts into
    // the document were counted when they were appended.
    connect(edit_->document(), &QTextDocument::contentsChange, this, [this](int, int, int) {
        if (!flushing_)
            ++revision_;
    });
}

int PlainTextPane::DocumentLines() const
{
    const QTextDocument* document = edit_->document();
    const int blocks = document->blockCount();
    return document->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

int PlainTextPane::LineCount() const { return DocumentLines() + int(pending_.size()); }

QString PlainTextPane::Line(int index) const
{
    const int inDocument = DocumentLines();
    if (index >= inDocument && index - inDocument < pending_.size())
        return pending_[index - inDocument];
    return edit_->document()->findBlockByNumber(index).text();
}

void PlainTextPane::AppendLine(const QString& line)
{
    pending_ << line;
    ++revision_;
    // A line with a break in it becomes several lines: put it in at once, so that the
    // lines are counted as the document counts them.
    if (HasLineBreak(line))
        Flush();
}

void PlainTextPane::Flush()
{
    if (pending_.isEmpty())
        return;
    QScrollBar* bar = edit_->verticalScrollBar();
    const bool atBottom = bar->value() == bar->maximum();
    // As a memo's line list does: each line goes after a line break and ends with one, so
    // the text always ends with a break and an empty line stays a line.
    QString text;
    if (!edit_->document()->lastBlock().text().isEmpty())
        text += u'\n';
    for (const QString& line : pending_) {
        text += line;
        text += u'\n';
    }
    pending_.clear();
    flushing_ = true;
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    flushing_ = false;
    if (atBottom)
        bar->setValue(bar->maximum());
}

} // namespace tallora
