/*
 * Creates the folder or takes the one already there, then puts both through the same checks,
 * throwing at the first that fails.
 */
#include "app/db/PrivateFolder.h"

#include "util/Excecoes.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tallora {

namespace {

[[noreturn]] void Refuse(const QString& path, const QString& problem)
{
    throw Exception(QStringLiteral("A pasta particular \"%1\" do banco de dados %2; ela não será usada.")
                        .arg(QDir::toNativeSeparators(path), problem)
                        .toStdString());
}

} // namespace

void EnsurePrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // EEXIST is let through: whatever holds the name, even a file or a link, is judged by the
    // checks below.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        Refuse(path, QStringLiteral("não pode ser criada (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status {};
    // lstat reads a link itself and not its target, so a link to a folder fails the S_ISDIR check.
    if (::lstat(name.constData(), &status) != 0)
        Refuse(path, QStringLiteral("não pode ser lida (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISDIR(status.st_mode))
        Refuse(path, QStringLiteral("não é uma pasta"));
    if (status.st_uid != ::geteuid())
        Refuse(path, QStringLiteral("pertence a outro usuário (uid %1)").arg(status.st_uid));
    // Write bits alone count: mode 0755 passes, 0775 is refused.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        Refuse(path, QStringLiteral("pode ser alterada por outros usuários"));
}

} // namespace tallora
