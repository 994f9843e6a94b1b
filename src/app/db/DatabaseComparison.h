#pragma once
// The comparison of the listing with the point-of-sale system's sales database.
//
// After a tally run the user may compare every line of the left pane with the sale that
// the point-of-sale system recorded in its Firebird database file (table tvendanfce):
// each line is looked up by its invoice number and its series (those of the access key
// behind the line, see ListingLine.h), and a line whose recorded total, as text, differs
// from the amount shown in the line gets "Valor diferente " and its number in the right
// pane. The database is only read.
//
// The object owns the connection and the query. Both are open only while a comparison
// runs: the embedded engine holds the database file exclusively while connected, and the
// point-of-sale system must be able to open it again as soon as the comparison ends.
#include "app/engine/ListingLine.h"
#include "app/engine/TextPane.h"
#include "app/db/ColonFreeName.h"
#include "app/engine/UserDialogs.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include <memory>

class QSqlQuery;

namespace tallora {

struct DatabaseLocation;
class DatabaseSettings;

class DatabaseComparison {
public:
    // How a comparison ended.
    enum class Outcome {
        Declined,          // the user answered No
        NoDatabase,        // the database field is empty or names no file: nothing shown
        ConnectionFailed,  // "Falha na conexão com o banco de dados." was shown
        Compared,          // every line was looked up
    };

    // Amounts from the database are rendered in this locale, as the listing renders them.
    explicit DatabaseComparison(QLocale locale = QLocale::system());
    ~DatabaseComparison();
    DatabaseComparison(const DatabaseComparison&) = delete;
    DatabaseComparison& operator=(const DatabaseComparison&) = delete;

    // The comparison: asks the user, checks the database path (a local file or a Firebird
    // connection string, see DatabaseLocation), connects with the
    // credentials of DatabaseSettings::Load() and looks up every line of memo1, appending
    // to memo2. A failure while a line is looked up throws tallora::Exception with the
    // database's message; what was appended to memo2 stays. An unusable settings file
    // throws tallora::Exception before any connection is made.
    // `keys` are the keys behind the lines the tally wrote (TallyEngine::Keys()); without
    // them a line tells its series by the key in its file name only.
    Outcome Run(const TextPane& memo1, TextPane& memo2, const QString& databasePath, UserDialogs& dialogs,
                const ListingKeys* keys = nullptr);

    // What the last comparison that ran did: the lines of memo1 it looked up and the
    // "Valor diferente" lines it appended.
    int LinesCompared() const { return linesCompared_; }
    int Differences() const { return differences_; }

    // True while a comparison's connection is open (never after Run returns).
    bool IsConnected() const;

    // Opens the connection to the database (a local file or a connection string, see
    // DatabaseLocation) with the comparison's rules and credentials, for another reader of
    // the sales (the month-end check). False when it cannot be opened (FailureDetail()
    // says why); an unusable settings file throws tallora::Exception.
    bool Connect(const QString& databasePath);
    QSqlDatabase& Connection() { return ADConnectionXML; }
    // Why the last connection failed, as Firebird (and, where it helps, this program) says.
    const QString& FailureDetail() const { return failureReason_; }

    // The text a database value is compared as: a number in the listing's amount format
    // (Brazilian settings: 1.234,50), a null value as empty text, any other value (a text
    // column) as it stands.
    static QString ValueText(const QVariant& value, const QLocale& locale);

    // Makes the embedded Firebird engine usable by the current user: points FIREBIRD_LOCK
    // to a lock folder of this user when the shared one belongs to another (see the .cpp);
    // Run creates or checks that folder and throws when it is not this user's own.
    // The constructor calls it; programs that start isql-fb or open databases through the
    // same driver before a comparison call it first, so that all share one lock folder.
    static void PrepareEmbeddedEngine();
    // The lock folder of this user that PrepareEmbeddedEngine chose; empty when none.
    static QString& PrivateLockFolder();

    static const QString kQuestion;
    static const QString kCaption;
    static const QString kConnectionFailed;
    static const QString kDifferentValue;
    // First line of the reason when the database file cannot be written by this user.
    static const QString kReadOnlyFile;
    // Before the reasons when the file is held by a server that could not be reached.
    static const QString kServerUnreachable;

private:
    void Disconnect();
    bool ConnectTo(const DatabaseLocation& location);
    bool Open(const QString& firebirdName, const DatabaseSettings& settings, const QString& localFile);
    static QString FailureReason(const QSqlError& error, const QString& localFile);
    void Compare(const TextPane& memo1, TextPane& memo2, const ListingKeys& keys);

    QLocale locale_;
    QString connectionName_;
    QString failureReason_;  // why the last connection failed
    int linesCompared_ = 0;
    int differences_ = 0;
    QSqlError lastError_;
    ColonFreeName colonFreeName_;  // the link of a local path with a colon, while connected
    QSqlDatabase ADConnectionXML;          // the connection
};

} // namespace tallora
