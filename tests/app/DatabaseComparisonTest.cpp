// The comparison with the sales database, on real Firebird database files that each test
// creates with isql-fb and that the comparison opens through the embedded engine.
#include "app/db/ColonFreeName.h"
#include "app/db/DatabaseComparison.h"
#include "app/db/DatabaseLocation.h"
#include "app/db/DatabaseSettings.h"
#include "app/engine/TallyEngine.h"
#include "app/platform/Platform.h"
#include "nfe/TalloraNFe.h"
#include "util/Excecoes.h"

#include "DatabaseTestSupport.h"
#include "FirebirdServer.h"
#include "ProgramRun.h"
#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <functional>
#include <string>
#include <unistd.h>

namespace tallora {
namespace {

using testing::AccessKey;
using testing::CreateDatabase;
using testing::EnvironmentGuard;
using testing::ListingLine;
using testing::FakeDialogs;
using testing::WatchedPane;

// The locale that the comparisons, the tally engine and the per-line reference look-up all format
// with. It fixes the text the totals are held against: a stored 1234.5 has to come out as
// 1.234,50, with a point between thousands and a comma before the decimals.
const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

// The sales table as the point-of-sale system keeps it: number and series as integers.
const QString kIntegerTable = QStringLiteral(
    "create table tvendanfce (idvenda integer not null primary key, numeronfcce integer, serie integer,"
    " datavenda timestamp, valortotalnfce numeric(15,2));\n");

// The same with number and series kept as text.
const QString kTextTable = QStringLiteral(
    "create table tvendanfce (idvenda integer not null primary key, numeronfcce varchar(9), serie varchar(3),"
    " datavenda timestamp, valortotalnfce numeric(18,2));\n");

QString Different(const QString& number)
{
    // The number is appended exactly as it stands in the listing, leading zeros included, so a
    // line for 1234 ends in 000001234 and not in 1234.
    return DatabaseComparison::kDifferentValue + number;
}

// Gives a test its own temporary folder and its own settings, so no database file or user name
// carries over from one test to the next. The databases have to be created inside the test body,
// after SetUp has prepared the engine.
class DatabaseComparisonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // to build paths in a folder that could not be created.
        ASSERT_TRUE(dir_.isValid());
        // isql-fb, started by the tests, then uses the same lock folder as the comparison.
        DatabaseComparison::PrepareEmbeddedEngine();
        // No credentials of the machine: an empty settings file, no variables.
        settingsFile_ = dir_.filePath(QStringLiteral("database.conf"));
        testing::WriteFile(settingsFile_, QByteArray(), testing::kOwnerOnly);
        // Without this variable the settings would be looked for in the configuration folder of
        // whoever runs the tests. Several tests later rewrite this same file to change the user
        // name or the password.
        env_.Set("TALLORA_DB_SETTINGS", settingsFile_);
        env_.Unset("TALLORA_DB_USER");
        env_.Unset("TALLORA_DB_PASSWORD");
    }

    // Runs the statements on a new database file in the test's folder and returns the full path,
    // which is the form Run and IsqlCanOpen take. The name must be new within the test.
    QString Database(const QString& name, const QString& statements)
    {
        const QString path = dir_.filePath(name);
        CreateDatabase(path, statements);
        return path;
    }

    // Only composes the path and touches nothing on disk, so the tests also use it to name files
    // that must not exist.
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Declared first and therefore destroyed last: the folder and the files in it are still there
    // while the other members are torn down.
    QTemporaryDir dir_;
    QString settingsFile_;
    EnvironmentGuard env_;
};

// Runs the table of cases twice, first one line at a time and then all lines in one comparison.
// The first pass tells which case fails, the second shows that the lines do not influence one
// another and that the output keeps the order of the listing.
TEST_F(DatabaseComparisonTest, ReportsEveryLineWhoseRecordedTotalDiffers)
{
    // The rows are chosen for the cases below: 1237 exists in series 2 only, 1238 has no total,
    // 1239 is negative, and 1240 fills all 15 digits of the numeric(15,2) column, 13 before the
    // decimal point and 2 after it.
    const QString database = Database(QStringLiteral("vendas.fdb"), kIntegerTable + QStringLiteral(
        "insert into tvendanfce values (1, 1234, 1, '2023-03-01 10:00', 1234.50);\n"
        "insert into tvendanfce values (2, 1235, 1, '2023-03-01 10:05', 0.10);\n"
        "insert into tvendanfce values (3, 1236, 1, '2023-03-01 10:09', 1000000);\n"
        "insert into tvendanfce values (4, 1237, 2, '2023-03-01 10:11', 57.90);\n"
        "insert into tvendanfce values (5, 1238, 1, '2023-03-01 10:12', null);\n"
        "insert into tvendanfce values (6, 1239, 1, '2023-03-01 10:13', -12.30);\n"
        "insert into tvendanfce values (7, 1240, 1, '2023-03-01 10:14', 1234567890123.45);\n"));

    struct Case {
        QString line;
        bool reported;
        const char* why;
    };
    // The first argument is the three-digit series and the second the nine-digit number, which end
    // up at characters 22 to 24 and 25 to 33 of the key and so of the line that begins with it.
    const QString key1234 = AccessKey("001", "000001234");
    const QString key1238 = AccessKey("001", "000001238");
    // A line is reported when its amount differs as text from the formatted total of its sale.
    // Sale 1 holds 1234.50, which formats as 1.234,50, so 1234,50 is reported although the amount
    // is the same. In these lines the amount begins at character 79: left(79) cuts it off
    // completely, and left(81) leaves just 1. of the 1.2 given.
    const std::vector<Case> cases = {
        {ListingLine(key1234, "1.234,50"), false, "equal text"},
        {ListingLine(key1234, "1234,50"), true, "no thousands separator"},
        {ListingLine(key1234, "1.234,5"), true, "one decimal"},
        {ListingLine(key1234, "1.234.50"), true, "wrong decimal separator"},
        {ListingLine(AccessKey("001", "000001235"), "0,10"), false, "below one"},
        {ListingLine(AccessKey("001", "000001236"), "1.000.000,00"), false, "two separators"},
        {ListingLine(AccessKey("001", "000001239"), "-12,30"), false, "negative"},
        {ListingLine(AccessKey("001", "000009999"), "5,00"), true, "no such sale"},
        {ListingLine(AccessKey("001", "000001237"), "57,90"), true, "sale of series 2 only"},
        {ListingLine(AccessKey("002", "000001237"), "57,90"), false, "series digit matches"},
        {ListingLine(AccessKey("992", "000001237"), "57,90"), true, "the whole series counts"},
        {ListingLine(AccessKey("012", "000001237"), "57,90"), true, "series 12 is not series 2"},
        {ListingLine(key1238, "0,00"), true, "null total against a value"},
        // Shorter than 80 characters: the value piece is empty.
        {ListingLine(key1238, QString()).left(79), false, "null total against nothing"},
        {ListingLine(key1234, QString()).left(79), true, "value against nothing"},
        {ListingLine(key1234, "1.2").left(81), true, "value against a partial value"},
        // The whole amount after the separator is compared, wherever it begins.
        {ListingLine(AccessKey("001", "000001240"), "1.234.567.890.123,45"), false, "thirteen integer digits"},
        {ListingLine(AccessKey("001", "000001240"), "1.234.567.890.123,45xyz"), true, "a tail"},
        {ListingLine(AccessKey("001", "000001240"), "1.234.567.890.123,4"), true, "one character short"},
    };

    // One object serves all the runs of this test, so the cases also show that a comparison leaves
    // nothing behind that changes the result of the next.
    DatabaseComparison comparison(kBrazil);
    for (const Case& c : cases) {
        MemoryPane memo1, memo2;
        memo1.AppendLine(c.line);
        FakeDialogs dialogs;
        EXPECT_EQ(comparison.Run(memo1, memo2, database, dialogs), DatabaseComparison::Outcome::Compared) << c.why;
        // Characters 25 to 33 of the line are the invoice number inside the key: 20 characters
        // come before the model, then 2 for the model and 3 for the series.
        EXPECT_EQ(memo2.Lines(), c.reported ? QStringList{Different(c.line.mid(25, 9))} : QStringList()) << c.why;
    }

    // All lines in one comparison: one output line per reported line, in the order of the
    // listing, after what the right pane already held.
    MemoryPane memo1;
    // The right pane is not cleared by a comparison, so the expected text starts with the line
    // that is put there before the run.
    QStringList expected = {QStringLiteral("000000001")};  // a duplicate line of the tally
    for (const Case& c : cases) {
        memo1.AppendLine(c.line);
        if (c.reported)
            expected << Different(c.line.mid(25, 9));
    }
    FakeDialogs dialogs;
    WatchedPane memo2(dialogs);
    // The qualified call goes past the override in WatchedPane. This line is added while no wait
    // cursor is shown, and must not count as a look-up made without one.
    memo2.MemoryPane::AppendLine(QStringLiteral("000000001"));
    EXPECT_EQ(comparison.Run(memo1, memo2, database, dialogs), DatabaseComparison::Outcome::Compared);
    EXPECT_EQ(memo2.Lines(), expected);
    // Stops the test when the count is wrong, because the lines after it index the first message.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, "question");
    EXPECT_EQ(dialogs.messages[0].text, "Deseja comparar os registros com o banco de dados?");
    EXPECT_EQ(dialogs.messages[0].caption, "Tallora XML");
    EXPECT_FALSE(memo2.appendedWithoutWait) << "look-ups ran without the wait cursor";
    EXPECT_EQ(dialogs.waitDepth, 0);
    EXPECT_FALSE(comparison.IsConnected()) << "the connection closes when the comparison ends";
}

