#include "app/cli/Arguments.h"

#include "app/cli/Console.h"
#include "app/db/DatabaseLocation.h"

#include <QDir>
#include <QFileInfo>

namespace tallora {

bool FolderArgumentIsUsable(const QString& folder)
{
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
    if (QFileInfo(database).isDir())
        return QStringLiteral("--database: '%1' is a folder, not a database file").arg(Printable(database));
    return QStringLiteral("--database: '%1' does not exist (nor is it a Firebird connection string "
                          "HOST:PATH or HOST/PORT:PATH)")
        .arg(Printable(database));
}

} // namespace tallora
