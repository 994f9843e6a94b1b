#include "app/db/DatabaseComparison.h"
#include "app/db/EndOnSignal.h"

#include "app/db/DatabaseFailure.h"
#include "app/engine/AmountFormat.h"
#include "app/db/DatabaseLocation.h"
#include "app/db/DatabaseSettings.h"
#include "app/db/SalesCheck.h"
#include "app/platform/Platform.h"
#include "util/Excecoes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <map>
#include <optional>
#include <vector>
#include <mutex>

// Connecting to a database file on this machine
// ---------------------------------------------
// (A Firebird connection string, HOST:PATH or HOST/PORT:PATH, goes as written to the
// client library, which sends it to that server; see DatabaseLocation.)
//
// The database name is the file's absolute path, with no host: the Firebird client
// library (libfbclient, through Qt's QIBASE driver) then skips its Remote provider and
// opens the file with its embedded engine (the Engine12 provider of
// firebird3.0-server-core); no server runs. The path is made absolute because Firebird
// takes a bare name such as "vendas" for an alias of databases.conf, not a file in the
// current folder.
//
// What the embedded engine needs on this machine (Firebird 3.0.11, Debian 12):
// - The process must be able to read and write the database file itself.
// - User name and password are not checked against a security database: the embedded
//   engine trusts the name it is given (it decides SQL privileges) and ignores the
//   password. Wrong credentials fail only against a server.
// - A lock folder, by default /tmp/firebird, which the first process that uses the engine
//   creates with mode 0770 for its own user. A process of another user then fails to
//   attach with "operating system directive access failed - Permission denied -
//   /tmp/firebird/". Root is never refused. So when the default folder exists and this
//   user cannot use it, and FIREBIRD_LOCK is not set, FIREBIRD_LOCK is pointed to a folder
//   of this user ($XDG_RUNTIME_DIR/firebird, else <temp>/firebird-<uid>). Before the first
//   connection that folder is created by this program (mode 0700) or checked: one that
//   belongs to another user or that others may write is refused with a message (see
//   platform::EnsurePrivateFolder), since its owner could read or forge the engine's locks. This is safe: with the default ServerMode (Super) each engine instance locks
//   the database file itself, so a second process cannot open a file that another
//   process holds, whatever lock folder it uses ("Database already opened with engine
//   instance, incompatible with current").
// - When a Firebird server of this machine holds the file (the point-of-sale system works
//   through it), the embedded engine reports exactly that, and the comparison reaches the
//   file through that server instead: DatabaseSettings::Server() (default "localhost")
//   followed by ':' and the file's absolute path, with the user name and password of the
//   settings, which the server does check.
// - A path with a colon is given to the engine under a colon-free hard link (see
//   ColonFreeName): Firebird would read the part before the colon as a server.
// - The same file lock means that while this program is connected no other process (the
//   point-of-sale system, a server, a second tally) can open that database file. So the
//   connection is closed as soon as a comparison ends, also when it fails; the next
//   comparison connects anew.
//
// The statements
// --------------
// The sales are read with the month-end check's statements (SeriesSales): one per series
// of the listed lines, fetching that series' sales from the lowest listed number on, in
// one read-only transaction, ended when the comparison ends. The lines are then compared
// with the first sale of their number in their series, as one look-up per line would find
// it. Only the series, as a number, and the lowest number are bound as parameters: no
// piece of a line ever becomes part of a statement. With or without an index on the
// number, a month's comparison takes one statement per series instead of one per line
// (bench/comparison).

namespace tallora {

namespace {

std::atomic<int> connectionCounter{0};

// The number of a line's number piece: digits only, as a sale's number can be.
std::optional<long long> LineNumber(const QString& piece)
{
    if (piece.isEmpty() || piece.size() > 18)
        return std::nullopt;
    for (QChar c : piece)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return piece.toLongLong();
}

} // namespace

const QString DatabaseComparison::kQuestion = QStringLiteral("Deseja comparar os registros com o banco de dados?");
const QString DatabaseComparison::kCaption = QStringLiteral("Tallora XML");
const QString DatabaseComparison::kConnectionFailed = QStringLiteral("Falha na conexão com o banco de dados.");
const QString DatabaseComparison::kDifferentValue = QStringLiteral("Valor diferente ");
const QString DatabaseComparison::kServerUnreachable = QStringLiteral(
    "O arquivo está aberto por um servidor Firebird, mas o servidor %1 não atendeu:");
const QString DatabaseComparison::kReadOnlyFile = QStringLiteral(
    "O arquivo do banco de dados é somente leitura para este usuário; o Firebird precisa "
    "poder gravá-lo mesmo para consultar.");

void DatabaseComparison::PrepareEmbeddedEngine()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
            return;
        const QString standard = QStringLiteral("/tmp/firebird");
        if (platform::UseOfFolder(standard) != platform::FolderUse::Refused)
            return;  // absent (the engine creates it for this user) or usable
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString folder = !runtime.isEmpty() && QFileInfo(runtime).isDir()
                                   ? runtime + QStringLiteral("/firebird")
                                   : QDir::tempPath() + QStringLiteral("/firebird-") + platform::UserTag();
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
        PrivateLockFolder() = folder;
    });
}