// The rows are traps for text handling. Sale 1 would match the first line if its pieces were
// compared as text, yet that line must be reported, since neither 00' nor 00'001234 is a number.
// Sales 3 and 4 hold 99.00 so that choosing the wrong row for 1234 shows up as a different total.
TEST_F(DatabaseComparisonTest, PiecesOfTheLineAreDataNeverStatement)
{
    // Number and series as text columns. The series and the number are bound as numbers:
    // a line whose series or number is no number has no sale, whatever it holds.
    const QString database = Database(QStringLiteral("texto.fdb"), kTextTable + QStringLiteral(
        "insert into tvendanfce values (1, '00''001234', '''', '2023-03-01', 10.00);\n"
        "insert into tvendanfce values (2, '000001234', '1', '2023-03-01', 10.00);\n"
        "insert into tvendanfce values (4, '000001234', '001', '2023-03-01', 99.00);\n"
        "insert into tvendanfce values (3, '1234', '1', '2023-03-01', 99.00);\n"));

    MemoryPane memo1;
    // The last two lines share one key and differ in the amount. Series 001 becomes 1 and matches
    // the text '1', which leaves sales 2 and 3. Sale 2 comes first with 10.00, so 10,00 is
    // accepted and 99,00 is reported.
    memo1.SetLines({
        // Quotation marks at key positions 25 (series digit) and 28 (in the number).
        ListingLine(AccessKey("00'", "00'001234"), "10,00"),
        // Nine characters that would close the literal and widen the condition.
        ListingLine(AccessKey("001", "1' or '1'"), "10,00"),
        ListingLine(AccessKey("001", "00''00123"), "10,00"),
        // The series compares as text ('1' is not '001'), the number as a number: the
        // first sale of 1234 in series '1' is '000001234'.
        ListingLine(AccessKey("001", "000001234"), "10,00"),
        ListingLine(AccessKey("001", "000001234"), "99,00"),
    });
    FakeDialogs dialogs;
    MemoryPane memo2;
    DatabaseComparison comparison(kBrazil);
    EXPECT_EQ(comparison.Run(memo1, memo2, database, dialogs), DatabaseComparison::Outcome::Compared);
    // Four of the five lines are reported, in the order of the listing and with their pieces
    // unchanged, quotation marks included.
    EXPECT_EQ(memo2.Lines(), QStringList({Different("00'001234"), Different("1' or '1'"), Different("00''00123"),
                                          Different("000001234")}));
}

// Sale 2, with number 0 and series 0, is the bait. A conversion that turns bad text into 0 would
// find it and accept its 10,00.
TEST_F(DatabaseComparisonTest, APieceThatIsNoNumberIsADifferenceNeverTheSaleWithNumberZero)
{
    // Against integer columns '000001234' finds 1234; a series or a number that is no
    // number finds no sale (not the sale with number or series 0) and raises nothing.
    const QString database = Database(QStringLiteral("inteiro.fdb"), kIntegerTable + QStringLiteral(
        "insert into tvendanfce values (1, 1234, 1, null, 10.00);\n"
        "insert into tvendanfce values (2, 0, 0, null, 10.00);\n"));

    struct Case {
        QString line;
        bool reported;
    };
    // The third case decides the matter: its series 000 is a valid 0 and its number 00000000' is
    // not a number, so reading the number as 0 would match sale 2 and report nothing. A typed line
    // without an amount equals the empty text of a missing sale, while the same line with 1,00
    // after the dashes does not.
    const std::vector<Case> cases = {
        {ListingLine(AccessKey("001", "000001234"), "10,00"), false},
        {ListingLine(AccessKey("00'", "000001234"), "10,00"), true},
        {ListingLine(AccessKey("000", "00000000'"), "10,00"), true},
        // No number and no amount: the empty amount is what no sale gives.
        {QStringLiteral("linha digitada"), false},
        {QStringLiteral("linha digitada ---------- ------1,00"), true},
    };
    DatabaseComparison comparison(kBrazil);
    for (const Case& c : cases) {
        MemoryPane memo1, memo2;
        memo1.AppendLine(c.line);
        FakeDialogs dialogs;
        EXPECT_EQ(comparison.Run(memo1, memo2, database, dialogs), DatabaseComparison::Outcome::Compared);
        EXPECT_EQ(memo2.LineCount(), c.reported ? 1 : 0) << c.line.toStdString();
        EXPECT_EQ(dialogs.waitDepth, 0);
    }
}

// Stores one total per column type and compares it with the listing's text. Numeric values are
// formatted with two decimals, so 1234.5678 becomes 1.234,57 and the integer 1234 becomes
// 1.234,00.
TEST_F(DatabaseComparisonTest, NumbersRenderAsTheListingAndTextStandsAsItIs)
{
    struct Case {
        const char* column;
        const char* stored;
        QString shown;  // the listing's value piece
        bool reported;
    };
    // Text columns are not converted or trimmed. The stored text 1234.50 therefore differs from
    // 1.234,50, and so does 1.234,50 followed by a blank, because a varchar keeps its trailing
    // blanks.
    const std::vector<Case> cases = {
        {"numeric(15,2)", "1234.5", "1.234,50", false},
        {"numeric(18,4)", "0.1", "0,10", false},
        {"numeric(18,4)", "1234.5678", "1.234,57", false},
        {"double precision", "1234.5", "1.234,50", false},
        {"integer", "1234", "1.234,00", false},
        {"bigint", "1234567", "1.234.567,00", false},
        {"varchar(20)", "'1.234,50'", "1.234,50", false},
        {"varchar(20)", "'1234.50'", "1.234,50", true},
        {"varchar(20)", "'1.234,50 '", "1.234,50", true},
    };
    // Pairs of path and statements, in the same order as the cases, so that one index serves both
    // lists. The tables have just the three columns that the comparison reads; a run that ends as
    // Compared shows that it does not depend on idvenda.
    std::vector<std::pair<QString, QString>> databases;
    // The file number is taken from the size before the new entry is added, which gives tipo1.fdb
    // for the first case and tipo9.fdb for the ninth.
    for (const Case& c : cases)
        databases.emplace_back(Path(QStringLiteral("tipo%1.fdb").arg(databases.size() + 1)), QStringLiteral(
            "create table tvendanfce (numeronfcce integer, serie integer, valortotalnfce %1);\n"
            "insert into tvendanfce values (1234, 1, %2);\n").arg(QLatin1String(c.column), QLatin1String(c.stored)));
    // All the files are created before the first comparison runs.
    testing::CreateDatabases(databases);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QString& database = databases[i].first;
        MemoryPane memo1, memo2;
        memo1.AppendLine(ListingLine(AccessKey("001", "000001234"), c.shown));
        FakeDialogs dialogs;
        DatabaseComparison comparison(kBrazil);
        EXPECT_EQ(comparison.Run(memo1, memo2, database, dialogs), DatabaseComparison::Outcome::Compared);
        EXPECT_EQ(memo2.LineCount(), c.reported ? 1 : 0) << c.column << " " << c.stored << " vs " << c.shown.toStdString();
    }
}

// Covers the ways to end before any connection is made: the user answers no, or the path leads to
// no file. Neither shows anything beyond the question itself.
TEST_F(DatabaseComparisonTest, EndsSilentlyWithoutAnswerOrDatabaseFile)
{
    const QString database = Database(QStringLiteral("vendas.fdb"), kIntegerTable);
    // A folder with the name of a database: the path exists, but it is no file that could be
    // opened as one.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("pasta.fdb")));
    ASSERT_TRUE(QFile::link(database, Path(QStringLiteral("atalho.fdb"))));
    // The target sumiu.fdb is never created, so this link dangles. The link made just before it
    // points to the real database and has to work like the file itself.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("sumiu.fdb")), Path(QStringLiteral("quebrado.fdb"))));

    struct Case {
        bool answer;
        QString path;
        DatabaseComparison::Outcome outcome;
    };
    using O = DatabaseComparison::Outcome;
    // The declined case names a database that exists, so its outcome can only come from the
    // answer. The link case comes last and does connect, which shows that a link as such is not
    // refused.
    const std::vector<Case> cases = {
        {false, database, O::Declined},
        {true, QString(), O::NoDatabase},
        {true, Path(QStringLiteral("nao-existe.fdb")), O::NoDatabase},
        {true, Path(QStringLiteral("pasta.fdb")), O::NoDatabase},
        {true, Path(QStringLiteral("quebrado.fdb")), O::NoDatabase},
        {true, Path(QStringLiteral("atalho.fdb")), O::Compared},
    };
    for (const Case& c : cases) {
        MemoryPane memo1, memo2;
        memo1.AppendLine(ListingLine(AccessKey("001", "000001234"), "1,00"));
        // The argument is the answer that the fake dialog gives to the question.
        FakeDialogs dialogs(c.answer);
        DatabaseComparison comparison(kBrazil);
        EXPECT_EQ(comparison.Run(memo1, memo2, c.path, dialogs), c.outcome) << c.path.toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1u) << "only the question: " << c.path.toStdString();
        EXPECT_EQ(dialogs.messages[0].kind, "question");
        EXPECT_FALSE(comparison.IsConnected());
        // The sales table is empty, so a comparison that really runs reports the one line of the
        // listing.
        EXPECT_EQ(memo2.LineCount(), c.outcome == O::Compared ? 1 : 0);
    }
}

