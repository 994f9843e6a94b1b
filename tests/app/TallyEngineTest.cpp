/*
 * Runs the invoice tally over XML files written to a temporary folder and compares the lines,
 * labels, totals and failures it produces with expected ones. The first pane is both output and
 * input: lines left there by an earlier run or changed by hand count as earlier invoices when
 * duplicates are looked for. Where the engine takes a faster route, through an index or files
 * parsed ahead, the expectation comes from a plain one, a scan of every line or a load of one file
 * after the other. The remaining tests pin the order in which loads are handed out and the text of
 * amounts and error messages.
 */
#include "FakeDialogs.h"
#include "TestFolder.h"
#include "app/engine/AmountFormat.h"
#include "app/engine/FolderSearch.h"
#include "app/engine/OrderedLoads.h"
#include "app/engine/TallyEngine.h"
#include "nfe/TalloraNFe.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRandomGenerator>

#include <cstdint>
#include <limits>
#include <utility>

using namespace tallora;
using namespace tallora::testing;

namespace {

// Fixed here so that the expected texts, such as "1.234,50", don't depend on the locale of the
// machine running the tests.
const QLocale kBrasil(QLocale::Portuguese, QLocale::Brazil);

// Keeps each call as one "documents|duplicates|total" string instead of overwriting the last, so a
// test can check the whole sequence of updates as well as the final state.
class Labels : public ResultLabels {
public:
    void Show(const QString& c, const QString& d, const QString& t) override { shown << (c + "|" + d + "|" + t); }
    QStringList shown;
};

// One engine with its panes, labels and dialogs. Nothing is cleared between calls of Over, so a
// second call meets the lines of the first. nfe must stay declared before engine, since members
// are initialised in declaration order and the engine is built from it.
struct TallyFixture {
    TTalloraNFe nfe;
    TallyEngine engine{nfe, kBrasil};
    MemoryPane memo1, memo2;
    Labels labels;
    FakeDialogs dialogs;
    TallyTotals Over(const QString& folder) { return engine.Run(folder, memo1, memo2, labels, dialogs); }
};

// The duplicate scan as a plain pass over every line, by the rule of the lines' keys:
// the reference the index must match.
int ScanDuplicates(const ListingKeys& keys, const QStringList& lines, const QString& line, QStringList& right)
{
    // `lines` must not yet hold `line`, or it would match itself. Each match adds the number to
    // `right` once more, so a line with three earlier equals gives a count of 3 and three entries.
    const LineInvoice invoice = keys.Of(line);
    int count = 0;
    for (const QString& earlier : lines)
        if (keys.Of(earlier).DuplicateKey() == invoice.DuplicateKey()) {
            ++count;
            right << invoice.number;
        }
    return count;
}

} // namespace

TEST(TallyEngine, ListsTheFileNameNumberAndTotalCharacterForCharacter)
{
    TestFolder folder;
    folder.Write("35180812345678000199650010000012341000012345-nfe.xml",
                 Invoice("35180812345678000199650010000012341000012345", "1234.50"));
    TallyFixture run;
    TallyTotals totals = run.Over(folder.Path());
    ASSERT_EQ(run.memo1.Lines(), QStringList{"35180812345678000199650010000012341000012345-nfe.xml ---------- "
                                             "000001234------1.234,50"});
    // The amount starts in column 80: 52 characters of file name, 12 of separator, 9 of number and
    // 6 dashes make 79. A change to any of these widths shifts the column.
    EXPECT_EQ(run.memo1.Line(0).indexOf("1.234,50") + 1, 80);
    EXPECT_EQ(totals.documents, 1);
    // The labels are set to zero when the run starts and get the totals once at its end, so
    // exactly two updates are expected for this file.
    EXPECT_EQ(run.labels.shown, (QStringList{"0|0|R$ 0,00", "1|0|R$ 1.234,50"}));
    EXPECT_EQ(run.dialogs.passes, 1);
}

