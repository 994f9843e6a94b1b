#include "app/cli/Console.h"

namespace tallora {

void Write(std::FILE* stream, std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stream); }

void Write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    Write(stream, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

void WriteLine(std::FILE* stream, const QString& text)
{
    Write(stream, text);
    std::fputc('\n', stream);
}

int UsageError(const QString& problem, const QString& helpCommand)
{
    WriteLine(stderr, QStringLiteral("talloraxml: ") + problem);
    WriteLine(stderr, QStringLiteral("Try '%1' for more information.").arg(helpCommand));
    return ExitUsage;
}

} // namespace tallora