// Checks that a file the engine rejects ends in a message and an outcome rather than in an
// exception. A settings file that cannot be used and a statement that fails do raise one, as other
// tests show.
TEST_F(DatabaseComparisonTest, FileThatIsNoDatabaseFailsToConnectWithOneMessage)
{
    testing::WriteFile(Path(QStringLiteral("texto.fdb")), "select * from tvendanfce;\n", testing::kOwnerOnly);
    testing::WriteFile(Path(QStringLiteral("vazio.fdb")), QByteArray(), testing::kOwnerOnly);
    QByteArray page(8192, '\0');
    page[0] = 1;  // the first byte of a header page, and nothing else of one
    testing::WriteFile(Path(QStringLiteral("pagina.fdb")), page, testing::kOwnerOnly);
    const QString good = Database(QStringLiteral("vendas.fdb"), kIntegerTable);

    // Shared by all the files, so that a comparison which failed to connect is followed by a
    // successful one on the same object.
    DatabaseComparison comparison(kBrazil);
    // Firebird's reason comes with the message, as its detail.
    const std::pair<QString, QString> files[] = {{"texto.fdb", "File size is less than expected"},
                                                 {"vazio.fdb", "File size is less than expected"},
                                                 {"pagina.fdb", "unsupported on-disk structure"}};
    for (const auto& [name, reason] : files) {
        MemoryPane memo1, memo2;
        memo1.AppendLine(ListingLine(AccessKey("001", "000001234"), "1,00"));
        memo2.AppendLine(QStringLiteral("000000001"));
        FakeDialogs dialogs;
        EXPECT_EQ(comparison.Run(memo1, memo2, Path(name), dialogs), DatabaseComparison::Outcome::ConnectionFailed)
            << name.toStdString();
        // The question comes first and the failure second. The check is fatal because the lines
        // below read the second message.
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].kind, "inform");
        EXPECT_EQ(dialogs.messages[1].text, "Falha na conexão com o banco de dados.");
        EXPECT_EQ(dialogs.messages[1].caption, "Tallora XML");
        EXPECT_TRUE(dialogs.messages[1].detail.contains(reason)) << dialogs.messages[1].detail.toStdString();
        // The detail also has to name the path, so the reader of the message can tell which file
        // was refused.
        EXPECT_TRUE(dialogs.messages[1].detail.contains(Path(name))) << dialogs.messages[1].detail.toStdString();
        EXPECT_EQ(dialogs.messages[1].waitDepth, 0) << "the message box comes after the wait cursor";
        EXPECT_EQ(memo2.Lines(), QStringList{QStringLiteral("000000001")});
        EXPECT_FALSE(comparison.IsConnected());

        // The same object connects to a good database afterwards.
        FakeDialogs again;
        EXPECT_EQ(comparison.Run(memo1, memo2, good, again), DatabaseComparison::Outcome::Compared);
    }
}

// A left pane that runs an action when a given line is read, to change the database
// while the comparison is under way.
class PaneWithAction : public TextPane {
public:
    // A negative index never equals a line index, so a pane built with -1 behaves like an ordinary
    // one.
    PaneWithAction(QStringList lines, int at, std::function<void()> action)
        : at_(at), action_(std::move(action))
    {
        pane_.SetLines(lines);
    }
    int LineCount() const override { return pane_.LineCount(); }
    QString Line(int index) const override
    {
        // The action runs before the line is handed out, so the change to the database has
        // happened by the time the comparison receives the text. Earlier lines have been delivered
        // normally.
        if (index == at_ && action_) {
            // Takes the action out of the member before calling it, so it runs once at most, even
            // if the line is read again or the action itself reads the pane. A moved-from
            // std::function has no specified content, hence the explicit reset in the next step.
            auto action = std::move(action_);
            action_ = nullptr;
            action();
        }
        return pane_.Line(index);
    }
    void AppendLine(const QString& line) override { pane_.AppendLine(line); }
    quint64 Revision() const override { return pane_.Revision(); }

private:
    MemoryPane pane_;
    int at_;
    // Mutable because Line is const in the interface and still has to clear the action after its
    // first use.
    mutable std::function<void()> action_;
};

