#pragma once
// What every command of the command line writes with: text to standard output or
// standard error as UTF-8, and the usage error that points at the command's help.
#include <QString>
#include <QStringList>

#include <cstdio>
#include <string_view>

namespace tallora {

// Exit statuses of the command line.
enum ExitStatus { ExitOk = 0, ExitFailure = 1, ExitUsage = 2, ExitFindings = 3 };

void Write(std::FILE* stream, std::string_view bytes);
void Write(std::FILE* stream, const QString& text);
void WriteLine(std::FILE* stream, const QString& text);

// The text with every control character (C0 controls, DEL and C1 controls: a newline,
// an escape) and every bidirectional control shown as '?', for file names and messages on
// the text output: a name can then neither forge a line of the output, nor reorder one,
// nor drive the terminal. (A name's invalid bytes are already \xNN in its text: see
// Utf8DeNomeDeArquivo.)
QString Printable(const QString& text);

// Flushes standard output, noting a failure for FinishOutput (use it, not fflush, before
// writing to standard error, so the reason of a failed write is kept).
void FlushOutput();

// Flushes standard output. When anything written to it was lost (a full disk, a closed
// pipe), says so on standard error and returns ExitFailure; else returns the status.
int FinishOutput(int status);
// True once a write to standard output has failed, so a long output can stop early.
bool OutputFailed();

// The count of files read so far, on standard error every 250 files while a folder is
// read, when standard error is a terminal; End clears it before the results.
class ReadProgress {
public:
    ReadProgress();
    // Called once per file.
    void FileRead();
    void End();

private:
    bool shown_;
    int files_ = 0;
};

// Prints "talloraxml: PROBLEM" and where the help is ("talloraxml --help", or
// "talloraxml show --help" for a command with its own help), and returns ExitUsage.
int UsageError(const QString& problem, const QString& helpCommand = QStringLiteral("talloraxml --help"));

} // namespace tallora
