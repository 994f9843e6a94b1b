#pragma once
// The command line: the tally without a window, and the whole model of a file as JSON.
#include "app/cli/Console.h"

#include <QStringList>

namespace tallora {

// Runs the command named by the arguments (without the program name); a
// QCoreApplication must exist.
int RunCommandLine(const QStringList& arguments);

QString UsageText();

} // namespace tallora