// Ends every other attachment of the database, as a server administrator would.
void CutOtherConnections(const QString& database)
{
    {
        // The connection lives in its own block: the database and query objects must be gone
        // before removeDatabase is called, or Qt warns that the connection is still in use. It is
        // opened inside the test process because another process cannot open the file while the
        // embedded engine holds it.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("admin"));
        admin.setDatabaseName(database);
        admin.setUserName(QStringLiteral("SYSDBA"));
        admin.setPassword(QStringLiteral("masterkey"));
        ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        QSqlQuery cut(admin);
        // Deleting a row of mon$attachments makes Firebird shut that connection down. The
        // condition spares the connection that runs the statement. The next statement on a
        // connection that was cut fails with connection shutdown.
        ASSERT_TRUE(cut.exec(QStringLiteral(
            "delete from mon$attachments where mon$attachment_id <> current_connection")))
            << cut.lastError().text().toStdString();
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
}

// Makes the statements fail in three ways after the connection has succeeded, and checks after
// each that the right pane, the cursor and the connection are back in order. The same object then
// has to complete a normal comparison.
TEST_F(DatabaseComparisonTest, AFailureOfTheStatementsLeavesTheRightPaneAsItWas)
{
    const QString sales = Database(QStringLiteral("vendas.fdb"), kIntegerTable + QStringLiteral(
        "insert into tvendanfce values (1, 1234, 1, null, 10.00);\n"));
    // The table has a different name here, so the connection succeeds and the first statement on
    // tvendanfce fails.
    const QString noTable = Database(QStringLiteral("sem-tabela.fdb"),
        QStringLiteral("create table tvenda (numeronfcce integer, serie integer, valortotalnfce numeric(15,2));\n"));
    // The right table with valor in place of valortotalnfce: the failure comes from the column
    // alone.
    const QString noColumn = Database(QStringLiteral("sem-coluna.fdb"),
        QStringLiteral("create table tvendanfce (numeronfcce integer, serie integer, valor numeric(15,2));\n"));

    // Against the sales database the first and the last line have no sale and are differences, the
    // second matches its 10.00, and the typed line gives none. That is why the final check expects
    // 000000001 and 000000003.
    const QStringList lines = {
        ListingLine(AccessKey("001", "000000001"), "1,00"),
        ListingLine(AccessKey("001", "000001234"), "10,00"),
        QStringLiteral("linha digitada"),  // no number and no amount: no difference
        ListingLine(AccessKey("002", "000000003"), "3,00"),
    };

    struct Case {
        const char* what;
        QString database;
        int cutAt;  // the line at whose reading the connection is lost; -1: never
        QString error;
    };
    // The index 2 is the typed line. The connection is lost after two lines have been read, the
    // first of them a difference, so a comparison that wrote its differences as it went could
    // already have changed the pane.
    const std::vector<Case> cases = {
        {"no table", noTable, -1, "Table unknown"},
        {"no column", noColumn, -1, "Column unknown"},
        {"connection lost", sales, 2, "connection shutdown"},
    };
    for (const Case& c : cases) {
        // The lambda reads the current case through a reference, which is sound because the pane
        // does not outlive the loop body. For the cases with -1 it is never called.
        PaneWithAction memo1(lines, c.cutAt, [&] { CutOtherConnections(c.database); });
        FakeDialogs dialogs;
        WatchedPane memo2(dialogs);
        // Added through the base class, past the check for the wait cursor, to give the right pane
        // some content that must survive the failure.
        memo2.MemoryPane::AppendLine(QStringLiteral("000000099"));
        DatabaseComparison comparison(kBrazil);
        try {
            comparison.Run(memo1, memo2, c.database, dialogs);
            // Reached only when Run returns normally, which would mean the failure was swallowed.
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const Exception& failure) {
            EXPECT_NE(std::string(failure.what()).find(c.error.toStdString()), std::string::npos)
                << c.what << ": " << failure.what();
        }
        // The differences come once every sale is read: none of a comparison that failed.
        EXPECT_EQ(memo2.Lines(), QStringList{QStringLiteral("000000099")}) << c.what;
        EXPECT_EQ(dialogs.messages.size(), 1u) << c.what << ": the failure is the caller's to show";
        EXPECT_EQ(dialogs.waitDepth, 0) << c.what << ": the wait cursor ends with the failure";
        EXPECT_FALSE(comparison.IsConnected()) << c.what;

        // The next comparison starts from a fresh connection.
        PaneWithAction all(lines, -1, [] {});
        FakeDialogs next;
        WatchedPane right(next);
        // The same comparison object, now on the good database. A dead connection or differences
        // kept from the failed run would show here.
        EXPECT_EQ(comparison.Run(all, right, sales, next), DatabaseComparison::Outcome::Compared) << c.what;
        EXPECT_EQ(right.Lines(), QStringList({Different("000000001"), Different("000000003")})) << c.what;
        EXPECT_FALSE(right.appendedWithoutWait) << c.what;
    }

    // No line, no statement: a database without the table is then no failure.
    MemoryPane empty, right;
    FakeDialogs dialogs;
    DatabaseComparison comparison(kBrazil);
    EXPECT_EQ(comparison.Run(empty, right, noTable, dialogs), DatabaseComparison::Outcome::Compared);
}

namespace {

// A key of the demo issuer with its model, series and number.
QString KeyOf(const char* model, const char* series, const char* number)
{
    // The parts have 20, 2, 3, 9 and 10 characters, which makes the 44 of an access key. The model
    // thus begins at character 20, the series at 22 and the number at 25.
    return QStringLiteral("35180812345678000199") + QLatin1String(model) + QLatin1String(series) +
           QLatin1String(number) + QStringLiteral("1000012345");
}

// The engine's Run needs a place to show its results. This test reads the totals from the return
// value, so whatever is shown is dropped.
class NoLabels : public ResultLabels {
public:
    void Show(const QString&, const QString&, const QString&) override {}
};

} // namespace

// Follows documents from files in a folder through the tally into the comparison. The number and
// the series have to come from the document's key, because the file names differ in length or hold
// no key.
TEST_F(DatabaseComparisonTest, FileNameShapesGiveTheirDocumentsLinesDuplicatesAndComparison)
{
    // Three of the four keys share the number 101 and differ in series or in model, so treating
    // the number alone as the identity would count too many duplicates.
    const QString nfce101 = KeyOf("65", "001", "000000101"), nfce102 = KeyOf("65", "001", "000000102"),
                  series11 = KeyOf("65", "011", "000000101"), nfe101 = KeyOf("55", "001", "000000101");
    struct Shape {
        QString name;
        QString key;  // the document's
        const char* vNF;
        QString line;  // expected
    };
    // The names move the columns: with -nfe.xml the number starts at character 64 of the line,
    // with -nfe (1).xml at 68, and with the NFe prefix at 63. Reading the line at fixed positions
    // would fail for several of these.
    const std::vector<Shape> shapes = {
        {nfce101 + "-nfe.xml", nfce101, "10.00", nfce101 + "-nfe.xml ---------- 000000101------10,00"},
        // A browser's second download of the same file: a duplicate.
        {nfce101 + "-nfe (1).xml", nfce101, "10.00", nfce101 + "-nfe (1).xml ---------- 000000101------10,00"},
        // The number of the document's key, not characters 26 to 34 of the name.
        {"NFe" + nfce102 + ".xml", nfce102, "20.00", "NFe" + nfce102 + ".xml ---------- 000000102------20,00"},
        // Series 11: no duplicate of series 1; its sale's total differs.
        {series11 + "-procNFe.xml", series11, "30.00", series11 + "-procNFe.xml ---------- 000000101------30,00"},
        // No key in the name: the document's; an NF-e is no duplicate of the NFC-e 101.
        {"nota de venda.xml", nfe101, "10.00", "nota de venda.xml ---------- 000000101------10,00"},
    };
    // The documents get a folder of their own, apart from the one with the database, so the tally
    // sees just the files written here.
    testing::TestFolder folder;
    QStringList expectedLines;
    for (const Shape& shape : shapes) {
        folder.Write(shape.name, testing::Invoice(shape.key, QLatin1String(shape.vNF)));
        expectedLines << shape.line;
    }
    // The sales table has no model: the NF-e is compared with the sale of its series and number.
    const QString database = Database(QStringLiteral("vendas.fdb"), kIntegerTable + QStringLiteral(
        "insert into tvendanfce values (1, 101, 1, null, 10.00);\n"
        "insert into tvendanfce values (2, 102, 1, null, 20.00);\n"
        "insert into tvendanfce values (3, 101, 11, null, 31.00);\n"
        "insert into tvendanfce values (4, 101, 2, null, 30.00);\n"));

    TTalloraNFe nfe;
    TallyEngine engine(nfe, kBrazil);
    MemoryPane memo1, memo2;
    NoLabels labels;
    FakeDialogs dialogs;
    const TallyTotals totals = engine.Run(folder.Path(), memo1, memo2, labels, dialogs);
    // Both lists are sorted because the test makes no assumption about the order in which the
    // engine visits the files.
    QStringList lines = memo1.Lines();
    lines.sort();
    expectedLines.sort();
    EXPECT_EQ(lines, expectedLines);
    // The two files of the first key make one duplicate: the first copy counts as the original and
    // the second as the repeat.
    EXPECT_EQ(totals.duplicates, 1);
    EXPECT_EQ(memo2.Lines(), QStringList{"000000101"});

    DatabaseComparison comparison(kBrazil);
    // The keys of the tally tell the comparison which document a line belongs to. That is how the
    // line for nota de venda.xml finds series 1 and the sale of 10.00.
    EXPECT_EQ(comparison.Run(memo1, memo2, database, dialogs, &engine.Keys()), DatabaseComparison::Outcome::Compared);
    // The one difference is the invoice of series 11, shown as 30,00 against a recorded 31.00. The
    // sale of 101 in series 2 does hold 30.00, so picking the wrong series would hide it.
    EXPECT_EQ(memo2.Lines(), QStringList({"000000101", Different("000000101")}));
    EXPECT_EQ(comparison.LinesCompared(), 5);
    EXPECT_EQ(comparison.Differences(), 1);

    // Without the tally's keys a line without a key in its name has no series to look in.
    MemoryPane right;
    EXPECT_EQ(comparison.Run(memo1, right, database, dialogs), DatabaseComparison::Outcome::Compared);
    // The line without a key in its name joins the difference of series 11. The count is 2 and not
    // 3, so it starts again with each run.
    EXPECT_EQ(comparison.Differences(), 2);

    // After the user edits the pane the lines keep their invoices: in a second run each
    // document finds its line of the first, the two copies of 101 two and then three lines.
    memo1.SetLines(QStringList(memo1.Lines()) << QStringLiteral("linha digitada"));
    // The sum is 8. The left pane keeps the five lines of the first run, so the first copy of 101
    // meets two earlier lines and the second copy meets three, while the other three documents
    // meet one each. The typed line adds nothing.
    EXPECT_EQ(engine.Run(folder.Path(), memo1, memo2, labels, dialogs).duplicates, 2 + 3 + 1 + 1 + 1);
}

// Computes the expected differences independently, with one plain query per line, and requires the
// comparison to give the same list in the same order. The data is generated, so the expectation is
// not written out by hand.
TEST_F(DatabaseComparisonTest, StatementsPerSeriesFindWhatOneLookUpPerLineFinds)
{
    // Sales of several series, numbers of one series in others, a gap, a NULL total, two
    // sales of one number, sales below and above the listed numbers.
    QString statements = kIntegerTable;
    // Also serves as idvenda, so sales added later have higher ids, and the reference query, which
    // orders by idvenda, picks the one added first.
    int id = 0;
    // Appends one insert statement to the script. The total is passed as text so that null can be
    // written as well as an amount.
    const auto sale = [&](int number, int series, const QString& total) {
        statements += QStringLiteral("insert into tvendanfce values (%1, %2, %3, null, %4);\n")
                          .arg(++id)
                          .arg(number)
                          .arg(series)
                          .arg(total);
    };
    // Leaves out a sale when number plus series is divisible by 5: in series 1 the number 104 is
    // missing, in series 2 the number 103. The total is the product of number and series, with the
    // last two digits of the number as cents, so 111 in series 2 costs 222.11.
    for (int series : {1, 2, 3, 11})
        for (int number = 95; number <= 130; ++number)
            if ((number + series) % 5 != 0)
                sale(number, series, QStringLiteral("%1.%2").arg(number * series).arg(number % 100, 2, 10, QChar(u'0')));
    sale(110, 1, QStringLiteral("null"));
    sale(111, 2, QStringLiteral("1.00"));  // a second sale of 111 in series 2
    const QString database = Database(QStringLiteral("series.fdb"), statements);

    MemoryPane memo1;
    // Series 021 has no sales at all. The step is 2 after a number with remainder 1 by 3 and 1
    // after a multiple of 3, so the listing runs 100, 102, 103, 105, 106 and leaves numbers out
    // between its first and last.
    for (const char* series : {"001", "002", "003", "011", "021"})
        for (int number = 100; number <= 125; number += (number % 3) + 1) {
            const QString key = AccessKey(QLatin1String(series), QStringLiteral("%1").arg(number, 9, 10, QChar(u'0')));
            // Converts in base 10, so the leading zero does not matter: 011 gives 11.
            const int s = QString::fromLatin1(series).toInt();
            // Most totals as the sale has them, some not.
            const QString shown = number % 4 == 0 ? QStringLiteral("1,00")
                                                  : QStringLiteral("%1,%2").arg(number * s).arg(number % 100, 2, 10, QChar(u'0'));
            // For 111 in series 2 the line shows 222,11, which agrees with the first sale and not
            // with the later one of 1.00. The text has no thousands separator, so in series 11 the
            // lines differ throughout: 102 shows 1122,02 against a formatted 1.122,02.
            memo1.AppendLine(ListingLine(key, shown));
        }

    FakeDialogs dialogs;
    MemoryPane memo2;
    DatabaseComparison comparison(kBrazil);
    // Fatal, because the list built below has no meaning if the comparison did not run to its end.
    ASSERT_EQ(comparison.Run(memo1, memo2, database, dialogs), DatabaseComparison::Outcome::Compared);

    // One look-up per line: the first row of the sale of the line's number and series.
    QStringList expected;
    {
        // Opened after the comparison has ended, under a name of its own, and confined to this
        // block so that its objects are gone when the connection is removed. The embedded engine
        // accepts the user name without a password.
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("por-linha"));
        connection.setDatabaseName(database);
        connection.setUserName(QStringLiteral("SYSDBA"));
        ASSERT_TRUE(connection.open()) << connection.lastError().text().toStdString();
        QSqlQuery query(connection);
        // Has the driver deliver the numeric column as a double, which ValueText can format.
        // Delivered as a string, 222.11 would be text and stand as it is, with a point where the
        // listing has a comma. It has to be set before the query runs.
        query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        for (const QString& line : memo1.Lines()) {
            // The names in these lines all have the same length, so fixed positions are enough
            // here: the number takes characters 64 to 72 and the amount starts at 79.
            const QString number = line.mid(64, 9);
            ASSERT_TRUE(query.prepare(QStringLiteral(
                "select valortotalnfce from tvendanfce where numeronfcce = ? and serie = ? order by idvenda")));
            query.bindValue(0, number.toInt());
            query.bindValue(1, line.mid(22, 3).toInt());
            ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
            const QString recorded =
                query.next() ? DatabaseComparison::ValueText(query.value(0), kBrazil) : QString();
            // A line with no sale is compared with an empty string, so it is always listed here,
            // because all the generated lines carry an amount.
            if (recorded != line.mid(79))
                expected << Different(number);
            // Ends the result set after its first row, so the query can be prepared again for the
            // next line.
            query.finish();
        }
        connection.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("por-linha"));
    // Together with the next check this guards the test data: at least 11 lines have to differ and
    // at least 11 have to agree. Otherwise two nearly empty or two complete lists could match
    // without proving much.
    EXPECT_GT(expected.size(), 10);
    EXPECT_LT(expected.size(), memo1.LineCount() - 10);
    EXPECT_EQ(memo2.Lines(), expected);
}

