#pragma once
// What every command of the command line writes with: text to standard output or
// standard error as UTF-8, and the usage error that points at the command's help.
#include <QString>

#include <cstdio>
#include <string_view>

namespace tallora {

// Exit statuses of the command line.
enum ExitStatus { ExitOk = 0, ExitFailure = 1, ExitUsage = 2, ExitFindings = 3 };

void Write(std::FILE* stream, std::string_view bytes);
void Write(std::FILE* stream, const QString& text);
void WriteLine(std::FILE* stream, const QString& text);

// Prints "talloraxml: PROBLEM" and where the help is ("talloraxml --help", or
// "talloraxml show --help" for a command with its own help), and returns ExitUsage.
int UsageError(const QString& problem, const QString& helpCommand = QStringLiteral("talloraxml --help"));

} // namespace tallora
