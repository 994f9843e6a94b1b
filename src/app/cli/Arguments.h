#pragma once
// The arguments of the commands that read a folder (tally and check), read by one loop,
// and the checks made on them before any work, so that a wrong argument ends with a
// message instead of an empty result.
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallora {

// What a folder command accepts besides FOLDER and --database FILE.
struct FolderCommand {
    QString name;         // "tally", "check": named in the usage errors
    QStringList formats;  // its output switches ("--json", "--csv"); one of them may be given
    QStringList files;    // its options that take a file ("--xlsx FILE")
    QString help;         // printed by --help or -h; empty when the command has no help of its own
    QString helpCommand;  // where a usage error points ("talloraxml --help")
};

struct FolderArguments {
    QString folder;
    std::optional<QString> database;  // --database FILE or --database=FILE
    QString format;                   // the output switch given, or empty
    QHash<QString, QString> files;    // each file option given, with its file
};

// Reads a folder command's arguments into `parsed`. Returns the exit status when the
// command ends here: ExitOk after printing the command's help, ExitUsage after a usage
// error (an unknown option, a second folder, no folder, two output switches, a
// --database without a value or that names no database, a file option without its file), ExitFailure when the folder
// cannot be used (see FolderArgumentIsUsable); nothing when the command goes on.
std::optional<int> ReadFolderArguments(const QStringList& arguments, const FolderCommand& command,
                                       FolderArguments& parsed);

// True when the folder argument is a folder that can be read; else says on standard
// error what is wrong with it ("FOLDER: pasta não encontrada", "não é uma pasta", "pasta
// sem permissão de leitura") and returns false.
bool FolderArgumentIsUsable(const QString& folder);

// Empty when the --database argument names a database file or a Firebird server's
// database; else the problem, for a usage error.
QString DatabaseArgumentProblem(const QString& database);

} // namespace tallora