// True when isql-fb can open the database, i.e. no other engine instance holds it.
bool IsqlCanOpen(const QString& database, const QString& folder)
{
    // The same script name is used for every call and truncated on opening, so a later check
    // replaces the script of an earlier one.
    const QString script = folder + QStringLiteral("/abre.sql");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QStringLiteral("connect '%1' user 'SYSDBA' password 'masterkey';\nselect 1 from rdb$database;\n")
                   .arg(database).toUtf8());
    // Closed before isql-fb starts, so that the whole script is on disk when the other process
    // reads it.
    file.close();
    QProcess isql;
    // The -b switch makes isql-fb stop at the first error and report it in its exit code. Without
    // it a failed connect could go unnoticed in the result.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), script});
    // A timeout of 60 seconds, a crash and an error code all count as not open. A false can
    // therefore have other causes than a held file, which is why the tests also ask again once the
    // file should be free and expect true.
    return isql.waitForFinished(60000) && isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0;
}

// Probes the file from a second process while a comparison is running, after one that succeeded
// and after one that failed. The comparison object stays alive throughout, so its destructor
// cannot be what frees the file.
TEST_F(DatabaseComparisonTest, DatabaseFileIsFreeAgainAsSoonAsTheComparisonEnds)
{
    // The embedded engine holds the file while connected; the point-of-sale system (here
    // isql-fb, another process) must be able to open it right after each comparison,
    // however it ended, while the comparison object lives on.
    const QString sales = Database(QStringLiteral("vendas.fdb"), kIntegerTable);
    const QString noTable = Database(QStringLiteral("sem-tabela.fdb"), QStringLiteral("create table t (a integer);\n"));
    DatabaseComparison comparison(kBrazil);
    bool heldDuringComparison = true;
    PaneWithAction memo1({ListingLine(AccessKey("001", "000001234"), "1,00")}, 0,
                         [&] { heldDuringComparison = !IsqlCanOpen(sales, dir_.path()); });
    MemoryPane memo2;
    FakeDialogs dialogs;
    ASSERT_EQ(comparison.Run(memo1, memo2, sales, dialogs), DatabaseComparison::Outcome::Compared);
    EXPECT_TRUE(heldDuringComparison) << "the check below would prove nothing";
    EXPECT_FALSE(comparison.IsConnected());
    EXPECT_TRUE(IsqlCanOpen(sales, dir_.path())) << "held after a comparison";

    MemoryPane one;
    one.AppendLine(ListingLine(AccessKey("001", "000001234"), "1,00"));
    // Here the connection succeeds and the statement fails, so the file has been opened and must
    // be released while the exception leaves Run.
    EXPECT_THROW(comparison.Run(one, memo2, noTable, dialogs), Exception);
    EXPECT_FALSE(comparison.IsConnected());
    EXPECT_TRUE(IsqlCanOpen(noTable, dir_.path())) << "held after a failed comparison";

    // The next comparison connects anew.
    EXPECT_EQ(comparison.Run(one, memo2, sales, dialogs), DatabaseComparison::Outcome::Compared);
}

// First checks how a text is classified, then runs comparisons with the two delicate forms: a path
// with a colon that leads nowhere, and one that leads to a real database.
TEST_F(DatabaseComparisonTest, FieldTextIsALocalFileAConnectionStringOrNothing)
{
    // Local paths with a colon that name a file stay local files, never network addresses.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("loja 10:00")));
    const QString colonFile = Path(QStringLiteral("loja 10:00/vendas.fdb"));
    // One byte is enough, since the classification asks whether the path leads to a file and not
    // whether the file is a database.
    testing::WriteFile(colonFile, "x", testing::kOwnerOnly);
    testing::WriteFile(Path(QStringLiteral("4444:")), "x", testing::kOwnerOnly);
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("pasta:1")));

    using K = DatabaseLocation::Kind;
    struct Case {
        QString text;
        K kind;
        QString name;
    };
    // An existing regular file wins over any colon in its name. A text that starts as a path and
    // finds no file is nothing, even with a colon in it. Otherwise a server needs something on
    // both sides of the colon, so servidor: is nothing, while a port or service name after the
    // host is accepted.
    const std::vector<Case> cases = {
        {colonFile, K::LocalFile, colonFile},
        {Path(QStringLiteral("4444:")), K::LocalFile, Path(QStringLiteral("4444:"))},
        {QStringLiteral("/4444:/vendas.fdb"), K::None, {}},
        {Path(QStringLiteral("pasta:1")), K::None, {}},
        {Path(QStringLiteral("nao-existe.fdb")), K::None, {}},
        {QString(), K::None, {}},
        {QStringLiteral("servidor:/dados/vendas.fdb"), K::Server, QStringLiteral("servidor:/dados/vendas.fdb")},
        {QStringLiteral("servidor/3051:vendas"), K::Server, QStringLiteral("servidor/3051:vendas")},
        {QStringLiteral("192.168.0.10/gds_db:C:/dados/vendas.fdb"), K::Server,
         QStringLiteral("192.168.0.10/gds_db:C:/dados/vendas.fdb")},
        {QStringLiteral("[::1]/3050:/dados/vendas.fdb"), K::Server, QStringLiteral("[::1]/3050:/dados/vendas.fdb")},
        {QStringLiteral("servidor:"), K::None, {}},
        {QStringLiteral("./loja:vendas.fdb"), K::None, {}},
    };
    for (const Case& c : cases) {
        const DatabaseLocation location = DatabaseLocation::Of(c.text);
        EXPECT_EQ(location.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(location.name, c.name) << c.text.toStdString();
    }

    // A path with a colon that names no file is no address either: nothing is shown, no
    // connection is tried.
    MemoryPane memo1, memo2;
    memo1.AppendLine(ListingLine(AccessKey("001", "000001234"), "1,00"));
    FakeDialogs dialogs;
    DatabaseComparison comparison(kBrazil);
    EXPECT_EQ(comparison.Run(memo1, memo2, QStringLiteral("/4444:/vendas.fdb"), dialogs),
              DatabaseComparison::Outcome::NoDatabase);
    // That one message is the question, so the path was refused without a failure being shown.
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // A database file in a folder with a colon opens as that file, through the embedded
    // engine, and holds it exclusively while the comparison runs.
    QFile::remove(colonFile);
    // Created under a name without a colon and renamed afterwards, because isql-fb could not
    // create it under the final one. The placeholder file has to be removed first, since
    // QFile::rename does not overwrite an existing file.
    const QString plain = Database(QStringLiteral("vendas.fdb"), kIntegerTable +
        QStringLiteral("insert into tvendanfce values (1, 1234, 1, null, 2.00);\n"));
    ASSERT_TRUE(QFile::rename(plain, colonFile));
    // Starts as false, so the check at the end also fails if the action is never called.
    bool held = false;
    PaneWithAction lines({ListingLine(AccessKey("001", "000001234"), "1,00")}, 0,
                         [&] { held = !IsqlCanOpen(Path(QStringLiteral("aqui.fdb")), dir_.path()); });
    // isql-fb, like any Firebird program, reaches the file only under a colon-free name.
    ASSERT_EQ(::link(QFile::encodeName(colonFile).constData(), QFile::encodeName(Path(QStringLiteral("aqui.fdb"))).constData()), 0);
    FakeDialogs again;
    EXPECT_EQ(comparison.Run(lines, memo2, colonFile, again), DatabaseComparison::Outcome::Compared)
        << again.messages.back().detail.toStdString();
    // The sale holds 2.00 and the line shows 1,00. One difference proves that the table in this
    // very file was read.
    EXPECT_EQ(memo2.Lines(), QStringList{Different("000001234")});
    EXPECT_TRUE(held) << "the file was not held while compared";
    EXPECT_TRUE(IsqlCanOpen(Path(QStringLiteral("aqui.fdb")), dir_.path())) << "held after the comparison";
}

