/*
 * Writes text as UTF-8 and remembers the first failure on standard output, so callers need not
 * test each write. The write functions report to Track, and FinishOutput, called once at the end
 * of a command, turns a remembered failure into a message and a failing exit status. ReadProgress
 * keeps a counter on standard error, apart from the results.
 */
#include "app/cli/Console.h"

#include "app/platform/Platform.h"
#include "util/Texto.h"

#include <cerrno>
#include <cstring>

namespace tallora {

namespace {

int outputError = 0;  // errno of the first failed write to standard output

void Track(std::FILE* stream, bool failed)
{
    // Later failures do not replace the first cause. EIO stands in when errno was left at 0,
    // because 0 here means no failure.
    if (failed && stream == stdout && outputError == 0)
        outputError = errno != 0 ? errno : EIO;
}

} // namespace

void Write(std::FILE* stream, std::string_view bytes)
{
    // Cleared so that Track cannot pick up a stale code from an earlier call.
    errno = 0;
    Track(stream, std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size());
}

void Write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    Write(stream, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

void WriteLine(std::FILE* stream, const QString& text)
{
    Write(stream, text);
    errno = 0;
    Track(stream, std::fputc('\n', stream) == EOF);
}

QString Printable(const QString& text)
{
    QString printable = text;
    for (QChar& c : printable)
        if (EhControleOuBidi(c.unicode()))
            c = QLatin1Char('?');
    return printable;
}

bool OutputFailed() { return outputError != 0 || std::ferror(stdout) != 0; }

void FlushOutput()
{
    errno = 0;
    Track(stdout, std::fflush(stdout) != 0 || std::ferror(stdout) != 0);
}

int FinishOutput(int status)
{
    FlushOutput();
    if (outputError == 0)
        return status;
    WriteLine(stderr, QStringLiteral("talloraxml: cannot write the output: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(outputError))));
    // Reported once; a later command of the same process starts clean.
    outputError = 0;
    std::clearerr(stdout);
    return ExitFailure;
}

int UsageError(const QString& problem, const QString& helpCommand)
{
    WriteLine(stderr, QStringLiteral("talloraxml: ") + problem);
    WriteLine(stderr, QStringLiteral("Try '%1' for more information.").arg(helpCommand));
    return ExitUsage;
}

ReadProgress::ReadProgress() : shown_(platform::IsTerminal(stderr)) {}

void ReadProgress::FileRead()
{
    // Redraws one line at 250, 500 and so on; files are not counted when nothing is shown.
    if (shown_ && ++files_ % 250 == 0)
        std::fprintf(stderr, "\r%d files read...", files_);
}

void ReadProgress::End()
{
    // Below 250 files nothing was drawn, so there is nothing to erase.
    if (shown_ && files_ >= 250)
        std::fputs("\r\033[K", stderr);
}

} // namespace tallora
