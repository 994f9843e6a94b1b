/*
 * Load builds the connection settings in layers: it reads the settings file first, then starts
 * from the built-in defaults and replaces each item with the environment's value or, failing that,
 * the file's. The file is read even when the environment supplies everything, so an unusable file
 * stops Load in that case too. The helpers pass absence along as an empty optional, which keeps a
 * value given as empty apart from one not given. Failures leave through Fail as an exception.
 */
#include "app/db/DatabaseSettings.h"

#include "app/platform/Platform.h"
#include "util/Excecoes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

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
    // Tested apart from the value because a variable set to nothing still counts: an empty
    // TALLORA_DB_PASSWORD gives an empty password, not the file's or the default.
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
    // Both texts go into one arg call, so a path that itself contains %2 is not taken for a
    // placeholder.
    Fail(QStringLiteral("Não foi possível ler o arquivo de configuração do banco de dados %1: %2").arg(Quoted(path), why));
}

// Only a regular file of at most this size is read: a settings file holds two or three
// short lines, and anything else (a FIFO, a device, a huge file) would hang or flood.
constexpr qint64 kMaxSettingsBytes = 64 * 1024;

// Reads the settings file. What it is is checked before it is opened (so a FIFO is never
// opened) and again on the open file, so the file that is checked is the file that is read.
FileValues ReadSettingsFile(const QString& path, bool mustExist)
{
    FileValues values;
    const platform::OwnFile file = platform::ReadOwnFile(path, kMaxSettingsBytes);
    switch (file.status) {
    case platform::OwnFile::Status::Read:
        break;
    case platform::OwnFile::Status::Absent:
        if (mustExist)
            Fail(QStringLiteral("O arquivo de configuração do banco de dados %1, indicado em %2, não existe.")
                     .arg(Quoted(path), QLatin1String(kSettingsVariable)));
        // Returning the empty values leaves every item to the environment or the defaults.
        return values;
    case platform::OwnFile::Status::NotRegular:
        Fail(QStringLiteral("O arquivo de configuração do banco de dados %1 não é um arquivo comum.").arg(Quoted(path)));
    case platform::OwnFile::Status::TooLarge:
        // The 64 KB in this text is written by hand and must follow kMaxSettingsBytes.
        Fail(QStringLiteral("O arquivo de configuração do banco de dados %1 tem mais de 64 KB; ele não será usado.")
                 .arg(Quoted(path)));
    case platform::OwnFile::Status::OpenToOthers:
        Fail(QStringLiteral("O arquivo de configuração do banco de dados %1 guarda a senha e pode ser lido ou "
                            "alterado por outros usuários; ele não será usado. Deixe o acesso só para o dono "
                            "com: %2")
                 .arg(Quoted(path), platform::MakeOwnFileHint(Quoted(path))));
    case platform::OwnFile::Status::Failed:
        FailToRead(path, file.error);
    }
    const QByteArray& bytes = file.bytes;

    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return that a file with Windows line ends leaves
        // after the split.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first equals sign divides the line, so "password = a=b" gives the value "a=b".
        // A line without one gets an empty key, which matches no name below and ends in the
        // refusal.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? QString() : line.left(equals).trimmed().toLower();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        // A repeated key overwrites the earlier value. User and password may be empty, but "server
        // =" with nothing after it falls through to the refusal, so a stored server name is never
        // empty.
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
    // Windows: the folder of this user alone under %LOCALAPPDATA%.
    if (const QString own = platform::UserDataFolder(); !own.isEmpty())
        return own + QStringLiteral("/database.conf");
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
    // The same test as in SettingsFilePath, so the file must exist exactly when its path came from
    // the variable; the two have to change together.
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
    // Read without FromEnvironment because an empty server variable must fall through to the file
    // or the default, unlike the two items above.
    if (const QString server = qEnvironmentVariable(kServerVariable); !server.isEmpty())
        settings.server_ = server;
    else if (file.server)
        settings.server_ = *file.server;
    return settings;
}

} // namespace tallora