// The colon-free name of a killed comparison stays in the private folder; the next use
// of the folder removes it, and leaves the links of processes that still run.
TEST(ColonFreeName, RemovesTheLinksOfProcessesThatNoLongerRun)
{
    QTemporaryDir dir;
    EnvironmentGuard environment;
    // Moves the program's private folder into the temporary one, so the test neither sees nor
    // removes links of the user's own comparisons.
    environment.Set("XDG_CACHE_HOME", dir.path());
    const QString folder = dir.path() + QStringLiteral("/talloraxml");
    // The folder has to exist before the links are placed in it by hand further down.
    platform::EnsurePrivateFolder(folder);
    const QString file = dir.path() + QStringLiteral("/loja 10:00.fdb");
    testing::WriteFile(file, "x", testing::kOwnerOnly);
    // The child exits at once and exists only to supply the id of a process that has certainly run
    // and ended.
    const pid_t gone = ::fork();
    // Uses _exit because the child is a copy of the test program: a normal exit would run its exit
    // handlers and write out buffered test output a second time.
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child remains as a zombie and its id still counts as taken.
    // The id is free only after this call.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const QString stale = QStringLiteral("%1/banco-%2-1.fdb").arg(folder).arg(gone);
    // The parent of the test process stands for another running program. The test's own id would
    // not do, as it belongs to the process that is doing the cleaning.
    const QString running = QStringLiteral("%1/banco-%2-1.fdb").arg(folder).arg(::getppid());
    for (const QString& link : {stale, running})
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);

    ColonFreeName name;
    // Asking for a name is what triggers the cleaning. The two checks on the old links must
    // therefore come after this call.
    const QString link = name.For(file);
    EXPECT_TRUE(link.startsWith(folder + QStringLiteral("/banco-"))) << link.toStdString();
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(running));
    name.Release();
    EXPECT_FALSE(QFile::exists(link));
}

// Takes one listing and one database through the embedded engine, through a server named in the
// text, and through a server that already holds the local file. The result has to be the same in
// all of them.
TEST_F(DatabaseComparisonTest, DatabaseServedByAFirebirdServerGivesTheSameResult)
{
    const QString sales = Database(QStringLiteral("vendas.fdb"), kIntegerTable + QStringLiteral(
        "insert into tvendanfce values (1, 1234, 1, null, 1234.50);\n"
        "insert into tvendanfce values (2, 1235, 1, null, 7.00);\n"));
    MemoryPane memo1;
    memo1.SetLines({ListingLine(AccessKey("001", "000001234"), "1.234,50"),
                    ListingLine(AccessKey("001", "000001235"), "8,00"),
                    ListingLine(AccessKey("001", "000001236"), "9,00")});
    // Number 1235 is recorded with 7.00 and shown as 8,00, and 1236 has no sale. Number 1234
    // agrees.
    const QStringList expected = {Different("000001235"), Different("000001236")};
    DatabaseComparison comparison(kBrazil);
    {
        MemoryPane memo2;
        FakeDialogs dialogs;
        ASSERT_EQ(comparison.Run(memo1, memo2, sales, dialogs), DatabaseComparison::Outcome::Compared);
        // Fatal, because this result is the yardstick for the runs through the server.
        ASSERT_EQ(memo2.Lines(), expected) << "on the embedded engine";
    }

    testing::FirebirdServer server;
    ASSERT_EQ(server.Problem(), QString());
    // Reachable from this machine only.
    EXPECT_EQ(server.ListeningAddresses(), QStringList{server.Address().replace(QLatin1Char('/'), QLatin1Char(':'))});
    env_.Set("TALLORA_DB_SERVER", server.Address());
    // The server's address, a colon and the full path of the file as the server sees it. Both run
    // on the same machine, so the path is the local one.
    const QString connectionString = server.Address() + QLatin1Char(':') + sales;
    struct Run {
        DatabaseComparison::Outcome outcome;
        QStringList memo2;
        QString detail;
    };
    // Uses new panes and dialogs for each call but the same comparison object. The detail is taken
    // from the last message, which is the failure if there was one and otherwise the question, so
    // the list is never empty.
    const auto compare = [&](const QString& database) {
        MemoryPane memo2;
        FakeDialogs dialogs;
        const auto outcome = comparison.Run(memo1, memo2, database, dialogs);
        return Run{outcome, memo2.Lines(), dialogs.messages.back().detail};
    };

    // Through the server by its connection string, as the command line's --database too.
    Run viaString = compare(connectionString);
    EXPECT_EQ(viaString.outcome, DatabaseComparison::Outcome::Compared) << viaString.detail.toStdString();
    EXPECT_EQ(viaString.memo2, expected);
    {
        testing::TestFolder folder;
        // The invoice over 8 meets the recorded 7.00, so the program has to print a difference for
        // 1235.
        const QString key = testing::Key("001", "000001235");
        folder.WriteInvoices(key, testing::Invoice(key, "8"));
        const auto tally = testing::RunTalloraxml({"tally", folder.Path(), "--database", connectionString});
        EXPECT_EQ(tally.status, 0) << tally.err.toStdString();
        // The line breaks on both sides make sure that the difference stands on a line of its own.
        EXPECT_TRUE(tally.out.contains("\n" + Different("000001235") + "\n")) << tally.out.toStdString();
        const auto check = testing::RunTalloraxml({"check", folder.Path(), "--database", connectionString});
        EXPECT_TRUE(check.status == 0 || check.status == 3) << check.status << check.err.toStdString();

        // A well-formed connection string with a port on which no server was started: the program
        // has to report the connection failure and end with status 1.
        const QString nowhere = QStringLiteral("127.0.0.1/%1:%2").arg(testing::FirebirdServer::FreePort()).arg(sales);
        const auto failed = testing::RunTalloraxml({"tally", folder.Path(), "--database", nowhere});
        EXPECT_EQ(failed.status, 1);
        EXPECT_TRUE(failed.err.startsWith(DatabaseComparison::kConnectionFailed + "\nUnable to complete network request"))
            << failed.err.toStdString();
    }

    {
        // The point-of-sale system works through the server, which then holds the file.
        QSqlDatabase pointOfSale = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("pdv"));
        // Connects by the same string as the comparison, and stays open during the runs below, so
        // the server keeps the file.
        pointOfSale.setDatabaseName(connectionString);
        pointOfSale.setUserName(QStringLiteral("SYSDBA"));
        pointOfSale.setPassword(QStringLiteral("masterkey"));
        ASSERT_TRUE(pointOfSale.open()) << pointOfSale.lastError().text().toStdString();
        // The precondition of this block: while another process can still open the file directly,
        // the runs below would not need the server at all.
        ASSERT_FALSE(IsqlCanOpen(sales, dir_.path())) << "the embedded engine can still open the file";

        // The local file, held by the server, is reached through it.
        Run viaFile = compare(sales);
        EXPECT_EQ(viaFile.outcome, DatabaseComparison::Outcome::Compared) << viaFile.detail.toStdString();
        EXPECT_EQ(viaFile.memo2, expected);
        // The comparison must not disturb the other user of the server, so the connection opened
        // before it is still there.
        EXPECT_TRUE(pointOfSale.isOpen());

        // The server checks the password, and says so.
        env_.Set("TALLORA_DB_PASSWORD", QStringLiteral("errada"));
        Run wrongPassword = compare(sales);
        EXPECT_EQ(wrongPassword.outcome, DatabaseComparison::Outcome::ConnectionFailed);
        EXPECT_TRUE(wrongPassword.detail.contains(QStringLiteral("user name and password are not defined")))
            << wrongPassword.detail.toStdString();
        // Back to the default password, so that the next failure can only come from the server's
        // address.
        env_.Unset("TALLORA_DB_PASSWORD");

        // A server that does not answer: both reasons are shown.
        env_.Set("TALLORA_DB_SERVER", QStringLiteral("127.0.0.1/%1").arg(testing::FirebirdServer::FreePort()));
        Run noServer = compare(sales);
        EXPECT_EQ(noServer.outcome, DatabaseComparison::Outcome::ConnectionFailed);
        // The detail joins two attempts: the embedded engine found the file in use, and the server
        // then could not be reached.
        EXPECT_TRUE(noServer.detail.contains(QStringLiteral("already opened"))) << noServer.detail.toStdString();
        EXPECT_TRUE(noServer.detail.contains(QStringLiteral("Unable to complete network request")))
            << noServer.detail.toStdString();
        // Closed inside the block, so that the objects are gone before the connection name is
        // removed after it.
        pointOfSale.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pdv"));
}