QString& DatabaseComparison::PrivateLockFolder()
{
    static QString folder;
    return folder;
}

DatabaseComparison::DatabaseComparison(QLocale locale)
    : locale_(std::move(locale)),
      connectionName_(QStringLiteral("tallora-comparison-") + QString::number(++connectionCounter))
{
    PrepareEmbeddedEngine();
    ADConnectionXML = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName_);
}

DatabaseComparison::~DatabaseComparison()
{
    Disconnect();
    ADConnectionXML = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

bool DatabaseComparison::IsConnected() const
{
    return ADConnectionXML.isOpen();
}

QString DatabaseComparison::ValueText(const QVariant& value, const QLocale& locale)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FormatAmount(value.toDouble(), locale);
    default:
        return value.toString();
    }
}

void DatabaseComparison::Disconnect()
{
    const DatabaseWork work;
    if (ADConnectionXML.isOpen())
        ADConnectionXML.close();
    colonFreeName_.Release();
}

// Why connecting failed, as the user reads it under "Falha na conexão com o banco de
// dados.": Firebird's own message, after a sentence of ours where Firebird's hides the
// cause. The embedded engine opens a database file for writing even to read it, so a file
// this user may only read fails with "no permission for read-write access".
QString DatabaseComparison::FailureReason(const QSqlError& error, const QString& localFile)
{
    QString reason = error.databaseText().trimmed();
    if (reason.isEmpty())
        reason = error.text().trimmed();
    if (!localFile.isEmpty() && !platform::CanWrite(localFile))
        reason = kReadOnlyFile + QLatin1Char('\n') + reason;
    return reason;
}

bool DatabaseComparison::Open(const QString& firebirdName, const DatabaseSettings& settings,
                              const QString& localFile)
{
    const DatabaseWork work;
    if (ADConnectionXML.isOpen())
        ADConnectionXML.close();
    // Clear every parameter of an earlier attempt, then set this one's. The whole
    // connection string goes in the database name: Firebird itself reads the host in it.
    ADConnectionXML.setHostName(QString());
    ADConnectionXML.setPort(-1);
    ADConnectionXML.setConnectOptions(QString());
    ADConnectionXML.setDatabaseName(firebirdName);
    ADConnectionXML.setUserName(settings.UserName());
    ADConnectionXML.setPassword(settings.Password());

    const bool opened = ADConnectionXML.open();
    // Loading the Firebird client put its own handlers on SIGTERM and SIGINT, which end
    // connections but not the program: the program's own handlers take them back.
    ReclaimEndSignals();
    // The open connection no longer needs the password; nobody can read it back.
    ADConnectionXML.setPassword(QString());
    DatabaseWork::LeaveIfEnding();
    if (opened && ADConnectionXML.isOpen())
        return true;
    lastError_ = ADConnectionXML.lastError();
    failureReason_ = FailureReason(lastError_, localFile);
    return false;
}

bool DatabaseComparison::Connect(const QString& databasePath)
{
    const DatabaseLocation location = DatabaseLocation::Of(databasePath);
    if (location.kind == DatabaseLocation::Kind::None) {
        failureReason_ = QStringLiteral("\"%1\" não é um arquivo de banco de dados nem o endereço de um servidor.")
                             .arg(databasePath);
        return false;
    }
    return ConnectTo(location);
}

