#pragma once
// `talloraxml show FILE`: reads one file into the document set as the tally does and
// prints every document's model as JSON.
#include <QString>
#include <QStringList>

namespace tallora {

// Runs the command with the arguments that follow the word show. Returns the exit
// status: 0 when the file was read, 1 when reading failed (what was read is printed,
// the message goes to standard error), 2 for a usage error.
int RunShow(const QStringList& arguments);

QString ShowUsageText();

} // namespace tallora
