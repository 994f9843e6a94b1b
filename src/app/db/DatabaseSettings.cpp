#include "app/db/DatabaseSettings.h"

#include "util/Excecoes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallora {

namespace {

const char* const kUserVariable = "TALLORA_DB_USER";
const char* const kPasswordVariable = "TALLORA_DB_PASSWORD";
const char* const kServerVariable = "TALLORA_DB_SERVER";
const char* const kSettingsVariable = "TALLORA_DB_SETTINGS";

[[noreturn]] void Fail(const QString& message)
{
    throw Exception(message.toStdString());
}

QString Quoted(const QString& path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

std::optional<QString> FromEnvironment(const char* name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}

struct FileValues {
    std::optional<QString> userName;
    std::optional<QString> password;
    std::optional<QString> server;
};

[[noreturn]] void FailToRead(const QString& path, const QString& why)
{
    Fail(QStringLiteral("Não foi possível ler o arquivo de configuração do banco de dados %1: %2").arg(Quoted(path), why));
}

// Only a regular file of at most this size is read: a settings file holds two or three
// short lines, and anything else (a FIFO, a device, a huge file) would hang or flood.
constexpr qint64 kMaxSettingsBytes = 64 * 1024;

void CheckIsSmallRegularFile(const QString& path, const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        Fail(QStringLiteral("O arquivo de configuração do banco de dados %1 não é um arquivo comum.").arg(Quoted(path)));
    if (status.st_size > kMaxSettingsBytes)
        Fail(QStringLiteral("O arquivo de configuração do banco de dados %1 tem mais de 64 KB; ele não será usado.")
                 .arg(Quoted(path)));
}

// Reads the settings file. What it is is checked before it is opened (so a FIFO is never
// opened) and again on the open file, so the file that is checked is the file that is read.
FileValues ReadSettingsFile(const QString& path, bool mustExist)
{
    FileValues values;
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        if (errno != ENOENT)
            FailToRead(path, QString::fromLocal8Bit(std::strerror(errno)));
        if (mustExist)
            Fail(QStringLiteral("O arquivo de configuração do banco de dados %1, indicado em %2, não existe.")
                     .arg(Quoted(path), QLatin1String(kSettingsVariable)));
        return values;
    }
    CheckIsSmallRegularFile(path, status);

    // Non-blocking, so a FIFO swapped in after the check cannot hang the open either.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        FailToRead(path, QString::fromLocal8Bit(std::strerror(errno)));
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        FailToRead(path, file.errorString());
    }
    if (::fstat(file.handle(), &status) != 0)
        FailToRead(path, QString::fromLocal8Bit(std::strerror(errno)));
    CheckIsSmallRegularFile(path, status);
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        Fail(QStringLiteral("O arquivo de configuração do banco de dados %1 guarda a senha e pode ser lido ou "
                            "alterado por outros usuários; ele não será usado. Deixe o acesso só para o dono "
                            "com: chmod 600 %1")
                 .arg(Quoted(path)));

    const QByteArray bytes = file.read(kMaxSettingsBytes + 1);
    if (file.error() != QFileDevice::NoError)
        Fail(QStringLiteral("Não foi possível ler o arquivo de configuração do banco de dados %1: %2")
                 .arg(Quoted(path), file.errorString()));
    if (bytes.size() > kMaxSettingsBytes) {  // grew after the check
        struct stat grown {};
        grown.st_mode = S_IFREG;
        grown.st_size = bytes.size();
        CheckIsSmallRegularFile(path, grown);
    }

    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? QString() : line.left(equals).trimmed().toLower();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        if (key == QLatin1String("user"))
            values.userName = value;
        else if (key == QLatin1String("password"))
            values.password = value;
        else if (key == QLatin1String("server") && !value.isEmpty())
            values.server = value;
        else
            // The line itself is not repeated: it may be a password written without its key.
            Fail(QStringLiteral("A linha %1 do arquivo de configuração do banco de dados %2 não foi entendida; "
                                "as linhas aceitas são \"user = NOME\", \"password = SENHA\" e "
                                "\"server = SERVIDOR[/PORTA]\".")
                     .arg(i + 1)
                     .arg(Quoted(path)));
    }
    return values;
}

} // namespace

DatabaseSettings::DatabaseSettings()
    : userName_(QString::fromLatin1(kDefaultUserName)),
      password_(QString::fromLatin1(kDefaultPassword)),
      server_(QString::fromLatin1(kDefaultServer))
{
}

QString DatabaseSettings::DefaultSettingsFilePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/talloraxml/database.conf");
}

QString DatabaseSettings::SettingsFilePath()
{
    const QString named = qEnvironmentVariable(kSettingsVariable);
    return named.isEmpty() ? DefaultSettingsFilePath() : named;
}

DatabaseSettings DatabaseSettings::Load()
{
    const bool named = !qEnvironmentVariable(kSettingsVariable).isEmpty();
    const FileValues file = ReadSettingsFile(SettingsFilePath(), named);

    DatabaseSettings settings;
    if (auto user = FromEnvironment(kUserVariable))
        settings.userName_ = *user;
    else if (file.userName)
        settings.userName_ = *file.userName;
    if (auto password = FromEnvironment(kPasswordVariable))
        settings.password_ = *password;
    else if (file.password)
        settings.password_ = *file.password;
    if (const QString server = qEnvironmentVariable(kServerVariable); !server.isEmpty())
        settings.server_ = server;
    else if (file.server)
        settings.server_ = *file.server;
    return settings;
}

} // namespace tallora
