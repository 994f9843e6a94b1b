#include "app/db/ColonFreeName.h"

#include "app/db/PrivateFolder.h"
#include "util/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace tallora {

namespace {

std::atomic<int> linkCounter{0};

// Private folders for the links, in the order they are tried: a hard link needs a folder
// on the database file's own file system, which is most often the home folder's or the
// temporary folder's.
QStringList LinkFolders()
{
    QStringList folders;
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() && !QDir::homePath().isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    if (!cache.isEmpty() && QDir(cache).exists())
        folders << cache + QStringLiteral("/talloraxml");
    folders << QDir::tempPath() + QStringLiteral("/talloraxml-") + QString::number(::geteuid());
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
        const pid_t pid = pid_t(name.section(QLatin1Char('-'), 1, 1).toInt(&number));
        if (!number || pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlink(QFile::encodeName(folder + QLatin1Char('/') + name).constData());
    }
}

} // namespace

ColonFreeName::~ColonFreeName() { Release(); }

void ColonFreeName::Release()
{
    if (!link_.isEmpty())
        ::unlink(QFile::encodeName(link_).constData());
    link_.clear();
}

QString ColonFreeName::For(const QString& path)
{
    Release();
    if (!path.contains(QLatin1Char(':')))
        return path;
    QStringList tried;
    for (const QString& folder : LinkFolders()) {
        EnsurePrivateFolder(folder);
        RemoveStaleLinks(folder);
        const QString link =
            QStringLiteral("%1/banco-%2-%3.fdb").arg(folder).arg(::getpid()).arg(++linkCounter);
        ::unlink(QFile::encodeName(link).constData());  // left by an earlier process of the same number
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0) {
            link_ = link;
            return link_;
        }
        tried << QStringLiteral("%1 (%2)").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    throw Exception(QStringLiteral("O caminho \"%1\" contém ':', que o Firebird leria como o nome de um servidor, "
                                   "e não foi possível dar ao arquivo um nome sem ':' em %2. "
                                   "Mova o banco de dados para uma pasta sem ':' no nome.")
                        .arg(path, tried.join(QStringLiteral(", ")))
                        .toStdString());
}
} // namespace tallora
