// The demo sales database against the demo invoices: through the tally and the comparison
// in the program, and through the command line, as the README runs them.
#include "app/engine/TallyEngine.h"
#include "app/db/DatabaseComparison.h"
#include "nfe/TalloraNFe.h"

#include "DatabaseTestSupport.h"
#include "ProgramRun.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <gtest/gtest.h>

namespace tallora {
namespace {

using testing::EnvironmentGuard;
using testing::FakeDialogs;

const QString kInvoices = QStringLiteral(TALLORA_DEMO_DIR "/invoices");
const QString kMakeDemoDb = QStringLiteral(TALLORA_DEMO_DIR "/../scripts/make-demo-db.sh");

// The listed lines that differ from the demo sales (number and value as listed with
// Brazilian settings): a missing sale, a different amount, the second invoice of a file
// named after the first, and the same number from another store.
const QSet<QPair<QString, QString>> kDiffering = {
    {"000001833", "62,65"}, {"000003562", "82,92"}, {"000004388", "230,04"}, {"000004711", "89,90"}};

class NoLabels : public ResultLabels {
public:
    void Show(const QString&, const QString&, const QString&) override {}
};

class DemoDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        DatabaseComparison::PrepareEmbeddedEngine();
        const QString settings = dir_.filePath(QStringLiteral("database.conf"));
        testing::WriteFile(settings, QByteArray(), testing::kOwnerOnly);
        env_.Set("TALLORA_DB_SETTINGS", settings);
        env_.Unset("TALLORA_DB_USER");
        env_.Unset("TALLORA_DB_PASSWORD");

        database_ = dir_.filePath(QStringLiteral("demo/vendas.fdb"));
        QProcess make;
        make.start(QStringLiteral("bash"), {kMakeDemoDb, database_});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::exists(database_));
    }

    // The lines the comparison must report, in the order of the listing.
    static QStringList Expected(const QStringList& listing)
    {
        QStringList expected;
        for (const QString& line : listing)
            if (kDiffering.contains({line.mid(25, 9), line.mid(79)}))
                expected << DatabaseComparison::kDifferentValue + line.mid(25, 9);
        return expected;
    }

    QTemporaryDir dir_;
    EnvironmentGuard env_;
    QString database_;
};

TEST_F(DemoDatabaseTest, MatchesMostInvoicesAndDiffersForAFew)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    TTalloraNFe nfe;
    TallyEngine tally(nfe, brazil);
    MemoryPane memo1, memo2;
    NoLabels labels;
    FakeDialogs dialogs;
    tally.Run(kInvoices, memo1, memo2, labels, dialogs);
    ASSERT_EQ(memo1.LineCount(), 12);
    const QStringList duplicates = memo2.Lines();

    const QStringList expected = Expected(memo1.Lines());
    ASSERT_EQ(expected.size(), kDiffering.size()) << "every differing invoice is listed";

    DatabaseComparison comparison(brazil);
    EXPECT_EQ(comparison.Run(memo1, memo2, database_, dialogs), DatabaseComparison::Outcome::Compared);
    EXPECT_EQ(memo2.Lines(), duplicates + expected);
}

TEST_F(DemoDatabaseTest, CommandLineComparesAndKeepsThePasswordToItself)
{
    const QString secret = QStringLiteral("Wq5-senha-da-linha-de-comando");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TALLORA_DB_PASSWORD"), secret);

    const auto run = [&](const QString& databaseFile, int expectedExit) {
        const testing::ProgramRun talloraxml = testing::RunTalloraxml(
            {QStringLiteral("tally"), kInvoices, QStringLiteral("--database"), databaseFile}, environment);
        EXPECT_EQ(talloraxml.status, expectedExit) << talloraxml.err.toStdString();
        EXPECT_FALSE(talloraxml.out.contains(secret));
        EXPECT_FALSE(talloraxml.err.contains(secret));
        return std::pair{talloraxml.out.split(QLatin1Char('\n')), talloraxml.err};
    };

    const auto [out, err] = run(database_, 0);
    const QStringList listing = out.mid(0, 12);
    ASSERT_EQ(listing.filter(QStringLiteral("-nfe.xml ---------- ")).size(), 12);
    EXPECT_EQ(out.filter(DatabaseComparison::kDifferentValue), Expected(listing));
    EXPECT_EQ(err, "Arquivos sem nota: 1\n") << "the demo's cancellation event";

    // A file that is no database: the tally is printed, then the message, and status 1.
    const QString notADatabase = dir_.filePath(QStringLiteral("nada.fdb"));
    testing::WriteFile(notADatabase, "nada\n", testing::kOwnerOnly);
    const auto [failedOut, failedErr] = run(notADatabase, 1);
    EXPECT_EQ(failedOut.mid(0, 12), listing);
    EXPECT_TRUE(failedOut.filter(DatabaseComparison::kDifferentValue).isEmpty());
    // The message, then Firebird's reason on the next line.
    const QStringList errLines = failedErr.split(QLatin1Char('\n'));
    ASSERT_EQ(errLines.size(), 4) << failedErr.toStdString();
    EXPECT_EQ(errLines[0], "Arquivos sem nota: 1");
    EXPECT_EQ(errLines[1], DatabaseComparison::kConnectionFailed);
    EXPECT_TRUE(errLines[2].contains(QStringLiteral("File size is less than expected"))) << failedErr.toStdString();
    EXPECT_TRUE(errLines[2].contains(notADatabase)) << failedErr.toStdString();
    EXPECT_EQ(errLines[3], QString());
}

} // namespace
} // namespace tallora
