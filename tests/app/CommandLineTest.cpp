/*
 * Runs the built talloraxml program as a child process and checks exit status, standard output and
 * standard error. Tests put invoice files into a temporary folder, run tally, check or show on
 * them, and compare the text form with the object printed under --json. In these tests, status 0
 * means the run completed, 1 that a folder, an input file or the output failed it, and 2 that the
 * arguments or the database were refused. A second runner sends standard output to a file and can
 * limit memory, while the streaming test drives its own process so that it can read while the
 * program still runs.
 */
#include "ProgramRun.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <arpa/inet.h>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tallora::testing;

namespace {

using Result = ProgramRun;

Result Talloraxml(const QStringList& arguments) { return RunTalloraxml(arguments); }

// Runs the program with its standard output going to a file (such as /dev/full) and,
// when memoryLimit is set, with at most that much address space.
Result TalloraxmlInto(const QStringList& arguments, const QString& output, rlim_t memoryLimit = 0)
{
    QProcess process;
    // A process environment set here replaces the inherited one, so it starts as a full copy.
    // LC_ALL then outranks LANG and the other LC_ variables, which keeps the caller's locale out
    // of the expected texts.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", kProgramLocale);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(output);
    // The modifier runs in the child between fork and exec. The limit survives the exec, so it
    // binds the program and leaves the test process alone. Soft and hard limits are equal, so an
    // unprivileged program cannot raise its own.
    process.setChildProcessModifier([memoryLimit] {
        if (memoryLimit != 0) {
            const rlimit limit{memoryLimit, memoryLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
    });
    process.start(TALLORA_EXECUTABLE, arguments);
    Result result;
    // A status is recorded only for a normal exit within 60 seconds. After a signal or a timeout
    // it keeps the value a new ProgramRun starts with, and the QProcess destructor kills a program
    // that is still running.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    // Only standard error is read back. Standard output went to the file, so out is not filled and
    // a caller that needs the text must open that file.
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

TEST(TallyCommand, PrintsBothPanesThenTheResults)
{
    TestFolder folder;
    const QString key = Key("001", "000000042");
    // Both invoices share one file and one number. The second one therefore counts as a duplicate
    // and puts 000000042 in the right pane once, and 1234.5 + 0.5 gives the total of 1.235,00.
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
    // The six keys are exactly the ones checked below, so the count also shows that a successful
    // run carries no "error" key.
    EXPECT_EQ(object.keys().size(), 6);
    EXPECT_EQ(object["skipped"].toArray(), QJsonArray());
    EXPECT_EQ(object["listing"].toArray().size(), 2);
    EXPECT_EQ(object["right"].toArray(), QJsonArray{"000000042"});
    EXPECT_EQ(object["documents"].toInt(), 2);
    EXPECT_EQ(object["duplicates"].toInt(), 1);
    EXPECT_EQ(object["total"].toString(), "R$ 1.235,00");
}

TEST(TallyCommand, AFailurePrintsTheLinesSoFarAndTheMessage)
{
    TestFolder folder;
    // The versao attribute is present but holds x, and the message expected below still reports it
    // as not found.
    folder.Write("bad.xml", "<NFe><infNFe Id=\"NFe1\" versao=\"x\"></infNFe></NFe>");
    Result r = Talloraxml({"tally", folder.Path()});
    EXPECT_EQ(r.status, 1);
    // Nothing was listed and the right pane is empty, so just the two separators remain. The
    // totals are absent after a failure, not printed as zeros.
    EXPECT_EQ(r.out, "--\n--\n");
    EXPECT_EQ(r.err, folder.Path() + QString::fromUtf8("/bad.xml: N\xC3\xA3o encontrei o atributo: versao.\n"));

    // The JSON object still comes, with the error in it.
    const QString key = Key("001", "000000042");
    folder.WriteInvoices(key, Invoice(key, "1"));
    Result json = Talloraxml({"tally", folder.Path(), "--json"});
    EXPECT_EQ(json.status, 1);
    // Malformed JSON gives an empty document whose lookups return defaults, and then the check for
    // 0 documents would pass by accident. The parse error is asserted before the values for that
    // reason.
    QJsonParseError parse;
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8(), &parse).object();
    ASSERT_EQ(parse.error, QJsonParseError::NoError) << json.out.toStdString();
    EXPECT_EQ(object["error"].toObject()["file"].toString(), folder.Path() + "/bad.xml");
    EXPECT_EQ(object["error"].toObject()["message"].toString(),
              QString::fromUtf8("N\xC3\xA3o encontrei o atributo: versao."));
    EXPECT_EQ(object["documents"].toInt(), 0);
    // The good invoice may be met before or after bad.xml, so both one line and none are right.
    // The document count is 0 in either case.
    EXPECT_LE(object["listing"].toArray().size(), 1) << "the lines listed before the failure";
}

TEST(TallyCommand, FilesWithoutAnInvoiceAreCounted)
{
    TestFolder folder;
    const QString key = Key("001", "000000042");
    folder.WriteInvoices(key, Invoice(key, "1"));
    folder.Write("evento.xml", "<procEventoNFe><evento/></procEventoNFe>");
    // This file breaks off inside ide. It is expected among the skipped files, like the event
    // document, and does not turn the run into a failure.
    folder.Write("cortado.xml", "<NFe><infNFe versao=\"4.00\" Id=\"NFe1\"><ide>");
    Result text = Talloraxml({"tally", folder.Path()});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "Arquivos sem nota: 2\n");
    EXPECT_TRUE(text.out.contains("Quantidade de arquivos: 1\n"));

    Result json = Talloraxml({"tally", folder.Path(), "--json"});
    QStringList skipped;
    for (const auto& name : QJsonDocument::fromJson(json.out.toUtf8()).object()["skipped"].toArray())
        skipped << name.toString();
    // The order in which files are met is not part of the check, so the names are sorted before
    // comparing.
    skipped.sort();
    EXPECT_EQ(skipped, (QStringList{"cortado.xml", "evento.xml"}));
}

TEST(TallyCommand, FilesInUtf16OrUndeclaredUtf8AreTallied)
{
    // One document in each file, written in UTF-8, ANSI or UTF-16, declared or not.
    Result text = Talloraxml({"tally", QStringLiteral(TALLORA_TEST_DATA "/encodings")});
    EXPECT_EQ(text.status, 0);
    // An empty standard error matters here: a file taken as having no invoice would add an
    // "Arquivos sem nota" line while the status stayed 0.
    EXPECT_EQ(text.err, "");
    EXPECT_TRUE(text.out.contains("Quantidade de arquivos: 10\n")) << text.out.toStdString();
}

TEST(TallyCommand, ArgumentsThatNameNothingUsableAreRefused)
{
    TestFolder folder;
    folder.Write("arquivo.xml", "x");
    const QString missing = folder.Path() + "/nao-existe";
    // A folder argument that cannot be used gives status 1, a database argument that cannot be
    // used gives 2. The folder itself is valid in the last three cases, so the refusal there comes
    // from the database alone.
    struct Case {
        QStringList arguments;
        int status;
        QString says;
    } cases[] = {
        {{"tally", missing}, 1, missing + ": pasta não encontrada"},
        {{"tally", folder.Path() + "/arquivo.xml"}, 1, "arquivo.xml: não é uma pasta"},
        {{"tally", folder.Path(), "--database", missing + ".fdb"}, 2, "nao-existe.fdb' does not exist"},
        {{"tally", folder.Path(), "--database", folder.Path()}, 2, "is a folder, not a database file"},
        {{"check", folder.Path(), "--database", folder.Path()}, 2, "is a folder, not a database file"},
    };
    for (const auto& c : cases) {
        Result r = Talloraxml(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        // Not even the "--" separators may appear, so the arguments have to be checked before any
        // output is written.
        EXPECT_EQ(r.out, "") << c.arguments.join(' ').toStdString();
    }
}

TEST(TallyCommand, ControlCharactersInFileNamesShowAsQuestionMarks)
{
    TestFolder folder;
    const QString key = Key("001", "000000042");
    // A name that would forge a result line and clear the screen.
    const QString name = key + "\nQuantidade de arquivos: 999\x1b[2J-nfe.xml";
    folder.Write(name, Invoice(key, "1"));
    Result text = Talloraxml({"tally", folder.Path()});
    EXPECT_EQ(text.status, 0);
    EXPECT_FALSE(text.out.contains("\x1b"));
    EXPECT_FALSE(text.out.contains("\nQuantidade de arquivos: 999")) << text.out.toStdString();
    // Each control character becomes one question mark and the printable rest stays. The line feed
    // turns into "?", and the escape sequence ESC [2J into "?[2J", which a terminal no longer acts
    // on.
    EXPECT_TRUE(text.out.startsWith(key + "?Quantidade de arquivos: 999?[2J-nfe.xml ---------- ")) << text.out.toStdString();

    // JSON escapes them and keeps the name as it is.
    Result json = Talloraxml({"tally", folder.Path(), "--json"});
    const QJsonArray listing = QJsonDocument::fromJson(json.out.toUtf8()).object()["listing"].toArray();
    ASSERT_EQ(listing.size(), 1);
    EXPECT_TRUE(listing[0].toString().startsWith(name + " ---------- "));

    // A failing file's name on standard error too.
    const QString bad = "bad\x1b]0;x\x07.xml";
    // The infNFe element has no Id, which makes the file fail and brings its name into the error
    // message.
    folder.Write(bad, "<NFe><infNFe versao=\"4.00\"></infNFe></NFe>");
    Result failed = Talloraxml({"tally", folder.Path()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.err.contains("/bad?]0;x?.xml: ")) << failed.err.toStdString();
    EXPECT_FALSE(failed.err.contains("\x1b"));
}

// A file name is printed so that it can neither forge nor reorder a line, and two names
// stay two: control and bidirectional characters as '?', bytes that are no UTF-8 as \xNN.
TEST(TallyCommand, FileNamesArePrintedSafelyAndApart)
{
    TestFolder folder;
    // Paths are built as byte strings because some of the names below are not valid UTF-8 and
    // would not survive a trip through QString.
    const std::string pasta = QFile::encodeName(folder.Path()).toStdString() + "/";
    // In the last case the bytes ED A0 80 would decode to U+D800. UTF-8 does not allow surrogates,
    // so the sequence is treated as invalid and each of its three bytes is shown as its own \xNN.
    struct Case {
        std::string name;     // the bytes of the name after the key
        QString printed;      // how the text output shows them
    } cases[] = {
        {"-linha\nQuantidade.xml", "-linha?Quantidade.xml"},
        {"-\xE2\x80\xAE" "lmx.exe.xml", "-?lmx.exe.xml"},              // U+202E
        {"-\xE2\x81\xA6" "x\xE2\x81\xA9.xml", "-?x?.xml"},             // U+2066, U+2069
        {"-caf\xE9.xml", "-caf\\xE9.xml"},                              // Latin-1, not UTF-8
        {"-caf\xE8.xml", "-caf\\xE8.xml"},
        {"-caf\xC3\xA9.xml", "-caf\xC3\xA9.xml"},                       // UTF-8 é stays
        {"-\xED\xA0\x80.xml", "-\\xED\\xA0\\x80.xml"},                  // an encoded surrogate
    };
    // Names that are no UTF-8 are removed by their bytes: the folder's own removal goes by text.
    std::vector<std::string> written;
    // Works through its destructor, so the files also go when the test leaves early. It is
    // declared after both folder and written, hence destroyed before them: the list is still
    // alive, and the files are gone before the folder is removed.
    struct Remove {
        std::vector<std::string>& paths;
        ~Remove()
        {
            for (const std::string& path : paths)
                ::unlink(path.c_str());
        }
    } remove{written};
    int number = 1;
    for (const auto& c : cases) {
        // Pads the counter to nine digits, so 1 becomes 000000001. A different number in each file
        // keeps the right pane empty, which the line count further down relies on.
        const QString key = Key("001", QStringLiteral("%1").arg(number++, 9, 10, QChar('0')));
        written.push_back(pasta + key.toStdString() + c.name);
        std::ofstream(written.back(), std::ios::binary) << Invoice(key, "1").toStdString();
    }
    Result text = Talloraxml({"tally", folder.Path()});
    EXPECT_EQ(text.status, 0) << text.err.toStdString();
    const QStringList lines = text.out.split('\n');
    // Counting restarts so that each case gets the same key it was written under.
    number = 1;
    for (const auto& c : cases) {
        const QString key = Key("001", QStringLiteral("%1").arg(number++, 9, 10, QChar('0')));
        // The text was split at line feeds, so a name that still held one would be spread over two
        // entries and match none.
        EXPECT_EQ(lines.filter(key + QString::fromUtf8(c.printed.toUtf8()) + " ---------- ").size(), 1)
            << c.printed.toStdString() << "\n" << text.out.toStdString();
    }
    // Seven names give 13 entries: seven listing lines, two separators, three totals and the empty
    // piece after the last line feed. A forged extra line would change the count.
    EXPECT_EQ(lines.size(), int(std::size(cases)) + 6) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains(QChar(0x202E)));

    // On standard error: a failing file's name, and the reader's message that holds the
    // name (show of a pipe, which is no regular file).
    for (const char* byte : {"\xE9", "\xE8"}) {
        TestFolder other;
        const std::string bad = std::string("ruim\n") + byte + "\xE2\x80\xAE.xml";
        // For the byte E9 this gives ruim?\xE9?.xml: the line feed and U+202E become question
        // marks, and the invalid byte between them is spelled out.
        const QString shown = QStringLiteral("ruim?\\x%1?.xml").arg(byte[0] == '\xE9' ? "E9" : "E8");
        const std::string path = QFile::encodeName(other.Path()).toStdString() + "/" + bad;
        std::ofstream(path, std::ios::binary) << "<NFe><infNFe versao=\"4.00\"></infNFe></NFe>";
        Result failed = Talloraxml({"tally", other.Path()});
        ::unlink(path.c_str());
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.err, other.Path() + "/" + shown + ": N\u00E3o encontrei o atributo: Id.\n");
    }
    // (A name given on the command line is text, without invalid bytes.)
    TestFolder other;
    const QString pipe = other.Path() + "/ruim\n\u202E.xml";
    // Opening a pipe for reading normally blocks until a writer appears. No writer ever comes
    // here, so show has to refuse the pipe by its type instead of waiting on it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    Result shown = Talloraxml({"show", pipe});
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.err, "Cannot open file \"" + other.Path() + "/ruim??.xml\". Not a regular file.\n");
}

TEST(TallyCommand, UsageErrorsSayWhatIsWrong)
{
    // The folder "a" is never created. The messages are about the command line all the same, so
    // its form is judged before the folder is looked at.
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
    // Help must win wherever it stands, even after a folder argument, and it goes to standard
    // output with status 0.
    const QStringList askings[] = {{"--help"}, {"tally", "--help"}, {"tally", "a", "-h"}};
    for (const QStringList& asking : askings) {
        Result help = Talloraxml(asking);
        EXPECT_EQ(help.status, 0) << asking.join(' ').toStdString();
        EXPECT_TRUE(help.out.contains("talloraxml tally FOLDER")) << asking.join(' ').toStdString();
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    }
    Result version = Talloraxml({"--version"});
    EXPECT_TRUE(version.out.startsWith("talloraxml "));
}

TEST(TallyCommand, OutputThatCannotBeWrittenIsAFailure)
{
    TestFolder folder;
    const QString key = Key("001", "000000042");
    const QString file = folder.WriteInvoices(key, Invoice(key, "1"));
    const QStringList commands[] = {{"tally", folder.Path()}, {"tally", folder.Path(), "--json"},
                                    {"show", folder.Path() + "/" + file}};
    for (const QStringList& arguments : commands) {
        // Writes to /dev/full fail with ENOSPC, the error whose system text is expected in the
        // message.
        Result full = TalloraxmlInto(arguments, "/dev/full");
        EXPECT_EQ(full.status, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(full.err.contains(QString::fromStdString("talloraxml: cannot write the output: " +
                                                             SystemErrorText(ENOSPC))))
            << full.err.toStdString();
        // The control run: the same arguments succeed when the output can be written, so the
        // failure above comes from the output device and not from the input.
        EXPECT_EQ(TalloraxmlInto(arguments, "/dev/null").status, 0) << arguments.join(' ').toStdString();
    }
}

TEST(TallyCommand, AResultTooLargeForMemoryEndsWithAMessage)
{
    // 6,000 documents with one number: every document repeats the number once for each
    // earlier line, 18 million lines in the right pane, more than the 500 MB allowed here.
    // The memory runs out at the file whose documents are being listed.
    TestFolder folder;
    const QString key = Key("001", "000000042");
    // Document n adds n - 1 lines to the right pane, so three documents add 0 + 1 + 2 = 3 and
    // 6,000 add 6000 * 5999 / 2 = 17,997,000.
    const QString file = folder.WriteInvoices(key, Invoice(key, "1").repeated(6000));
    for (const QStringList& arguments : {QStringList{"tally", folder.Path()}, QStringList{"tally", folder.Path(), "--json"}}) {
        // The shift by 20 turns mebibytes into bytes: 500 << 20 is 524,288,000.
        Result result = TalloraxmlInto(arguments, "/dev/null", rlim_t(500) << 20);
        EXPECT_EQ(result.status, 1) << "ended by a signal instead of a message";
        // Memory may run out while a file is being listed or later, while the result is put
        // together, so either message is accepted.
        EXPECT_TRUE(result.err.contains(file + ": Out of memory.") ||
                    result.err.contains("talloraxml: not enough memory for the result"))
            << result.err.toStdString();
    }
}

// A file too large for the memory allowed: the JSON object still comes whole with its
// "error" naming the file, and show prints nothing but the message that names it.
TEST(TallyCommand, AFileTooLargeForMemoryIsAFailureThatNamesIt)
{
    TestFolder folder;
    const QString small = Key("001", "000000041"), large = Key("001", "000000042");
    folder.WriteInvoices(small, Invoice(small, "1.00"));
    QByteArray big = Invoice(large, "2.00");
    // Adds 200 MiB of text in an element ahead of ide, so the file is well formed and its size is
    // the only obstacle.
    big.insert(big.indexOf("<ide>"), "<obs>" + QByteArray(std::size_t(200) << 20, 'x') + "</obs>");
    const QString bigName = folder.WriteInvoices(large, big);
    // Releases the test's own copy of the large text before the program runs.
    big.clear();
    // The output goes beside the folder, not into it, so tally does not meet its own output among
    // the files it reads. The folder's removal does not cover it either, hence the explicit remove
    // calls.
    const QString output = folder.Path() + "/../" + QFileInfo(folder.Path()).fileName() + "-out.json";
    Result json = TalloraxmlInto({"tally", folder.Path(), "--json"}, output, rlim_t(600) << 20);
    QFile outputFile(output);
    ASSERT_TRUE(outputFile.open(QIODevice::ReadOnly));
    const QByteArray printed = outputFile.readAll();
    // Removed before the checks on its content, so a failed assertion there leaves no file behind.
    outputFile.remove();
    EXPECT_EQ(json.status, 1) << json.err.toStdString();
    QJsonParseError parseError;
    const QJsonObject object = QJsonDocument::fromJson(printed, &parseError).object();
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << printed.toStdString();
    EXPECT_EQ(object["error"].toObject()["file"].toString(), folder.Path() + "/" + bigName);
    EXPECT_EQ(object["error"].toObject()["message"].toString(), "Out of memory.");
    EXPECT_TRUE(json.err.contains(bigName + ": Out of memory.")) << json.err.toStdString();

    const QString showOutput = output + ".show";
    Result show = TalloraxmlInto({"show", folder.Path() + "/" + bigName}, showOutput, rlim_t(600) << 20);
    QFile shown(showOutput);
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    // Unlike tally, which still prints a whole JSON object on failure, show must leave its output
    // empty.
    EXPECT_EQ(shown.readAll(), QByteArray());
    shown.remove();
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show.err, folder.Path() + "/" + bigName + ": Out of memory.\n");
}

// The total is the exact sum of the documents' amounts, and a sum beyond the range of an
// amount is a failure that says so.
TEST(TallyCommand, TheTotalIsExactAndASumBeyondTheRangeFails)
{
    // (Each amount is read through a double, as the layout's reader does: amounts of
    // this size are exact in one only when their cents are.)
    TestFolder folder;
    const QString one = Key("001", "000000001"), two = Key("001", "000000002"), three = Key("001", "000000003");
    folder.WriteInvoices(one, Invoice(one, "900000000000000.00"));
    folder.WriteInvoices(two, Invoice(two, "0.03"));
    Result exact = Talloraxml({"tally", folder.Path()});
    EXPECT_EQ(exact.status, 0) << exact.err.toStdString();
    // Near 900 trillion neighbouring doubles are 0.125 apart, so a total summed in a double would
    // lose the 0.03. Seeing ",03" shows that the adding is exact.
    EXPECT_TRUE(exact.out.endsWith("Valor total dos arquivos: R$ 900.000.000.000.000,03\n")) << exact.out.toStdString();

    // One amount of 900 trillion fits the range, but a second brings the sum to 1.8 quadrillion,
    // which does not.
    folder.WriteInvoices(three, Invoice(three, "900000000000000.00"));
    for (const QStringList& arguments : {QStringList{"tally", folder.Path()}, QStringList{"tally", folder.Path(), "--json"}}) {
        Result beyond = Talloraxml(arguments);
        EXPECT_EQ(beyond.status, 1) << beyond.out.toStdString();
        EXPECT_TRUE(beyond.err.contains(": The sum of the amounts is beyond the range of Currency"))
            << beyond.err.toStdString();
        EXPECT_FALSE(beyond.out.contains("Valor total")) << beyond.out.toStdString();
        if (arguments.contains("--json")) {
            EXPECT_TRUE(QJsonDocument::fromJson(beyond.out.toUtf8()).object()["error"].toObject()["message"].toString().startsWith(
                "The sum of the amounts is beyond the range of Currency"))
                << beyond.out.toStdString();
        }
    }
}

TEST(TallyCommand, TheListingStreamsOutBeforeTheComparisonEnds)
{
    // A "server" that accepts connections and never answers keeps the comparison waiting;
    // the listing must already be out by then, in text and in JSON.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0, so the system picks a free one and parallel runs do not collide.
    // getsockname then reads the chosen port back for the database string.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 16), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const QString silentServer = QStringLiteral("127.0.0.1/%1:/vendas.fdb").arg(ntohs(address.sin_port));

    TestFolder folder;
    for (int number = 1; number <= 200; ++number) {
        const QString key = Key("001", QStringLiteral("%1").arg(number, 9, 10, QLatin1Char('0')));
        folder.WriteInvoices(key, Invoice(key, "1"));
    }
    for (const QStringList& format : {QStringList{}, QStringList{"--json"}}) {
        QProcess process;
        process.start(TALLORA_EXECUTABLE, QStringList{"tally", folder.Path(), "--database", silentServer} + format);
        QByteArray out;
        // Reads for at most 100 rounds of 200 ms, about 20 seconds, and stops as soon as all 200
        // lines have arrived. Output comes in pieces of any size, so it is gathered and counted as
        // a whole.
        for (int i = 0; i < 100 && out.count("-nfe.xml ---------- ") < 200; ++i) {
            process.waitForReadyRead(200);
            out += process.readAllStandardOutput();
        }
        EXPECT_EQ(out.count("-nfe.xml ---------- "), 200) << format.join(' ').toStdString() << ": " << out.toStdString();
        // Together with the count above this proves the order: all lines are out while the program
        // is still running.
        EXPECT_FALSE(process.waitForFinished(1000)) << "the comparison should still be waiting";
        // The program would go on waiting for the server, so it is killed, and the wait after it
        // lets the process end before its QProcess is destroyed. The listener stays open until
        // both formats have run.
        process.kill();
        process.waitForFinished(5000);
    }
    ::close(listener);
}
