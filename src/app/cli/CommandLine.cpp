#include "app/cli/CommandLine.h"

#include "app/cli/CheckCommand.h"
#include "app/cli/Arguments.h"
#include "app/cli/Console.h"
#include "app/cli/JsonWriter.h"
#include "app/engine/AmountFormat.h"
#include "app/cli/ShowCommand.h"
#include "app/engine/TallyEngine.h"
#include "app/db/DatabaseComparison.h"
#include "nfe/TalloraNFe.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <new>
#include <optional>
#include <string>

namespace tallora {

namespace {

// The command line answers the run's question itself (Yes when a database is given) and
// keeps the messages for standard error until the results are printed.
class ConsoleDialogs : public UserDialogs {
public:
    explicit ConsoleDialogs(bool compare) : compare_(compare) {}
    // The answer is fixed at construction, so a run never waits for input. Tally passes true
    // exactly when --database was given.
    bool AskYesNo(const QString&, const QString&) override { return compare_; }
    // The text, and the detail on the next line.
    void Inform(const QString& text, const QString&, const QString& detail) override { Keep(text, detail); }
    void ShowError(const QString& text, const QString&, const QString& detail) override { Keep(text, detail); }
    // Called once before each file: on a terminal, the count of files read so far.
    void ProcessEvents() override { progress_.FileRead(); }
    void BeginWait() override {}
    void EndWait() override {}
    void Flush()
    {
        // The order matters on a terminal: the progress line is wiped first, then buffered results
        // go out, and only then the messages, so they appear below the results rather than in the
        // middle of them.
        progress_.End();
        FlushOutput();
        for (const QString& text : pending_)
            WriteLine(stderr, text);
        // Emptied so that a second Flush would not print the same messages again.
        pending_.clear();
    }

private:
    void Keep(const QString& text, const QString& detail)
    {
        // Text and detail are joined and split before Printable is applied, so line breaks
        // separate entries instead of being masked as characters. A text "A" with the detail
        // "B\nC" queues three lines: A, B and C.
        for (const QString& line : (detail.isEmpty() ? text : text + QLatin1Char('\n') + detail).split(QLatin1Char('\n')))
            pending_ << Printable(line);
    }
    bool compare_;
    ReadProgress progress_;
    QStringList pending_;
};

// Keeps the three results as the strings the engine formatted, for PrintRest to read after the
// run. They stay empty if Show is never called.
class ConsoleLabels : public ResultLabels {
public:
    void Show(const QString& count, const QString& duplicates, const QString& total) override
    {
        count_ = count;
        duplicates_ = duplicates;
        total_ = total;
    }
    QString count_, duplicates_, total_;
};

// The left pane of the command line: kept in memory (the duplicate scan and the
// comparison read it) and printed as it grows, so a long listing streams out. With
// --json it opens the one object of the output, which PrintRest completes.
class ListingPane : public MemoryPane {
public:
    explicit ListingPane(bool json) : json_(json)
    {
        if (json_) {
            // A long list (the right pane may hold millions of lines) goes out as it is
            // written, not held as text whole.
            writer_.FlushWhenLarger(std::size_t(1) << 16, [](std::string& text) {
                Write(stdout, text);
                text.clear();
            });
            // This object and its "listing" list stay open after the constructor. End closes the
            // list and PrintRest closes the object, so both must run for the JSON to be well
            // formed.
            writer_.BeginObject();
            writer_.BeginList("listing");
            WriteOut();
        }
    }
    void AppendLine(const QString& line) override
    {
        // The base class keeps the line unmasked for the later readers of the pane; Printable
        // changes only what is shown in text mode.
        MemoryPane::AppendLine(line);
        if (json_) {
            writer_.String({}, line);
            // Handing over after each line keeps the buffer small and lets the listing appear
            // while the folder is still being read.
            WriteOut();
        } else {
            WriteLine(stdout, Printable(line));
        }
    }
    // The listing is complete: out with it before the comparison, which may take long.
    void End()
    {
        // Call once, after the last AppendLine and before PrintRest: a later line would land
        // outside the list in JSON, or below the separator in text.
        if (json_) {
            writer_.EndList();
            WriteOut();
        } else {
            WriteLine(stdout, QStringLiteral("--"));
        }
        // Without this flush the end of the listing could sit in the stdio buffer for as long as
        // the comparison takes.
        FlushOutput();
    }
    JsonWriter& Json() { return writer_; }
    // Writes what the JSON writer holds to standard output.
    void WriteOut()
    {
        // Safe to call at any point between writer calls: the writer appends to text_, which is
        // emptied once written, so no byte is sent twice.
        Write(stdout, text_);
        text_.clear();
    }

private:
    bool json_;
    // Must be declared before writer_, which is constructed with it; members are initialized in
    // declaration order.
    std::string text_;
    JsonWriter writer_{text_};
};

// What stopped the run. The file field holds the folder or the database name when the failure does
// not belong to a single file.
struct TallyError {
    QString file;
    QString message;
};

// Everything after the listing: the right pane, the results (only when the run completed)
// or the error, and the files without an invoice document.
void PrintRest(ListingPane& memo1, const MemoryPane& memo2, const ConsoleLabels& labels, const QStringList& skipped,
               bool json, bool complete, const std::optional<TallyError>& error)
{
    if (json) {
        JsonWriter& w = memo1.Json();
        // Continues the object that ListingPane opened, so memo1.End() must already have closed
        // the "listing" list.
        w.BeginList("right");
        for (const QString& line : memo2.Lines())
            w.String({}, line);
        w.EndList();
        // The JSON branch does not look at complete: these fields are written after a failure too.
        // An empty label converts to 0, so a run that never reached Show reports 0 documents and 0
        // duplicates with an empty total.
        w.Integer("documents", labels.count_.toLongLong());
        w.Integer("duplicates", labels.duplicates_.toLongLong());
        w.String("total", labels.total_);
        w.BeginList("skipped");
        for (const QString& name : skipped)
            w.String({}, name);
        w.EndList();
        if (error) {
            w.BeginObject("error", JsonWriter::Layout::OneLine);
            w.String("file", error->file);
            w.String("message", error->message);
            w.EndObject();
        }
        // Closes the outermost object; WriteOut then sends what is still below the flush
        // threshold, and the newline ends the output.
        w.EndObject();
        memo1.WriteOut();
        Write(stdout, std::string_view("\n"));
    } else {
        for (const QString& line : memo2.Lines())
            WriteLine(stdout, Printable(line));
        WriteLine(stdout, QStringLiteral("--"));
        if (complete) {
            WriteLine(stdout, QStringLiteral("Quantidade de arquivos: ") + labels.count_);
            WriteLine(stdout, QStringLiteral("Quantidade de arquivos duplicados: ") + labels.duplicates_);
            WriteLine(stdout, QStringLiteral("Valor total dos arquivos: ") + labels.total_);
        }
    }
    // Standard output is flushed before the count goes to standard error, so the two keep their
    // order when both reach the same terminal.
    FlushOutput();
    if (!skipped.isEmpty())
        WriteLine(stderr, QStringLiteral("Arquivos sem nota: %1").arg(skipped.size()));
}

int Tally(const QStringList& arguments)
{
    // The program's usage describes the tally in full: it is the tally's help too.
    static const FolderCommand kTally{QStringLiteral("tally"), {QStringLiteral("--json")}, {}, UsageText(),
                                      QStringLiteral("talloraxml --help")};
    FolderArguments parsed;
    if (const auto status = ReadFolderArguments(arguments, kTally, parsed))
        return *status;
    const QString& folder = parsed.folder;
    const bool json = !parsed.format.isEmpty();
    const bool hasDatabase = parsed.database.has_value();
    const QString database = parsed.database.value_or(QString());

    TTalloraNFe nfe;
    TallyEngine engine(nfe);
    ListingPane memo1(json);
    MemoryPane memo2;
    ConsoleLabels labels;
    ConsoleDialogs dialogs(hasDatabase);
    std::optional<TallyError> error;
    try {
        engine.Run(folder, memo1, memo2, labels, dialogs);
    } catch (const TallyFailure& failure) {
        error = TallyError{failure.File(), ErrorBoxText(failure)};
    } catch (const Exception& failure) {  // the folder's listing failed part way
        error = TallyError{folder, ErrorBoxText(failure)};
    } catch (const std::bad_alloc&) {  // not while a file was read: that names the file
        error = TallyError{folder, ErrorBoxText(QString::fromLatin1(kOutOfMemory))};
    }
    memo1.End();
    if (error) {
        PrintRest(memo1, memo2, labels, engine.Skipped(), json, false, error);
        dialogs.ShowError(Printable(error->file) + QStringLiteral(": ") + Printable(error->message), QString(), QString());
        dialogs.Flush();
        return ExitFailure;
    }
    // The comparison runs as if the user had answered Yes when a database is given.
    auto outcome = DatabaseComparison::Outcome::Declined;
    if (hasDatabase) {
        try {
            DatabaseComparison comparison(engine.Locale());
            outcome = comparison.Run(memo1, memo2, database, dialogs, &engine.Keys());
        } catch (const Exception& failure) {
            error = TallyError{database, ErrorBoxText(failure)};
            PrintRest(memo1, memo2, labels, engine.Skipped(), json, true, error);
            dialogs.ShowError(error->message, QString(), QString());
            dialogs.Flush();
            return ExitFailure;
        }
    }
    PrintRest(memo1, memo2, labels, engine.Skipped(), json, true, std::nullopt);
    dialogs.Flush();
    return outcome == DatabaseComparison::Outcome::ConnectionFailed ? ExitFailure : ExitOk;
}

} // namespace

// Keep this text in step with the dispatch in RunCommand and the options in kTally; nothing ties
// them together. It ends with its own newline, so it is printed with Write, not WriteLine.
QString UsageText()
{
    return QStringLiteral(
        "Usage:\n"
        "  talloraxml                          open the window\n"
        "  talloraxml tally FOLDER [--json] [--database FILE]\n"
        "  talloraxml show FILE\n"
        "  talloraxml check FOLDER [--database FILE] [--json | --csv]\n"
        "  talloraxml --help | --version\n"
        "\n"
        "tally    Lists every invoice document (NF-e and NFC-e XML) of the *.xml files of\n"
        "         FOLDER with its file name, number and total, flags numbers already\n"
        "         listed, and prints the count of documents, of duplicates and the sum\n"
        "         of the totals. Output: the listing, a line '--', the duplicate and\n"
        "         difference lines, a line '--', then the three results. Amounts follow\n"
        "         the number format of the user's locale (LC_ALL, LC_NUMERIC, LANG).\n"
        "         Files that held no invoice document are counted on standard error\n"
        "         ('Arquivos sem nota: N'). File names show control characters as '?'.\n"
        "  --json            print one JSON object instead: {\"listing\", \"right\",\n"
        "                    \"documents\", \"duplicates\", \"total\", \"skipped\"} and, on a\n"
        "                    failure, \"error\": {\"file\", \"message\"}\n"
        "  --database FILE   then compare every listed line with the sales database FILE\n"
        "                    (a Firebird database file, or a connection string\n"
        "                    HOST:PATH or HOST/PORT:PATH of a Firebird server; table\n"
        "                    tvendanfce); a line whose\n"
        "                    recorded total differs adds \"Valor diferente NUMBER\" to the\n"
        "                    duplicate lines. User name and password: TALLORA_DB_USER and\n"
        "                    TALLORA_DB_PASSWORD, or the settings file\n"
        "                    ~/.config/talloraxml/database.conf (user = ..., password = ...,\n"
        "                    server = HOST/PORT of the local server, used when it holds FILE;\n"
        "                    readable by its owner only), else SYSDBA and Firebird's stock\n"
        "                    password.\n"
        "\n"
        "show     Reads FILE as the tally does and prints every document's whole model\n"
        "         as a JSON array (see 'talloraxml show --help').\n"
        "\n"
        "check    The month-end reconciliation of FOLDER: numbering gaps, clashing numbers\n"
        "         and copies, documents not authorized, and with --database the sales\n"
        "         without a document and the totals that differ (see\n"
        "         'talloraxml check --help'; exit status 3 when something was found).\n"
        "\n"
        "Exit status: 0 when the run completes, 1 when it fails (the lines listed so far\n"
        "are printed, 'FILE: message' goes to standard error), when the folder does not\n"
        "exist or cannot be read, when the database cannot be opened (the message and\n"
        "Firebird's reason go to standard error) or when the output cannot be written;\n"
        "2 for a usage error, such as a --database that names no file.\n");
}

namespace {

// Chooses the command by the first word, matched exactly and with regard to case, and passes on
// only the words after it. For "tally DIR --json", Tally receives "DIR --json".
int RunCommand(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("no command given"));
    const QString& command = arguments.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        Write(stdout, UsageText());
        return ExitOk;
    }
    if (command == QLatin1String("--version")) {
        // The macro is joined to the literal at compile time, so TALLORA_VERSION must itself be a
        // string literal.
        WriteLine(stdout, QStringLiteral("talloraxml " TALLORA_VERSION));
        return ExitOk;
    }
    if (command == QLatin1String("tally"))
        return Tally(arguments.mid(1));
    if (command == QLatin1String("show"))
        return RunShow(arguments.mid(1));
    if (command == QLatin1String("check"))
        return RunCheck(arguments.mid(1));
    return UsageError(QStringLiteral("unknown command '%1'").arg(command));
}

} // namespace

int RunCommandLine(const QStringList& arguments)
{
    // Output that could not be written, or a result too large for memory, is a failure
    // with a message, whatever the command.
    try {
        // FinishOutput has the last word on the status: a check that returned 3 still exits with 1
        // if its report could not be written.
        return FinishOutput(RunCommand(arguments));
    } catch (const std::bad_alloc&) {
        FlushOutput();
        WriteLine(stderr, QStringLiteral("talloraxml: not enough memory for the result"));
        return ExitFailure;
    }
}

} // namespace tallora
