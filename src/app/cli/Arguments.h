#pragma once
// The checks of the arguments that tally and check share, made before any work so that
// a wrong argument ends with a message instead of an empty result.
#include <QString>

namespace tallora {

// True when the folder argument is a folder that can be read; else says on standard
// error what is wrong with it ("FOLDER: pasta não encontrada", "não é uma pasta", "pasta
// sem permissão de leitura") and returns false.
bool FolderArgumentIsUsable(const QString& folder);

// Empty when the --database argument names a database file or a Firebird server's
// database; else the problem, for a usage error.
QString DatabaseArgumentProblem(const QString& database);

} // namespace tallora