TEST(TallyEngine, CountsDocumentsAndDuplicatesAcrossFilesAndRuns)
{
    TestFolder folder;
    const QString twice = folder.WriteInvoices(Key("001", "000000010"),
                                               Invoice(Key("001", "000000010"), "10.00") +
                                                   Invoice(Key("001", "000000010"), "0,05"));
    folder.WriteInvoices(Key("001", "000000011"), Invoice(Key("001", "000000011"), "1000"));
    // Same number, other last digit of the series: not a duplicate.
    folder.WriteInvoices(Key("002", "000000011"), Invoice(Key("002", "000000011"), QString()));
    // Same number and series digit of another issuer: a duplicate.
    folder.WriteInvoices(Key("001", "000000011", "99999999000100"), Invoice(Key("001", "000000011"), "1"));
    // None of the next four entries may add to the count: an event holds no invoice, and the
    // hidden file, the .txt file and the directory named like an XML file are not to be listed.
    folder.Write("event.xml", "<procEventoNFe><evento/></procEventoNFe>");
    folder.Write(".hidden.xml", Invoice(Key("001", "000000099"), "1"));
    folder.Write("notes.txt", Invoice(Key("001", "000000098"), "1"));
    QDir(folder.Path()).mkdir("folder.xml");

    TallyFixture run;
    TallyTotals first = run.Over(folder.Path());
    // Two documents from the first file and one from each of the other three: 10,00 + 0,05 +
    // 1.000,00 + 0,00 + 1,00 = 1.011,05. The duplicates are the second document of the first file
    // and the other issuer's number 11.
    EXPECT_EQ(first.documents, 5);
    EXPECT_EQ(first.duplicates, 2);
    EXPECT_EQ(run.labels.shown.last(), "5|2|R$ 1.011,05");
    EXPECT_EQ(run.memo1.Lines().filter(twice).size(), 2);
    EXPECT_EQ(run.memo1.Lines().filter("------0,00").size(), 1);
    EXPECT_EQ(QStringList(run.memo2.Lines()).size(), 2);

    // A second run over the same panes finds every document again, once per earlier line.
    TallyTotals second = run.Over(folder.Path());
    EXPECT_EQ(second.documents, 5);
    // The pane already holds two lines for number 10, two for number 11 of series 1 and one for
    // series 2. The documents of each pair therefore find 2 and then 3 earlier lines, and the
    // single one finds 1, which makes 11. The document count, by contrast, starts again from zero
    // with each run.
    EXPECT_EQ(second.duplicates, 2 + 2 + 3 + 1 + 3);
    EXPECT_EQ(run.memo1.LineCount(), 10);
}

TEST(TallyEngine, TheIndexGivesExactlyWhatAScanOfEveryLineGives)
{
    // Files with a few numbers and series digits, and between runs the user edits the
    // pane: lines typed, removed and changed, some shorter than the key.
    TestFolder folder;
    // The fixed seed makes each test run use the same files and edits. Two series and six numbers
    // give only 12 different keys for 40 files, so duplicates are certain.
    QRandomGenerator random(7);
    for (int i = 0; i < 40; ++i) {
        const QString key = Key(QStringLiteral("00%1").arg(random.bounded(2) + 1),
                                QStringLiteral("00000000%1").arg(random.bounded(6)));
        folder.Write(QStringLiteral("%1-%2.xml").arg(key).arg(i), Invoice(key, "1"));
    }
    TallyFixture run;
    // Lives outside the loop because the second pane is neither cleared nor edited between rounds
    // and goes on growing.
    QStringList expectedRight;
    for (int round = 0; round < 3; ++round) {
        QStringList reference = run.memo1.Lines();
        int expectedDuplicates = 0;
        // Replay the run by hand in the order the engine takes the files.
        TallyTotals totals = run.Over(folder.Path());
        // Only the lines this run appended; the earlier ones are the starting point of the scan.
        const QStringList added = run.memo1.Lines().mid(reference.size());
        for (const QString& line : added) {
            // Scan first, append afterwards: each line is compared with those before it, including
            // the ones added earlier in the same run.
            expectedDuplicates += ScanDuplicates(run.engine.Keys(), reference, line, expectedRight);
            reference << line;
        }
        EXPECT_EQ(totals.duplicates, expectedDuplicates) << "round " << round;
        EXPECT_EQ(run.memo2.Lines(), expectedRight) << "round " << round;

        QStringList edited = run.memo1.Lines();
        edited.removeAt(random.bounded(edited.size()));
        // Characters 26 to 28, counted from zero, lie inside the invoice number of the access key,
        // so the edited line now belongs to another invoice. An index that still remembered the
        // old text would give a different count.
        edited[random.bounded(edited.size())].replace(26, 3, "999");
        edited << "typed by hand" << Key("001", "000000003") + "-typed.xml ---------- x" << "";
        run.memo1.SetLines(edited);
    }
}

