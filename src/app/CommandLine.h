#pragma once
// The command line: the tally without a window, and the whole model of a file as JSON.
#include <QStringList>

namespace tallora {

// Exit statuses of the command line.
enum ExitStatus { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// Runs the command named by the arguments (without the program name); a
// QCoreApplication must exist.
int RunCommandLine(const QStringList& arguments);

QString UsageText();

} // namespace tallora
