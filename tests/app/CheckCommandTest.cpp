// `talloraxml check` end to end: a folder with one finding of every kind, read by the
// built executable in each output format and compared with the expected reports, and the
// sales part against a real Firebird file.
#include "DatabaseTestSupport.h"
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tallora {
namespace {

using testing::RunTalloraxml;

const QString kFixture = QStringLiteral(TALLORA_TEST_DATA "/check");

QString Expected(const char* name)
{
    QFile file(QStringLiteral(TALLORA_TEST_DATA "/check-expected/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

TEST(CheckCommand, ReportsEveryKindOfFindingInEachFormat)
{
    const struct {
        QStringList options;
        const char* expected;
    } formats[] = {{{}, "report.txt"}, {{"--json"}, "report.json"}, {{"--csv"}, "report.csv"}};
    for (const auto& format : formats) {
        const auto run = RunTalloraxml(QStringList{"check", kFixture} + format.options);
        EXPECT_EQ(run.status, 3) << format.expected << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, Expected(format.expected)) << format.expected;
        EXPECT_EQ(run.err, QString()) << format.expected;
    }
}

TEST(CheckCommand, ExitStatusTellsCleanFindingsFailureAndUsage)
{
    // A folder whose only document is authorized: nothing to report.
    QTemporaryDir clean;
    ASSERT_TRUE(QFile::copy(kFixture + "/nfe-0100.xml", clean.filePath("nfe-0100.xml")));
    const auto nothing = RunTalloraxml({"check", clean.path()});
    EXPECT_EQ(nothing.status, 0) << nothing.err.toStdString();
    EXPECT_TRUE(nothing.out.startsWith("Lacunas na numeração\n  nenhuma\n")) << nothing.out.toStdString();

    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{"check"}, 2},
        {{"check", kFixture, "--json", "--csv"}, 2},
        {{"check", kFixture, "--bogus"}, 2},
        {{"check", kFixture, clean.path()}, 2},
        {{"check", kFixture, "--database"}, 2},
        {{"check", kFixture, "--database", clean.filePath("nada.fdb")}, 2},
        {{"check", clean.filePath("no-such-folder")}, 1},
        {{"check", kFixture + "/nfe-0100.xml"}, 1},
    };
    for (const auto& c : cases) {
        const auto run = RunTalloraxml(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.out, QString()) << c.arguments.join(' ').toStdString();
    }
}

// The summary's totals are exact sums of amounts: one beyond their range is a failure
// that says so, never a wrapped figure.
TEST(CheckCommand, ASumBeyondTheRangeOfAnAmountFails)
{
    QFile fixture(kFixture + "/nfe-0100.xml");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray document = fixture.readAll().replace("<vNF>1500.00</vNF>", "<vNF>900000000000000.00</vNF>");
    QTemporaryDir dir;
    for (const char* number : {"100", "101"}) {
        QByteArray copy = document;
        copy.replace("000000100", QByteArray("000000") + number).replace("<nNF>100</nNF>", QByteArray("<nNF>") + number + "</nNF>");
        QFile file(dir.filePath(QStringLiteral("nfe-%1.xml").arg(number)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(copy);
    }
    const auto run = RunTalloraxml({"check", dir.path()});
    EXPECT_EQ(run.status, 1) << run.out.toStdString();
    EXPECT_EQ(run.err, dir.path() + ": The sum of the amounts is beyond the range of Currency (R$ 922.337.203.685.477,5807)\n");
    EXPECT_EQ(run.out, QString());
}

TEST(CheckCommand, ComparesWithTheSalesOfEachSeriesAsAmounts)
{
    QTemporaryDir dir;
    const QString database = dir.filePath("vendas.fdb");
    // Series 1 of the fixture holds NFC-e 1-6 and NF-e 100. Sale 2 differs by a cent and
    // sale 5 is the same amount written with one decimal; sale 3 has no document (a gap),
    // document 6 no sale; 50 lies between the two models' numbers and series 2 is not in
    // the folder, so neither is looked at.
    testing::CreateDatabase(database, QStringLiteral(
        "create table tvendanfce (numeronfcce integer, serie integer, valortotalnfce numeric(15,2));\n"
        "insert into tvendanfce values (1, 1, 10.00);\n"
        "insert into tvendanfce values (2, 1, 20.01);\n"
        "insert into tvendanfce values (3, 1, 3.00);\n"
        "insert into tvendanfce values (5, 1, 5.5);\n"
        "insert into tvendanfce values (50, 1, 1.00);\n"
        "insert into tvendanfce values (100, 1, 1500.00);\n"
        "insert into tvendanfce values (1, 2, 1.00);\n"));

    const auto text = RunTalloraxml({"check", kFixture, "--database", database});
    EXPECT_EQ(text.status, 3) << text.err.toStdString();
    const QString section = text.out.section("Banco de dados\n", 1).section("\n\n", 0, 0);
    EXPECT_EQ(section, "  série 1, número 2: valor diferente (nfce-0002-copia.xml: R$ 20,00; venda: R$ 20,01)\n"
                       "  série 1, número 3: venda sem documento (R$ 3,00)\n"
                       "  série 1, número 6: documento sem venda (nfce-0006.xml, R$ 7,25)");

    const auto json = RunTalloraxml({"check", kFixture, "--database", database, "--json"});
    const QJsonArray found = QJsonDocument::fromJson(json.out.toUtf8()).object()["database"].toArray();
    ASSERT_EQ(found.size(), 3) << json.out.toStdString();
    EXPECT_EQ(found[0].toObject()["kind"], "total differs");
    EXPECT_EQ(found[0].toObject()["saleTotal"].toDouble(), 20.01);
    EXPECT_EQ(found[1].toObject()["kind"], "sale without document");
    EXPECT_EQ(found[2].toObject()["kind"], "document without sale");
    EXPECT_EQ(found[2].toObject()["file"], "nfce-0006.xml");
}

} // namespace
} // namespace tallora
