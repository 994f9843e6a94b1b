#include "app/db/DatabaseComparison.h"
#include "app/db/EndOnSignal.h"

#include "app/db/DatabaseFailure.h"
#include "app/engine/AmountFormat.h"
#include "app/db/DatabaseLocation.h"
#include "app/db/DatabaseSettings.h"
#include "app/platform/Platform.h"
#include "util/Excecoes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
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
// The statement
// -------------
// The number and the series digit are bound as parameters, so no piece of a line ever
// becomes part of the statement's text. They are bound as text, through an explicit
// CAST(? AS VARCHAR(n) CHARACTER SET UTF8), so that Firebird compares them exactly as it
// compares a quoted literal such as '000001234' (a text of the connection's character
// set, UTF8): against a text column as text, against a numeric column by its own
// conversion of the text to a number, which raises "conversion error from string" for a
// text that is no number. Parameters without the cast take the type of the column, and
// then the driver, not Firebird, converts the text: against an integer column an empty
// piece or a quotation mark silently becomes 0 and finds the sale with number or series
// 0, where the literal fails. With the cast, the answers and the errors of both forms
// were the same in every case we tried (integer and varchar columns; padded, non-numeric,
// empty and quoted pieces).
//
// The statement text never changes, so it is prepared once per comparison, at the first
// line (a comparison of an empty pane runs no statement), and executed once per line. All
// look-ups of one comparison run in one transaction (the database is only read), ended
// when the comparison ends. 10,000 look-ups in a table of 100,000 sales take about 0.14 s
// this way, against 0.8 s for isql-fb running the same selects (bench/comparison).
// Preparing anew for every line and letting the driver end a transaction after every
// statement took 4 to 15 s.

namespace tallora {

namespace {

const QString kStatement = QStringLiteral(
    "select valortotalnfce from tvendanfce"
    " where numeronfcce = cast(? as varchar(9) character set utf8)"
    " and serie = cast(? as varchar(1) character set utf8)");

std::atomic<int> connectionCounter{0};

// Characters first..first+count-1 of a line, counted from 1; what exists of them. Never a
// null string: the driver binds a null string as SQL NULL, and the piece of a short line
// is an empty text, as the literal '' would be.
QString Piece(const QString& line, int first, int count)
{
    QString piece = line.mid(first - 1, count);
    if (piece.isNull())
        piece = QString(QLatin1String(""));
    return piece;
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
    if (ADQVazio) {
        ADQVazio->finish();
        ADQVazio.reset();
    }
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

void DatabaseComparison::Compare(const TextPane& memo1, TextPane& memo2)
{
    ADQVazio = std::make_unique<QSqlQuery>(ADConnectionXML);
    ADQVazio->setForwardOnly(true);
    // Numbers arrive as numbers (never as decimal text), so ValueText formats them.
    ADQVazio->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);

    if (!ADConnectionXML.transaction())
        ThrowDatabaseError(ADConnectionXML.lastError());
    const auto fail = [this](const QSqlError& error) { RollBackAndThrow(*ADQVazio, ADConnectionXML, error); };

    bool prepared = false;
    linesCompared_ = 0;
    differences_ = 0;
    const int count = memo1.LineCount();
    for (int i = 0; i < count; ++i) {
        const QString line = memo1.Line(i);
        const QString number = Piece(line, 26, 9);
        if (!prepared) {
            if (!ADQVazio->prepare(kStatement))
                fail(ADQVazio->lastError());
            prepared = true;
        }
        ADQVazio->finish();
        ADQVazio->bindValue(0, number);
        ADQVazio->bindValue(1, Piece(line, 25, 1));
        if (!ADQVazio->exec())
            fail(ADQVazio->lastError());

        QString recorded;
        if (ADQVazio->next())
            recorded = ValueText(ADQVazio->value(0), locale_);
        else if (ADQVazio->lastError().isValid())
            fail(ADQVazio->lastError());  // Firebird's conversion errors arrive with the fetch

        ++linesCompared_;
        if (recorded != Piece(line, 80, 20)) {
            memo2.AppendLine(kDifferentValue + number);
            ++differences_;
        }
    }
    ADQVazio->finish();
    ADConnectionXML.commit();
}

DatabaseComparison::Outcome DatabaseComparison::Run(const TextPane& memo1, TextPane& memo2,
                                                    const QString& databasePath, UserDialogs& dialogs)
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
    Compare(memo1, memo2);
    return Outcome::Compared;
}

} // namespace tallora
