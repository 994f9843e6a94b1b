#include "ProgramRun.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tallora::testing;

namespace {

using Result = ProgramRun;

Result Talloraxml(const QStringList& arguments) { return RunTalloraxml(arguments); }

} // namespace

TEST(TallyCommand, PrintsBothPanesThenTheResults)
{
    TestFolder folder;
    const QString key = Key("001", "000000042");
    folder.WriteInvoices(key, Invoice(key, "1234.5") + Invoice(key, "0.5"));
    Result r = Talloraxml({"tally", folder.Path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QString name = key + "-nfe.xml";
    EXPECT_EQ(r.out, name + " ---------- 000000042------1.234,50\n" + name + " ---------- 000000042------0,50\n"
                         "--\n000000042\n--\n"
                         "Quantidade de arquivos: 2\n"
                         "Quantidade de arquivos duplicados: 1\n"
                         "Valor total dos arquivos: R$ 1.235,00\n");
    EXPECT_EQ(r.err, "");

    Result json = Talloraxml({"tally", folder.Path(), "--json"});
    ASSERT_EQ(json.status, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(object.keys().size(), 5);
    EXPECT_EQ(object["listing"].toArray().size(), 2);
    EXPECT_EQ(object["right"].toArray(), QJsonArray{"000000042"});
    EXPECT_EQ(object["documents"].toInt(), 2);
    EXPECT_EQ(object["duplicates"].toInt(), 1);
    EXPECT_EQ(object["total"].toString(), "R$ 1.235,00");
}

TEST(TallyCommand, AFailurePrintsTheLinesSoFarAndTheMessage)
{
    TestFolder folder;
    folder.Write("bad.xml", "<NFe><infNFe Id=\"NFe1\" versao=\"x\"></infNFe></NFe>");
    Result r = Talloraxml({"tally", folder.Path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "--\n--\n");
    EXPECT_EQ(r.err, QString::fromUtf8("N\xC3\xA3o encontrei o atributo: versao.\n"));
}

TEST(TallyCommand, UsageErrorsSayWhatIsWrong)
{
    struct Case {
        QStringList arguments;
        int status;
        QString says;
    } cases[] = {
        {{"tally"}, 2, "tally needs a folder"},
        {{"tally", "a", "b"}, 2, "tally takes one folder"},
        {{"tally", "a", "--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {{"tally", "a", "--database"}, 2, "--database needs a database file"},
        {{"count"}, 2, "unknown command 'count'"},
    };
    for (const auto& c : cases) {
        Result r = Talloraxml(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    Result help = Talloraxml({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("talloraxml tally FOLDER"));
    Result version = Talloraxml({"--version"});
    EXPECT_TRUE(version.out.startsWith("talloraxml "));
}
