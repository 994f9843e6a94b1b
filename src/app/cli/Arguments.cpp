/*
 * Reads the arguments of a folder command in one pass from left to right, then checks the values
 * they gave. The first problem met ends the reading with a message and an exit status; an empty
 * result tells the caller to go on. The checks on the database and the folder wait until the loop
 * is over, so errors in the arguments themselves are reported before anything is looked up on
 * disk.
 */
#include "app/cli/Arguments.h"

#include "app/cli/Console.h"
#include "app/db/DatabaseLocation.h"

#include <QDir>
#include <QFileInfo>

namespace tallora {

namespace {

// The sales-database option at arguments[i], "--database FILE" or "--database=FILE":
// Taken (its value in `database`, `i` on the last argument it used), NotThisOption, or
// MissingValue when "--database" ends the arguments.
enum class DatabaseOption { NotThisOption, Taken, MissingValue };

DatabaseOption TakeDatabaseOption(const QStringList& arguments, int& i, QString& database)
{
    const QString& argument = arguments[i];
    if (argument.startsWith(QLatin1String("--database="))) {
        // 11 is the length of "--database=", so "--database=C:/v.fdb" gives "C:/v.fdb". Nothing
        // after the sign gives an empty value, which still counts as Taken.
        database = argument.mid(11);
        return DatabaseOption::Taken;
    }
    if (argument != QLatin1String("--database"))
        return DatabaseOption::NotThisOption;
    if (i + 1 >= arguments.size())
        return DatabaseOption::MissingValue;
    // The next argument is the value whatever it looks like, even if it begins with dashes. Moving
    // `i` keeps the caller's loop from reading it again as a folder.
    database = arguments[++i];
    return DatabaseOption::Taken;
}

} // namespace

std::optional<int> ReadFolderArguments(const QStringList& arguments, const FolderCommand& command,
                                       FolderArguments& parsed)
{
    const auto usageError = [&command](const QString& problem) { return UsageError(problem, command.helpCommand); };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Help counts when the loop reaches it: an error in an earlier argument is reported
        // instead.
        if (!command.help.isEmpty() && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            Write(stdout, command.help);
            return ExitOk;
        }
        QString database;
        const DatabaseOption option = TakeDatabaseOption(arguments, i, database);
        if (option == DatabaseOption::MissingValue)
            return usageError(QStringLiteral("--database needs a database file"));
        if (option == DatabaseOption::Taken) {
            // A repeated --database replaces the earlier value.
            parsed.database = database;
        } else if (command.formats.contains(argument)) {
            // The same switch given twice is accepted; two different ones are not.
            if (!parsed.format.isEmpty() && parsed.format != argument) {
                // The message names the switches in the order of command.formats, so "--csv
                // --json" and "--json --csv" give the same text.
                const bool inOrder = command.formats.indexOf(parsed.format) < command.formats.indexOf(argument);
                return usageError(QStringLiteral("%1 and %2 cannot be used together")
                                      .arg(inOrder ? parsed.format : argument, inOrder ? argument : parsed.format));
            }
            parsed.format = argument;
        } else if (command.files.contains(argument)) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                return usageError(QStringLiteral("%1 needs a file").arg(argument));
            // `argument` is a reference to the option's own element, so the key is still the
            // option after `i` moves to its file. A repeated option keeps its last file.
            parsed.files.insert(argument, arguments[++i]);
        } else if (argument.startsWith(QLatin1String("--")) && argument.size() > 2) {
            return usageError(QStringLiteral("unknown option '%1' for %2").arg(argument, command.name));
        } else if (parsed.folder.isNull()) {
            parsed.folder = argument;
        } else {
            return usageError(QStringLiteral("%1 takes one folder, got also '%2'").arg(command.name, argument));
        }
    }
    if (parsed.folder.isNull())
        return usageError(QStringLiteral("%1 needs a folder: talloraxml %1 FOLDER").arg(command.name));
    // The window ends silently on a database file that is not there; a command has to say so.
    if (parsed.database) {
        if (const QString problem = DatabaseArgumentProblem(*parsed.database); !problem.isEmpty())
            return usageError(problem);
    }
    if (!FolderArgumentIsUsable(parsed.folder))
        return ExitFailure;
    return std::nullopt;
}

bool FolderArgumentIsUsable(const QString& folder)
{
    // One problem is reported, the first in this order: existence, then kind, then permission,
    // since each later test means something once the earlier one has passed.
    const QFileInfo info(folder);
    QString problem;
    if (!info.exists())
        problem = QStringLiteral("pasta não encontrada");
    else if (!info.isDir())
        problem = QStringLiteral("não é uma pasta");
    else if (!QDir(folder).isReadable())
        problem = QStringLiteral("pasta sem permissão de leitura");
    if (problem.isEmpty())
        return true;
    WriteLine(stderr, QStringLiteral("talloraxml: %1: %2").arg(Printable(folder), problem));
    return false;
}

QString DatabaseArgumentProblem(const QString& database)
{
    if (DatabaseLocation::Of(database).kind != DatabaseLocation::Kind::None)
        return {};
    // A folder exists, so the message below that the path does not exist would be wrong for it.
    if (QFileInfo(database).isDir())
        return QStringLiteral("--database: '%1' is a folder, not a database file").arg(Printable(database));
    return QStringLiteral("--database: '%1' does not exist (nor is it a Firebird connection string "
                          "HOST:PATH or HOST/PORT:PATH)")
        .arg(Printable(database));
}

} // namespace tallora