// Shows which user name arrives by looking at what the database allows: the table is readable for
// SYSDBA, and for VENDAS only after a grant.
TEST_F(DatabaseComparisonTest, UserNameFromEnvironmentOrSettingsFileReachesTheDatabase)
{
    // The embedded engine takes the user name as given; VENDAS may read the table only
    // where it was granted.
    const QString granted = Database(QStringLiteral("com-permissao.fdb"), kIntegerTable +
        QStringLiteral("insert into tvendanfce values (1, 1234, 1, null, 1.00);\n"
                       "grant select on tvendanfce to VENDAS;\n"));
    // The same table without the grant and without a sale. SYSDBA reads it without error, and
    // VENDAS is refused.
    const QString notGranted = Database(QStringLiteral("sem-permissao.fdb"), kIntegerTable);

    struct Case {
        const char* what;
        const char* environmentUser;  // nullptr: not set
        QByteArray file;
        QString database;
        bool denied;
    };
    // In the fourth case the two sources disagree: the file says VENDAS and the environment
    // SYSDBA. No refusal means that the environment won.
    const std::vector<Case> cases = {
        {"default SYSDBA", nullptr, "", notGranted, false},
        {"environment", "VENDAS", "", notGranted, true},
        {"file", nullptr, "user = VENDAS\n", notGranted, true},
        {"environment over file", "SYSDBA", "user = VENDAS\n", notGranted, false},
        {"granted", "VENDAS", "", granted, false},
    };
    for (const Case& c : cases) {
        EnvironmentGuard env;
        if (c.environmentUser)
            env.Set("TALLORA_DB_USER", QString::fromLatin1(c.environmentUser));
        // TALLORA_DB_SETTINGS still points to this file, so rewriting it is enough to change the
        // settings for the next Run.
        testing::WriteFile(settingsFile_, c.file, testing::kOwnerOnly);
        MemoryPane memo1, memo2;
        memo1.AppendLine(ListingLine(AccessKey("001", "000001234"), "1,00"));
        FakeDialogs dialogs;
        DatabaseComparison comparison(kBrazil);
        // Stays empty when Run returns normally, which lets one variable serve both kinds of case.
        std::string error;
        try {
            comparison.Run(memo1, memo2, c.database, dialogs);
        } catch (const Exception& failure) {
            error = failure.what();
        }
        if (c.denied)
            EXPECT_NE(error.find("no permission for SELECT access to TABLE TVENDANFCE"), std::string::npos)
                << c.what << ": " << error;
        else
            EXPECT_EQ(error, "") << c.what;
    }
}