TEST(TallyEngine, AFailureKeepsTheLinesAndLeavesTheLabelsAtZero)
{
    TestFolder good, bad;
    good.WriteInvoices(Key("001", "000000001"), Invoice(Key("001", "000000001"), "5"));
    // The failing file's first document is read but never listed: the file fails as a whole.
    bad.WriteInvoices(Key("001", "000000002"), Invoice(Key("001", "000000002"), "7") +
                                                   "<NFe><infNFe versao=\"4.00\"></infNFe></NFe>");
    TallyFixture run;
    run.Over(good.Path());
    try {
        run.Over(bad.Path());
        FAIL() << "no failure";
    } catch (const std::exception& failure) {
        EXPECT_EQ(ErrorBoxText(failure), QString::fromUtf8("N\xC3\xA3o encontrei o atributo: Id."));
    }
    // Only the good folder's line is left. The labels read zero, not the first run's totals,
    // because the second run reset them before it failed.
    EXPECT_EQ(run.memo1.LineCount(), 1);
    EXPECT_EQ(run.labels.shown.last(), "0|0|R$ 0,00");
}

TEST(TallyEngine, FilesParsedAheadAreTakenInListingOrderUpToTheFirstFailure)
{
    // Enough files for every worker to read ahead, two of them failing with different
    // messages: what is listed and raised must be what a walk of one file after the
    // other gives, whichever file a worker finishes first.
    TestFolder folder;
    QMap<QString, QByteArray> failing;
    for (int i = 0; i < 60; ++i) {
        const QString number = QString("%1").arg(100 + i, 9, 10, QChar('0'));
        const QString key = Key("001", number);
        if (i == 23 || i == 41) {
            const QByteArray broken = i == 23 ? "<NFe><infNFe versao=\"4.00\"></infNFe></NFe>"
                                              : "<NFe><infNFe Id=\"NFe1\"></infNFe></NFe>";
            // Keyed by file name, so the expected message can follow whichever of the two failing
            // files the search returns first. Each has a valid document before the broken one.
            failing[folder.WriteInvoices(key, Invoice(key, "1") + broken)] =
                i == 23 ? "N\xC3\xA3o encontrei o atributo: Id." : "N\xC3\xA3o encontrei o atributo: versao.";
        } else {
            // Larger files now and then, so that workers finish out of order.
            QByteArray documents = Invoice(key, QString::number(i) + ".25");
            for (int k = 0; k < (i % 7 == 0 ? 300 : 0); ++k)
                documents += Invoice(key, "0.01");
            folder.WriteInvoices(key, documents);
        }
    }
    TallyFixture reference;
    QStringList expected;
    QString expectedMessage;
    int expectedPasses = 0;
    FolderSearch search(folder.Path());
    while (auto file = search.Next()) {
        // Counted before the check for failure, because the failing file also takes a pass.
        ++expectedPasses;
        if (failing.contains(file->name)) {
            expectedMessage = QString::fromUtf8(failing[file->name]);
            break;
        }
        reference.nfe.NotasFiscais().Clear();
        reference.nfe.NotasFiscais().LoadFromFile(file->path);
        for (std::size_t d = 0; d < reference.nfe.NotasFiscais().Count(); ++d) {
            const TNFe& document = reference.nfe.NotasFiscais().Items(d).NFe();
            expected << reference.engine.ListingLine(
                file->name,
                ListingNumber(file->name, AccessKeyOfId(QString::fromStdU16String(document.infNFe.ID)), document.Ide.nNF),
                double(document.Total.ICMSTot.vNF.Contagem()) / 10000);
        }
    }
    ASSERT_FALSE(expectedMessage.isEmpty());

    // Thread timing differs from run to run, so one good result would prove little about the
    // order.
    for (int repetition = 0; repetition < 5; ++repetition) {
        TallyFixture run;
        try {
            run.Over(folder.Path());
            FAIL() << "no failure";
        } catch (const std::exception& failure) {
            EXPECT_EQ(ErrorBoxText(failure), expectedMessage);
        }
        EXPECT_EQ(run.memo1.Lines(), expected);
        EXPECT_EQ(run.dialogs.passes, expectedPasses);
        EXPECT_EQ(run.labels.shown.last(), "0|0|R$ 0,00");
    }
}

