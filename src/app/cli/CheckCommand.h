#pragma once
// `talloraxml check FOLDER [--database FILE] [--json | --csv]`: the reconciliation report
// of a folder (app/engine/Reconciliation.h) as text, JSON or CSV.
#include <QString>
#include <QStringList>

namespace tallora {

// Runs the command with the arguments that follow the word check. Returns 0 when
// nothing was found, 3 when findings were reported, 1 on a failure, 2 on a usage error.
int RunCheck(const QStringList& arguments);

QString CheckUsageText();

} // namespace tallora