// Reads the settings directly, without a database, and checks the user name and the password
// separately, since each may come from a different source.
TEST_F(DatabaseComparisonTest, SettingsComeFromEnvironmentThenFileThenDefaults)
{
    struct Case {
        const char* what;
        const char* user;      // environment; nullptr: not set
        const char* password;  // environment; nullptr: not set
        QByteArray file;
        QString expectedUser;
        QString expectedPassword;
    };
    // Blank lines and lines starting with # are skipped, and blanks around key and value are
    // dropped while those inside the value remain. The line is split at its first equals sign, so
    // password = a=b gives a=b. A variable that is set but empty still wins over the file.
    const std::vector<Case> cases = {
        {"defaults", nullptr, nullptr, "", "SYSDBA", "masterkey"},
        {"file", nullptr, nullptr, "# vendas\nuser = caixa\n\n  password=s3nha com espaço  \n", "caixa",
         "s3nha com espaço"},
        {"environment", "gerente", "outra", "", "gerente", "outra"},
        {"environment over file", "gerente", nullptr, "user=caixa\npassword=arquivo\n", "gerente", "arquivo"},
        {"empty variable counts", nullptr, "", "password=arquivo\n", "SYSDBA", ""},
        {"value with equals sign", nullptr, nullptr, "password = a=b\n", "SYSDBA", "a=b"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a variable set for one case is not meant to reach the next.
        EnvironmentGuard env;
        if (c.user)
            env.Set("TALLORA_DB_USER", QString::fromUtf8(c.user));
        if (c.password)
            env.Set("TALLORA_DB_PASSWORD", QString::fromUtf8(c.password));
        testing::WriteFile(settingsFile_, c.file, testing::kOwnerOnly);
        const DatabaseSettings settings = DatabaseSettings::Load();
        EXPECT_EQ(settings.UserName(), c.expectedUser) << c.what;
        EXPECT_EQ(settings.Password(), c.expectedPassword) << c.what;
    }

    // Without TALLORA_DB_SETTINGS the file lives in the user's configuration folder, and
    // may be absent.
    EnvironmentGuard env;
    QTemporaryDir config;
    env.Set("XDG_CONFIG_HOME", config.path());
    // The fixture pointed this variable at its own file. It has to go, or the configuration folder
    // would never be consulted.
    env.Unset("TALLORA_DB_SETTINGS");
    EXPECT_EQ(DatabaseSettings::SettingsFilePath(), config.path() + "/talloraxml/database.conf");
    // The file does not exist yet, and in the default place that is no error: the defaults apply.
    EXPECT_EQ(DatabaseSettings::Load().Password(), "masterkey");
    ASSERT_TRUE(QDir(config.path()).mkpath("talloraxml"));
    testing::WriteFile(config.path() + "/talloraxml/database.conf", "password = daqui\n", testing::kOwnerOnly);
    EXPECT_EQ(DatabaseSettings::Load().Password(), "daqui");
}

// Uses a password that appears nowhere else, so that searching a message for it is conclusive.
TEST_F(DatabaseComparisonTest, RefusesASettingsFileOthersCanReadWithoutShowingThePassword)
{
    const QString secret = QStringLiteral("Gz8-segredo-do-arquivo");
    struct Case {
        const char* what;
        QFile::Permissions permissions;
        QByteArray text;
        QString expected;  // a piece of the message; empty: accepted
    };
    const QFile::Permissions owner = testing::kOwnerOnly;
    // A bit for group or others is enough for a refusal, and that includes write permission alone,
    // as in 0620. The last two cases have proper permissions and a bad line: the message gives the
    // line number instead of the text, because the text may be the password itself.
    const std::vector<Case> cases = {
        {"0600", owner, "password = " + secret.toUtf8() + "\n", {}},
        {"0400", QFile::ReadOwner, "password = " + secret.toUtf8() + "\n", {}},
        {"0644", owner | QFile::ReadGroup | QFile::ReadOther, "password = " + secret.toUtf8() + "\n", "chmod 600"},
        {"0640", owner | QFile::ReadGroup, "password = " + secret.toUtf8() + "\n", "chmod 600"},
        {"0604", owner | QFile::ReadOther, "password = " + secret.toUtf8() + "\n", "chmod 600"},
        {"0620", owner | QFile::WriteGroup, "password = " + secret.toUtf8() + "\n", "chmod 600"},
        {"bare password line", owner, secret.toUtf8() + "\n", "linha 1"},
        {"unknown key", owner, "user = caixa\nsenha = " + secret.toUtf8() + "\n", "linha 2"},
    };
    for (const Case& c : cases) {
        // Removed first so that the next file is created from nothing: the 0400 file of the second
        // case could not be opened for writing by an ordinary user.
        QFile::remove(settingsFile_);
        testing::WriteFile(settingsFile_, c.text, c.permissions);
        std::string message;
        try {
            const DatabaseSettings settings = DatabaseSettings::Load();
            EXPECT_EQ(settings.Password(), secret) << c.what;
        } catch (const Exception& failure) {
            message = failure.what();
        }
        // The accepted cases end here. The checks below concern the text of a refusal.
        if (c.expected.isEmpty()) {
            EXPECT_EQ(message, "") << c.what;
            continue;
        }
        EXPECT_NE(message.find(c.expected.toStdString()), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(settingsFile_.toStdString()), std::string::npos) << c.what << ": names the file";
        EXPECT_EQ(message.find(secret.toStdString()), std::string::npos) << c.what << ": shows the password";
    }

    // A file named by TALLORA_DB_SETTINGS must exist.
    EnvironmentGuard env;
    env.Set("TALLORA_DB_SETTINGS", Path(QStringLiteral("nenhum.conf")));
    // A path given on purpose that leads nowhere is an error, unlike a missing file in the default
    // place.
    EXPECT_THROW(DatabaseSettings::Load(), Exception);

    // The comparison stops before connecting, with the same message for the caller.
    env.Set("TALLORA_DB_SETTINGS", settingsFile_);
    QFile::remove(settingsFile_);
    testing::WriteFile(settingsFile_, "password = " + secret.toUtf8() + "\n",
                       owner | QFile::ReadGroup | QFile::ReadOther);
    const QString database = Database(QStringLiteral("vendas.fdb"), kIntegerTable);
    MemoryPane memo1, memo2;
    memo1.AppendLine(ListingLine(AccessKey("001", "000001234"), "1,00"));
    FakeDialogs dialogs;
    DatabaseComparison comparison(kBrazil);
    EXPECT_THROW(comparison.Run(memo1, memo2, database, dialogs), Exception);
    EXPECT_FALSE(comparison.IsConnected());
    // The question has been asked by then, and the failure is left to the caller, so no second
    // message appears.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.waitDepth, 0);
}

TEST_F(DatabaseComparisonTest, SettingsFileMustBeARegularFileOfAtMost64KB)
{
    const QString fifo = Path(QStringLiteral("fifo.conf"));
    // Opening a FIFO for reading normally blocks until a writer appears. None ever does here, so a
    // Load that simply opened the path would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = Path(QStringLiteral("pasta.conf"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // With permissions for the owner alone the folder cannot be refused for being readable by
    // others, so the message has to be about the kind of file.
    ASSERT_TRUE(QFile::setPermissions(folder, testing::kOwnerOnly | QFile::ExeOwner));
    const QString large = Path(QStringLiteral("grande.conf"));
    // Exactly 100 bytes: 2 for the sign and the blank, 97 letters and the line break. That makes
    // the sizes easy to work out against the limit of 65,536 bytes.
    const QByteArray comment = "# " + QByteArray(97, 'x') + "\n";
    // 655 comment lines and 13 bytes for the user line. The user name stands at the very end, so
    // finding caixa shows that the file was read in full.
    testing::WriteFile(large, comment.repeated(655) + "user = caixa\n", testing::kOwnerOnly);  // 65,513 bytes
    const QString tooLarge = Path(QStringLiteral("grande-demais.conf"));
    testing::WriteFile(tooLarge, comment.repeated(656), testing::kOwnerOnly);                   // 65,600 bytes

    struct Case {
        QString file;
        QString expected;  // a piece of the message; empty: accepted
    };
    const std::vector<Case> cases = {
        {fifo, QStringLiteral("não é um arquivo comum")},
        {folder, QStringLiteral("não é um arquivo comum")},
        {tooLarge, QStringLiteral("mais de 64 KB")},
        {large, {}},
    };
    for (const Case& c : cases) {
        EnvironmentGuard env;
        env.Set("TALLORA_DB_SETTINGS", c.file);
        std::string message;
        try {
            EXPECT_EQ(DatabaseSettings::Load().UserName(), "caixa");
        } catch (const Exception& failure) {
            message = failure.what();
        }
        if (c.expected.isEmpty())
            EXPECT_EQ(message, "") << c.file.toStdString();
        else
            EXPECT_NE(message.find(c.expected.toStdString()), std::string::npos) << c.file.toStdString() << ": " << message;
    }
}

// Everything the process writes to its standard output and error while it lives,
// including what the Firebird library itself might print.
class OutputCapture {
public:
    // Redirects the file descriptors and not just the C++ streams, which is what catches output
    // written by a C library. Finish has to be called once to bring the original descriptors back.
    explicit OutputCapture(const QString& path) : path_(path)
    {
        // Text that is still buffered belongs to what came before. Without the flush it would be
        // written later and land in the capture file.
        std::fflush(stdout);
        std::fflush(stderr);
        // Copies of the original descriptors, kept because the redirection closes the numbers 1
        // and 2 as they were.
        savedOut_ = ::dup(1);
        savedErr_ = ::dup(2);
        // Both streams share this one open file and therefore one position, so their output
        // follows on instead of overwriting. The extra descriptor can be closed at once, as 1 and
        // 2 keep the file open.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Restores the streams and returns what was written.
    QByteArray Finish()
    {
        // Here the flush has the opposite purpose: what was buffered during the capture has to
        // reach the file before the descriptors are switched back.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(savedOut_, 1);
        ::dup2(savedErr_, 2);
        ::close(savedOut_);
        ::close(savedErr_);
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private:
    QString path_;
    int savedOut_;
    int savedErr_;
};

// Outside any object because Qt takes a plain function as its message handler, which can carry no
// state of its own. The test clears it before use.
QStringList qtMessages;
void KeepQtMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    qtMessages << message;
}

// Provokes a difference, a failed connection, a missing table and a cut connection with a known
// password in use, and gathers the texts, Qt's messages and the raw output. The password is then
// searched for in all three.
TEST_F(DatabaseComparisonTest, PasswordAppearsInNoMessageNoErrorAndNoOutput)
{
    const QString secret = QStringLiteral("Kx4-senha-do-caixa-Kx4");
    env_.Set("TALLORA_DB_PASSWORD", secret);
    const QString sales = Database(QStringLiteral("vendas.fdb"), kIntegerTable +
        QStringLiteral("insert into tvendanfce values (1, 1234, 1, null, 10.00);\n"));
    const QString noTable = Database(QStringLiteral("sem-tabela.fdb"), QStringLiteral("create table t (a integer);\n"));
    testing::WriteFile(Path(QStringLiteral("texto.fdb")), "nada\n", testing::kOwnerOnly);
    // Makes sure that the password is really the one in use. Otherwise its absence from the output
    // would mean nothing.
    ASSERT_EQ(DatabaseSettings::Load().Password(), secret);

    QStringList seen;  // every text the comparison produced
    qtMessages.clear();
    // The previous handler is kept and put back after the capture, so later tests report Qt's
    // messages as usual.
    const QtMessageHandler previous = qInstallMessageHandler(KeepQtMessage);
    OutputCapture capture(Path(QStringLiteral("saida.txt")));
    {
        // The comparison lives in this block, so anything printed while it is destroyed still
        // falls within the capture.
        DatabaseComparison comparison(kBrazil);
        const QStringList lines = {ListingLine(AccessKey("001", "000001234"), "9,00"), QStringLiteral("x")};
        // The good database comes first and last. The last run shows that the object still works
        // after two failures, and it supplies the second of the two differences counted below.
        for (const QString& database : {sales, Path(QStringLiteral("texto.fdb")), noTable, sales}) {
            MemoryPane memo1, memo2;
            memo1.SetLines(lines);
            FakeDialogs dialogs;
            try {
                comparison.Run(memo1, memo2, database, dialogs);
            } catch (const std::exception& failure) {
                // Catches any standard exception, so a failure of an unexpected type is searched
                // for the password as well.
                seen << QString::fromUtf8(failure.what());
            }
            for (const auto& message : dialogs.messages)
                seen << message.text << message.caption;
            seen << memo2.Lines();
        }
        // A connection cut under the comparison.
        PaneWithAction memo1({ListingLine(AccessKey("001", "000001234"), "9,00")}, 0,
                             [&] { CutOtherConnections(sales); });
        MemoryPane memo2;
        FakeDialogs dialogs;
        try {
            comparison.Run(memo1, memo2, sales, dialogs);
        } catch (const std::exception& failure) {
            seen << QString::fromUtf8(failure.what());
        }
    }
    // The streams are restored before the first check that follows, so a failed check is printed
    // to the real output and not into the file.
    const QByteArray output = capture.Finish();
    qInstallMessageHandler(previous);

    // The runs did produce messages: the checks below look at something.
    EXPECT_TRUE(seen.contains(DatabaseComparison::kConnectionFailed));
    // One entry each for the missing table and the cut connection, and two for the sale shown as
    // 9,00 against 10.00. The line x has neither number nor amount and gives no entry, and the run
    // that was cut off adds no difference.
    EXPECT_TRUE(seen.filter(QStringLiteral("Table unknown")).size() == 1) << seen.join('\n').toStdString();
    EXPECT_TRUE(seen.filter(QStringLiteral("connection shutdown")).size() == 1) << seen.join('\n').toStdString();
    EXPECT_TRUE(seen.filter(Different("000001234")).size() == 2) << seen.join('\n').toStdString();

    EXPECT_FALSE(seen.join('\n').contains(secret)) << seen.join('\n').toStdString();
    EXPECT_FALSE(qtMessages.join('\n').contains(secret)) << qtMessages.join('\n').toStdString();
    EXPECT_FALSE(output.contains(secret.toUtf8())) << output.toStdString();
}

} // namespace
} // namespace tallora