TEST(TallyEngine, LoadsOnFewWorkersHandOutEveryFileOfManyWindowsInSearchOrder)
{
    // Two workers read ahead in a window of 64 files: 400 files go through it several
    // times, its refills and its count of the files done from its front included, and
    // the larger files now and then make the workers finish out of order.
    TestFolder folder;
    QMap<QString, int> numberOf;
    for (int i = 0; i < 400; ++i) {
        const QString key = Key("001", QString("%1").arg(500 + i, 9, 10, QChar('0')));
        // File 3 gets "3.50", which is expected below as (3 * 100 + 50) * 100 = 35000
        // ten-thousandths.
        QByteArray documents = Invoice(key, QString::number(i) + ".50");
        for (int k = 0; k < (i % 13 == 0 ? 40 : 0); ++k)
            documents += Invoice(key, "0.01");
        numberOf[folder.WriteInvoices(key, documents)] = i;
    }
    QStringList expected;
    {
        FolderSearch search(folder.Path());
        while (auto file = search.Next())
            expected << file->name;
    }
    ASSERT_EQ(expected.size(), 400);
    for (int repetition = 0; repetition < 3; ++repetition) {
        TTalloraNFe nfe;
        FolderSearch search(folder.Path());
        // The function reduces each document to the one value the test needs; the last argument is
        // the number of workers.
        OrderedLoads<double> loads(nfe, search, [](const TNFe& d) { return double(d.Total.ICMSTot.vNF.Contagem()); }, 2);
        QStringList names;
        while (auto loaded = loads.Next()) {
            ASSERT_FALSE(loaded->failure);
            ASSERT_FALSE(loaded->documents.empty());
            // The default is -1 because 0 is a valid index: an unknown name must stop the test,
            // not pass for the first file.
            const int i = numberOf.value(loaded->file.name, -1);
            ASSERT_GE(i, 0);
            // The file's first document holds the total written for it.
            EXPECT_EQ(loaded->documents.front(), double((std::int64_t(i) * 100 + 50) * 100));
            EXPECT_EQ(loaded->documents.size(), std::size_t(i % 13 == 0 ? 41 : 1));
            names << loaded->file.name;
        }
        EXPECT_EQ(names, expected);
    }
}

TEST(TallyEngine, AFolderWithoutInvoicesGivesZeros)
{
    // The null string stands for the temporary folder, which doesn't exist yet when this list is
    // built.
    for (const QString& path : {QString("/nonexistent/folder"), QString()}) {
        TestFolder folder;
        folder.Write("event.xml", "<procEventoNFe/>");
        TallyFixture run;
        TallyTotals totals = run.Over(path.isNull() ? folder.Path() : path);
        EXPECT_EQ(totals.documents, 0);
        EXPECT_EQ(run.labels.shown.last(), "0|0|R$ 0,00");
        EXPECT_EQ(run.memo1.LineCount(), 0);
    }
}

