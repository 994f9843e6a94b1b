// `talloraxml check` end to end: a folder with one finding of every kind, read by the
// built executable in each output format and compared with the expected reports, and the
// sales part against a real Firebird file.
#include "DatabaseTestSupport.h"
#include "ProgramRun.h"
#include "app/gui/CheckWindow.h"
#include "app/gui/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace tallora {
namespace {

using testing::RunTalloraxml;

// No file dialog is opened by these tests.
class NoFileDialogs : public FileDialogs {
public:
    std::optional<QString> ChooseFolder(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> ChooseFile(QWidget*) override { return std::nullopt; }
};

const QString kFixture = QStringLiteral(TALLORA_TEST_DATA "/check");

const QString kMonth = QStringLiteral(TALLORA_TEST_DATA "/check-month");

QString Expected(const char* name, const char* folder = "check-expected")
{
    QFile file(QStringLiteral(TALLORA_TEST_DATA "/%1/").arg(QLatin1String(folder)) + QLatin1String(name));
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

// The summary's totals are exact sums of amounts (Currency::Somar raises beyond their
// range). A total of more than the layout's 13 integer digits never reaches a sum: it
// is a finding of its own, and the rest of the report stands.
TEST(CheckCommand, ATotalBeyondTheLayoutsDigitsIsAFindingNotASum)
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
    EXPECT_EQ(run.status, 3) << run.out.toStdString();
    EXPECT_EQ(run.err, QString());
    for (const char* number : {"100", "101"})
        EXPECT_TRUE(run.out.contains(QStringLiteral("nfe-%1.xml: número %1: vNF não é um valor: 900000000000000.00").arg(number)))
            << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("total líquido do mês: 0 documentos"))) << run.out.toStdString();
}