bool DatabaseComparison::ConnectTo(const DatabaseLocation& location)
{
    // Read before anything changes: an unusable settings file stops here with its message.
    const DatabaseSettings settings = DatabaseSettings::Load();
    Disconnect();
    if (location.kind == DatabaseLocation::Kind::Server)
        return Open(location.name, settings, QString());

    if (!PrivateLockFolder().isEmpty())
        platform::EnsurePrivateFolder(PrivateLockFolder());  // a refusal is the caller's failure to show
    QString localName;
    try {
        localName = colonFreeName_.For(location.name);
    } catch (const Exception& failure) {
        failureReason_ = QString::fromUtf8(failure.what());
        return false;
    }
    if (Open(localName, settings, location.name))
        return true;
    // A server on this machine holds the file (the embedded engine cannot share it): the
    // database is reached through that server, as the point-of-sale system reaches it.
    if (!lastError_.databaseText().contains(QLatin1String("already opened with engine instance")))
        return false;
    const QString heldReason = failureReason_;
    if (Open(settings.Server() + QLatin1Char(':') + location.name, settings, QString()))
        return true;
    failureReason_ = heldReason + QLatin1Char('\n') + kServerUnreachable.arg(settings.Server()) +
                     QLatin1Char('\n') + failureReason_;
    return false;
}

void DatabaseComparison::Compare(const TextPane& memo1, TextPane& memo2, const ListingKeys& keys)
{
    const DatabaseWork work;
    // Every line as the invoice it stands for (its series from its access key, its number
    // and amount found by the separators), and the numbers wanted of each series. A line
    // whose series or number cannot be known has no sale to be compared with.
    const int count = memo1.LineCount();
    std::vector<LineInvoice> lines;
    lines.reserve(std::size_t(count));
    std::map<int, std::map<long long, std::optional<QString>>> recorded;  // series → number → total text
    for (int i = 0; i < count; ++i) {
        lines.push_back(keys.Of(memo1.Line(i)));
        const LineInvoice& line = lines.back();
        if (const auto number = LineNumber(line.number); number && line.Series() >= 0)
            recorded[line.Series()].try_emplace(*number);
    }

    // No series to look in, no statement.
    if (!recorded.empty()) {
        // Numbers arrive as numbers (never as decimal text), so ValueText formats them.
        SeriesSales sales(ADConnectionXML, QSql::LowPrecisionDouble);
        for (auto& entry : recorded) {
            // Named, not a structured binding: the lambdas below capture it.
            const auto series = entry.first;
            auto& numbers = entry.second;
            const auto forget = [&numbers] {
                for (auto& entry : numbers)
                    entry.second.reset();
            };
            // The first sale of a number counts, as a look-up of the line finds it.
            sales.Read(series, numbers.begin()->first, forget, [&](const SaleRow& row) {
                if (!row.number)
                    return;
                const auto wanted = numbers.find(*row.number);
                if (wanted != numbers.end() && !wanted->second)
                    wanted->second = ValueText(row.total, locale_);
            });
        }
        sales.End();
    }

    linesCompared_ = 0;
    differences_ = 0;
    for (const LineInvoice& line : lines) {
        QString text;  // empty when the line has no sale, or the sale no total
        if (const auto number = LineNumber(line.number); number && line.Series() >= 0)
            text = recorded[line.Series()][*number].value_or(QString());
        ++linesCompared_;
        if (text != line.amount) {
            memo2.AppendLine(kDifferentValue + line.number);
            ++differences_;
        }
    }
}

DatabaseComparison::Outcome DatabaseComparison::Run(const TextPane& memo1, TextPane& memo2,
                                                    const QString& databasePath, UserDialogs& dialogs,
                                                    const ListingKeys* keys)
{
    if (!dialogs.AskYesNo(kQuestion, kCaption))
        return Outcome::Declined;
    // Empty, a folder or a missing file: a silent end. A link counts as its file.
    const DatabaseLocation location = DatabaseLocation::Of(databasePath);
    if (location.kind == DatabaseLocation::Kind::None)
        return Outcome::NoDatabase;

    bool connected;
    {
        WaitCursor wait(dialogs);
        connected = ConnectTo(location);
    }
    if (!connected) {
        dialogs.Inform(kConnectionFailed, kCaption, failureReason_);
        return Outcome::ConnectionFailed;
    }

    // Closed however the comparison ends, so the database file is held no longer than needed.
    struct CloseAtEnd {
        DatabaseComparison& comparison;
        ~CloseAtEnd() { comparison.Disconnect(); }
    } closeAtEnd{*this};
    WaitCursor wait(dialogs);
    const ListingKeys none;
    Compare(memo1, memo2, keys != nullptr ? *keys : none);
    return Outcome::Compared;
}

} // namespace tallora