TEST(AmountFormat, UsesTheLocaleSeparatorsAndRoundsHalfAwayFromZero)
{
    struct Case {
        double amount;
        QLocale locale;
        QString text;
    } cases[] = {
        {1234.5, kBrasil, "1.234,50"},     {0, kBrasil, "0,00"},         {-0.001, kBrasil, "0,00"},
        {0.125, kBrasil, "0,13"},          {2.675, kBrasil, "2,67"},     {-1234567.891, kBrasil, "-1.234.567,89"},
        {1234.5, QLocale::c(), "1,234.50"}, {1234.5, QLocale(QLocale::English, QLocale::UnitedStates), "1,234.50"},
    };
    // 0.125 is exact in binary and rounds up to 0,13, while the double nearest to 2.675 lies just
    // below it and gives 2,67. An amount that rounds to zero loses its minus sign.
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmount(c.amount, c.locale), c.text) << c.amount;
    EXPECT_EQ(FormatTotal(1234.5, kBrasil), "R$ 1.234,50");
    // An exact amount shows every digit, whatever a double would keep of it.
    const std::pair<std::int64_t, QString> exatos[] = {
        {9000000000000000300, "900.000.000.000.000,03"}, {1250, "0,13"}, {-1250, "-0,13"}, {-49, "0,00"},
        {26750, "2,68"}, {std::numeric_limits<std::int64_t>::min(), "-922.337.203.685.477,58"}};
    // 26750 is exactly 2.6750 and gives 2,68, unlike the double above. Near 900 trillion doubles
    // are 0.125 apart, so the 3 cents would be lost. The smallest 64-bit value has no positive
    // counterpart, so it can't simply be negated before formatting.
    for (const auto& [contagem, texto] : exatos)
        EXPECT_EQ(FormatAmount(Currency::DeContagem(contagem), kBrasil), texto) << contagem;
    EXPECT_EQ(FormatTotal(Currency::DeContagem(12345000), QLocale::c()), "R$ 1,234.50");
    // A full stop is added unless the text already ends in one or in an exclamation mark; an empty
    // text stays empty.
    EXPECT_EQ(ErrorBoxText(QString("abc")), "abc.");
    EXPECT_EQ(ErrorBoxText(QString("abc.")), "abc.");
    EXPECT_EQ(ErrorBoxText(QString("abc!")), "abc!");
    EXPECT_EQ(ErrorBoxText(QString()), "");
}

TEST(TallyEngine, AFailureNamesItsFileAndFilesWithoutDocumentsAreNamed)
{
    TestFolder folder;
    folder.Write("evento.xml", "<procEventoNFe><evento/></procEventoNFe>");
    folder.Write("outro.xml", "<?xml version=\"1.0\"?><qualquer/>");
    // Cut off before its closing tags, this file counts as one without documents and doesn't fail
    // the run.
    folder.Write("cortado.xml", "<NFe><infNFe versao=\"4.00\" Id=\"NFe1\"><ide>");
    TallyFixture run;
    run.Over(folder.Path());
    QStringList skipped = run.engine.Skipped();
    skipped.sort();
    EXPECT_EQ(skipped, (QStringList{"cortado.xml", "evento.xml", "outro.xml"}));

    folder.Write("quebrado.xml", "<NFe><infNFe versao=\"4.00\"></infNFe></NFe>");
    try {
        run.Over(folder.Path());
        ADD_FAILURE() << "no failure";
    } catch (const TallyFailure& failure) {
        EXPECT_EQ(failure.File(), folder.Path() + "/quebrado.xml");
        // The exception carries the bare message; the closing full stop seen in the other tests
        // comes from ErrorBoxText.
        EXPECT_STREQ(failure.what(), "N\xC3\xA3o encontrei o atributo: Id");
    }
}