// The tax reform's totals are added over the authorized documents, and printed only
// because these documents hold them (the fixture months above have none and print none).
TEST(CheckCommand, AddsTheReformTotalsOfTheDocumentsThatHoldThem)
{
    QFile fixture(QStringLiteral(TALLORA_TEST_DATA "/show/nfe-400-reforma.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray document = fixture.readAll();
    QTemporaryDir dir;
    // 5120 as it stands; 5121 with another IS; 5122 denied, its IS not counted.
    const struct {
        const char* number;
        const char* vIS;
        const char* status;
    } copies[] = {{"5120", "100.00", "100"}, {"5121", "0.55", "100"}, {"5122", "7000.00", "302"}};
    for (const auto& c : copies) {
        QByteArray copy = document;
        copy.replace("000005120", QByteArray("00000") + c.number)
            .replace("<nNF>5120</nNF>", QByteArray("<nNF>") + c.number + "</nNF>")
            .replace("<ISTot><vIS>100.00</vIS>", QByteArray("<ISTot><vIS>") + c.vIS + "</vIS>")
            .replace("<cStat>100</cStat>", QByteArray("<cStat>") + c.status + "</cStat>");
        QFile file(dir.filePath(QStringLiteral("nfe-%1.xml").arg(QLatin1String(c.number))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(copy);
    }
    const auto json = RunTalloraxml({"check", dir.path(), "--json"});
    EXPECT_EQ(json.status, 3) << json.err.toStdString();  // the denied document is a finding
    const QJsonObject taxes = QJsonDocument::fromJson(json.out.toUtf8()).object()["summary"].toObject()["taxes"].toObject();
    const QJsonObject expected{{"vICMS", 360.0}, {"vST", 0},       {"vPIS", 0},        {"vCOFINS", 0},
                               {"vIBS", 1.7},    {"vIBSUF", 0.8},  {"vIBSMun", 0.9},   {"vCBS", 7.2},
                               {"vIS", 100.55},  {"vIBSMono", 4.0}, {"vCBSMono", 36.0}};
    EXPECT_EQ(taxes, expected) << json.out.toStdString();

    const auto text = RunTalloraxml({"check", dir.path()});
    EXPECT_TRUE(text.out.contains("    impostos da reforma: IBS R$ 1,70 (UF R$ 0,80; município R$ 0,90); CBS R$ 7,20; "
                                  "IS R$ 100,55; IBS monofásico R$ 4,00; CBS monofásico R$ 36,00\n"))
        << text.out.toStdString();

    const auto csv = RunTalloraxml({"check", dir.path(), "--csv"});
    QStringList taxRows;
    for (const QString& row : csv.out.split('\n'))
        if (row.startsWith("summary tax,"))
            taxRows << row.section(',', 14, 14) + ' ' + row.section(',', 17, 17);
    EXPECT_EQ(taxRows, QStringList({"ICMS 360.00", "ICMS ST 0.00", "PIS 0.00", "COFINS 0.00", "IBS 1.70", "IBS UF 0.80",
                                    "IBS município 0.90", "CBS 7.20", "IS 100.55", "IBS monofásico 4.00",
                                    "CBS monofásico 36.00"}))
        << csv.out.toStdString();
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

// The workbook's sheets as text, read back from its XML parts by a small script.
QString ReadWorkbook(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("python3"), {QStringLiteral(TALLORA_WORKBOOK_READER), path});
    EXPECT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// A month of one shop with one of each: a cancelled document, a cancellation whose document
// is not in the folder, one the authority refused, one whose key is cut short, a voided
// range that closes a gap, a voided number that has a document, a range that is not valid,
// a correction letter, documents with two means of payment and two CFOPs, a total that is
// no amount, files cut off (a document, the second document of a file, an event) and a file
// without any document whose name begins with "@".
TEST(CheckCommand, AMonthWithEventsAndVoidingsInEveryFormatAndAWorkbook)
{
    QTemporaryDir dir;
    const QString workbook = dir.filePath("mes.xlsx");
    const struct {
        QStringList options;
        const char* expected;
    } formats[] = {{{"--xlsx", workbook}, "report.txt"}, {{"--json"}, "report.json"}, {{"--csv"}, "report.csv"}};
    for (const auto& format : formats) {
        const auto run = RunTalloraxml(QStringList{"check", kMonth} + format.options);
        EXPECT_EQ(run.status, 3) << format.expected << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, Expected(format.expected, "check-month-expected")) << format.expected;
        EXPECT_EQ(run.err, QString()) << format.expected;
    }
    EXPECT_EQ(ReadWorkbook(workbook), Expected("workbook.txt", "check-month-expected"));
    // Written beside its name and renamed: nothing else is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mes.xlsx"});
}

TEST(CheckCommand, AWorkbookThatCannotBeWrittenIsAFailureNamingThePath)
{
    QTemporaryDir dir;
    const QString paths[] = {dir.filePath("no-such-folder/mes.xlsx"), dir.path()};
    for (const QString& path : paths) {
        const auto run = RunTalloraxml({"check", kMonth, "--xlsx", path});
        EXPECT_EQ(run.status, 1) << path.toStdString();
        EXPECT_TRUE(run.err.contains(path)) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(RunTalloraxml({"check", kMonth, "--xlsx"}).status, 2);
}

TEST(CheckCommand, AMonthAgainstItsSalesWithRowsThatCannotBeRead)
{
    QTemporaryDir dir;
    const QString database = dir.filePath("vendas.fdb");
    // The number is a text column: one row holds "abc", which Firebird cannot compare as a
    // number. Sale 3 is of the cancelled document, 9 has no total, 13 and 14 come after the
    // series' last document (12); 2 differs by a cent.
    testing::CreateDatabase(database, QStringLiteral(
        "create table tvendanfce (numeronfcce varchar(20), serie integer, valortotalnfce numeric(15,2));\n"
        "insert into tvendanfce values ('1', 1, 10.00);\n"
        "insert into tvendanfce values ('2', 1, 20.01);\n"
        "insert into tvendanfce values ('3', 1, 30.00);\n"
        "insert into tvendanfce values ('6', 1, 6.00);\n"
        "insert into tvendanfce values ('7', 1, 7.00);\n"
        "insert into tvendanfce values ('9', 1, null);\n"
        "insert into tvendanfce values ('10', 1, 10.50);\n"
        "insert into tvendanfce values ('abc', 1, 4.00);\n"
        "insert into tvendanfce values ('12', 1, 1234.56);\n"
        "insert into tvendanfce values ('13', 1, 13.00);\n"
        "insert into tvendanfce values ('14', 1, 14.00);\n"));

    const auto text = RunTalloraxml({"check", kMonth, "--database", database});
    EXPECT_EQ(text.status, 3) << text.err.toStdString();
    const QString sales = text.out.section("\nBanco de dados\n", 1).section("\n\nResumo\n", 0, 0);
    EXPECT_EQ(sales,
              "  série 1, número 2: valor diferente (nfce-0002.xml: R$ 20,00; venda: R$ 20,01)\n"
              "  série 1, número 3: documento cancelado com venda (nfce-0003.xml, R$ 30,00; venda: R$ 30,00)\n"
              "  série 1, número 9: valor diferente (nfce-0009.xml: R$ 9,00; venda: sem valor)\n"
              "  série 1, número 12: valor diferente (nfce-0012.xml: R$ 0,00; venda: R$ 1.234,56)\n"
              "  série 1: venda ilegível: número \"abc\" (R$ 4,00)\n"
              "\n"
              "Vendas após o último documento de cada série (sem data de venda, o programa não sabe quais são "
              "deste mês)\n"
              "  série 1, número 13: venda sem documento (R$ 13,00)\n"
              "  série 1, número 14: venda sem documento (R$ 14,00)");

    const auto csv = RunTalloraxml({"check", kMonth, "--database", database, "--csv"});
    const QStringList rows = csv.out.split("\r\n").filter(QRegularExpression("^(total differs|cancelled with|sale|unr"
                                                                             "eadable sale)"));
    EXPECT_EQ(rows, QStringList({
                        "total differs,,,1,2,,,,nfce-0002.xml,,,,,,,,,20.00,20.01,,,",
                        "cancelled with sale,,,1,3,,,,nfce-0003.xml,,,,,,,,,30.00,30.00,,,",
                        "total differs,,,1,9,,,,nfce-0009.xml,,,,,,,,,9.00,,,,venda sem valor",
                        "total differs,,,1,12,,,,nfce-0012.xml,,,,,,,,,0.00,1234.56,,,",
                        "unreadable sale,,,1,,,,,,,,,,,,,,,4.00,,,numeronfcce: abc",
                        "sale after last document,,,1,13,,,,,,,,,,,,,,13.00,,,",
                        "sale after last document,,,1,14,,,,,,,,,,,,,,14.00,,,",
                    }))
        << csv.out.toStdString();
}

} // namespace
} // namespace tallora

namespace tallora {
namespace {

// The column of a table by its header's caption; -1 when it has none.
int Column(const QTableWidget& table, const QString& caption)
{
    for (int c = 0; c < table.columnCount(); ++c)
        if (table.horizontalHeaderItem(c)->text() == caption)
            return c;
    return -1;
}

// Each row of the table (of those labelled `label`, when it is given) against the JSON
// objects, field by field: texts as shown, integers as numbers, amounts by their value.
void ExpectRows(const QTableWidget* table, const QString& label, const QJsonArray& objects,
                const std::vector<std::pair<const char*, const char*>>& fields)
{
    ASSERT_NE(table, nullptr) << label.toStdString();
    std::vector<int> rows;
    const int labelColumn = Column(*table, QStringLiteral("Ocorrência"));
    for (int r = 0; r < table->rowCount(); ++r)
        if (label.isEmpty() || table->item(r, labelColumn)->text() == label)
            rows.push_back(r);
    ASSERT_EQ(rows.size(), std::size_t(objects.size())) << table->objectName().toStdString() << " " << label.toStdString();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QJsonObject object = objects[qsizetype(i)].toObject();
        for (const auto& [field, caption] : fields) {
            const int c = Column(*table, QString::fromUtf8(caption));
            ASSERT_GE(c, 0) << caption;
            const QTableWidgetItem* item = table->item(rows[i], c);
            const QJsonValue value = object.value(QLatin1String(field));
            const std::string where = table->objectName().toStdString() + " row " + std::to_string(i) + " " + field;
            if (value.isNull() || value.isUndefined())
                EXPECT_EQ(item->text(), QString()) << where;
            else if (value.isString())
                EXPECT_EQ(item->text(), value.toString()) << where;
            else if (item->text().startsWith(QStringLiteral("R$")))
                EXPECT_EQ(item->data(Qt::UserRole).toLongLong(), std::llround(value.toDouble() * 10000)) << where;
            else
                EXPECT_EQ(item->text(), QString::number(value.toInteger())) << where;
        }
    }
}

} // namespace

// The check window on the test month: its tables hold what `check --json` prints of the
// same folder, section by section, the summary and the fiscal totals too, and its
// workbook is the one `check --xlsx` writes.
TEST(CheckWindow, ShowsWhatCheckJsonPrintsAndExportsTheSameWorkbook)
{
    const auto run = RunTalloraxml({"check", kMonth, "--json"});
    ASSERT_EQ(run.status, 3) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();

    testing::FakeDialogs dialogs;
    NoFileDialogs files;
    CheckWindow window(dialogs, files);
    window.show();
    int finished = 0;
    QObject::connect(&window, &CheckWindow::Finished, [&] { ++finished; });
    window.Start(kMonth, QString());
    EXPECT_TRUE(window.Running());
    window.Start(kMonth, QString());  // one check at a time
    for (int waited = 0; window.Running() && waited < 30000; waited += 10)
        QTest::qWait(10);
    ASSERT_FALSE(window.Running());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(window.BtnExportar->isEnabled());

    ExpectRows(window.Section("Lacunas"), {}, json["gaps"].toArray(),
               {{"issuer", "Emitente"}, {"model", "Modelo"}, {"series", "Série"}, {"first", "Primeiro"},
                {"last", "Último"}, {"count", "Quantidade"}});
    ExpectRows(window.Section("Conflitos"), {}, json["clashes"].toArray(),
               {{"issuer", "Emitente"}, {"series", "Série"}, {"number", "Número"}});
    ExpectRows(window.Section("Não autorizadas"), {}, json["unauthorized"].toArray(),
               {{"file", "Arquivo"}, {"number", "Número"}});
    ExpectRows(window.Section("Canceladas"), {}, json["cancelled"].toArray(),
               {{"file", "Arquivo"}, {"series", "Série"}, {"number", "Número"}, {"key", "Chave de acesso"},
                {"total", "Valor"}});
    ExpectRows(window.Section("Inutilizadas"), {}, json["voided"].toArray(),
               {{"file", "Arquivo"}, {"first", "Primeiro"}, {"last", "Último"}, {"count", "Quantidade"},
                {"cStat", "cStat"}, {"nProt", "Protocolo"}});
    ExpectRows(window.Section("Eventos"), {}, json["events"].toArray(), {{"file", "Arquivo"}, {"cStat", "cStat"}});
    ExpectRows(window.Section("Outros eventos"), {}, json["otherEvents"].toArray(),
               {{"file", "Arquivo"}, {"chNFe", "Chave de acesso"}, {"tpEvento", "Evento"}, {"nProt", "Protocolo"}});
    ExpectRows(window.Section("Arquivos ilegíveis"), {}, json["unreadable"].toArray(), {{"file", "Arquivo"}});
    EXPECT_EQ(window.Section("Banco de dados"), nullptr) << "no database, no section";

    const QTableWidget* summary = window.Section("Resumo");
    const QJsonObject s = json["summary"].toObject();
    ExpectRows(summary, "por dia de emissão", s["perDay"].toArray(),
               {{"documents", "Documentos"}, {"authorized", "Autorizados"}, {"total", "Valor"}});
    ExpectRows(summary, "por modelo e série", s["perModelSeries"].toArray(),
               {{"model", "Modelo"}, {"series", "Série"}, {"documents", "Documentos"}, {"total", "Valor"}});
    ExpectRows(summary, "por forma de pagamento", s["perPayment"].toArray(),
               {{"tPag", "tPag"}, {"tBand", "tBand"}, {"payments", "Quantidade"}, {"total", "Valor"}});
    ExpectRows(summary, "por CFOP", s["perCfop"].toArray(),
               {{"CFOP", "CFOP"}, {"items", "Quantidade"}, {"vProd", "Valor"}});
    const QJsonObject taxes = s["taxes"].toObject();
    ExpectRows(summary, "impostos",
               QJsonArray{QJsonObject{{"tax", "ICMS"}, {"amount", taxes["vICMS"]}},
                          QJsonObject{{"tax", "ICMS ST"}, {"amount", taxes["vST"]}},
                          QJsonObject{{"tax", "PIS"}, {"amount", taxes["vPIS"]}},
                          QJsonObject{{"tax", "COFINS"}, {"amount", taxes["vCOFINS"]}}},
               {{"tax", "Imposto"}, {"amount", "Valor"}});
    ExpectRows(summary, "total líquido", QJsonArray{s["net"]}, {{"documents", "Documentos"}, {"total", "Valor"}});

    // Sortable: by number, highest first.
    QTableWidget* voided = window.Section("Inutilizadas");
    voided->sortByColumn(Column(*voided, QStringLiteral("Primeiro")), Qt::DescendingOrder);
    EXPECT_GT(voided->item(0, Column(*voided, QStringLiteral("Primeiro")))->text().toInt(),
              voided->item(1, Column(*voided, QStringLiteral("Primeiro")))->text().toInt());

    QTemporaryDir dir;
    EXPECT_EQ(window.ExportWorkbook(dir.filePath("mes.xlsx")), QString());
    EXPECT_EQ(ReadWorkbook(dir.filePath("mes.xlsx")), Expected("workbook.txt", "check-month-expected"));
}

TEST(CheckWindow, ACancelledCheckSaysSoAndAFolderThatCannotBeReadIsAnError)
{
    testing::FakeDialogs dialogs;
    NoFileDialogs files;
    CheckWindow window(dialogs, files);
    window.Start(QStringLiteral(TALLORA_TEST_DATA "/no-such-folder"), QString());
    for (int waited = 0; window.Running() && waited < 30000; waited += 10)
        QTest::qWait(10);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, "error");
    EXPECT_TRUE(dialogs.messages[0].text.contains("no-such-folder")) << dialogs.messages[0].text.toStdString();

    // Cancelled before its first file: no tables, and it says so.
    dialogs.messages.clear();
    window.Start(kMonth, QString());
    window.Cancel();
    for (int waited = 0; window.Running() && waited < 30000; waited += 10)
        QTest::qWait(10);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, CheckWindow::kCancelled);
    EXPECT_TRUE(window.Tables().empty());
    EXPECT_EQ(window.Secoes->count(), 0);
    EXPECT_FALSE(window.BtnExportar->isEnabled());
}

} // namespace tallora
