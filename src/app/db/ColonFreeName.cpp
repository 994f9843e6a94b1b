#include "app/db/ColonFreeName.h"

#include "app/platform/Platform.h"
#include "util/Excecoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <atomic>

namespace tallora {

namespace {

std::atomic<int> linkCounter{0};

// Private folders for the links, in the order they are tried: a hard link needs a folder
// on the database file's own file system, which is most often the home folder's or the
// temporary folder's.
QStringList LinkFolders()
{
    QStringList folders;
    if (const QString own = platform::UserDataFolder(); !own.isEmpty())
        return {own + QStringLiteral("/links")};
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() && !QDir::homePath().isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    if (!cache.isEmpty() && QDir(cache).exists())
        folders << cache + QStringLiteral("/talloraxml");
    folders << QDir::tempPath() + QStringLiteral("/talloraxml-") + platform::UserTag();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        folders << runtime + QStringLiteral("/talloraxml");
    return folders;
}

// Removes the links of the folder whose process no longer runs: a process that was
// killed or crashed never removed its own. A link's name holds its process's number.
void RemoveStaleLinks(const QString& folder)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("banco-*-*.fdb")}, QDir::Files | QDir::System);
    for (const QString& name : names) {
        bool number = false;
        const qint64 pid = name.section(QLatin1Char('-'), 1, 1).toLongLong(&number);
        if (!number || pid <= 0 || pid == QCoreApplication::applicationPid())
            continue;
        if (platform::ProcessHasEnded(pid))
            QFile::remove(folder + QLatin1Char('/') + name);
    }
}

} // namespace

ColonFreeName::~ColonFreeName() { Release(); }

void ColonFreeName::Release()
{
    if (!link_.isEmpty())
        QFile::remove(link_);
    link_.clear();
}

QString ColonFreeName::For(const QString& path)
{
    Release();
    if (!platform::HasHostColon(path))
        return path;
    QStringList tried;
    for (const QString& folder : LinkFolders()) {
        platform::EnsurePrivateFolder(folder);
        RemoveStaleLinks(folder);
        const QString link =
            QStringLiteral("%1/banco-%2-%3.fdb").arg(folder).arg(QCoreApplication::applicationPid()).arg(++linkCounter);
        QFile::remove(link);  // left by an earlier process of the same number
        const std::optional<QString> failure = platform::MakeHardLink(path, link);
        if (!failure) {
            link_ = link;
            return link_;
        }
        tried << QStringLiteral("%1 (%2)").arg(folder, *failure);
    }
    throw Exception(QStringLiteral("O caminho \"%1\" contém ':', que o Firebird leria como o nome de um servidor, "
                                   "e não foi possível dar ao arquivo um nome sem ':' em %2. "
                                   "Mova o banco de dados para uma pasta sem ':' no nome.")
                        .arg(path, tried.join(QStringLiteral(", ")))
                        .toStdString());
}
} // namespace tallora
