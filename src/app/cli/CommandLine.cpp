#include "app/cli/CommandLine.h"

#include "app/cli/Console.h"
#include "app/engine/AmountFormat.h"
#include "app/cli/ShowCommand.h"
#include "app/engine/TallyEngine.h"
#include "app/db/DatabaseComparison.h"
#include "nfe/TalloraNFe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <unistd.h>
#include <string>

namespace tallora {

namespace {

// The command line answers the run's question itself (Yes when a database is given) and
// keeps the messages for standard error until the results are printed.
class ConsoleDialogs : public UserDialogs {
public:
    explicit ConsoleDialogs(bool compare) : compare_(compare), progress_(::isatty(STDERR_FILENO) == 1) {}
    bool AskYesNo(const QString&, const QString&) override { return compare_; }
    void Inform(const QString& text, const QString&) override { pending_ << text; }
    void ShowError(const QString& text, const QString&) override { pending_ << text; }
    // Called once before each file: on a terminal, the count of files read so far.
    void ProcessEvents() override
    {
        if (progress_ && ++files_ % 250 == 0)
            std::fprintf(stderr, "\r%d files read...", files_);
    }
    void BeginWait() override {}
    void EndWait() override {}
    void Flush()
    {
        if (progress_ && files_ >= 250)
            std::fputs("\r\033[K", stderr);
        std::fflush(stdout);
        for (const QString& text : pending_)
            WriteLine(stderr, text);
        pending_.clear();
    }

private:
    bool compare_;
    bool progress_;
    int files_ = 0;
    QStringList pending_;
};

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

nlohmann::json ToJson(const MemoryPane& pane)
{
    nlohmann::json array = nlohmann::json::array();
    for (int i = 0; i < pane.LineCount(); ++i)
        array.push_back(pane.Line(i).toStdString());
    return array;
}

void PrintTally(const MemoryPane& memo1, const MemoryPane& memo2, const ConsoleLabels& labels, bool json,
                bool complete)
{
    if (json) {
        nlohmann::ordered_json result = {
            {"listing", ToJson(memo1)},
            {"right", ToJson(memo2)},
            {"documents", labels.count_.toLongLong()},
            {"duplicates", labels.duplicates_.toLongLong()},
            {"total", labels.total_.toStdString()},
        };
        WriteLine(stdout, QString::fromStdString(result.dump(2)));
        return;
    }
    for (int i = 0; i < memo1.LineCount(); ++i)
        WriteLine(stdout, memo1.Line(i));
    WriteLine(stdout, QStringLiteral("--"));
    for (int i = 0; i < memo2.LineCount(); ++i)
        WriteLine(stdout, memo2.Line(i));
    WriteLine(stdout, QStringLiteral("--"));
    if (!complete)
        return;
    WriteLine(stdout, QStringLiteral("Quantidade de arquivos: ") + labels.count_);
    WriteLine(stdout, QStringLiteral("Quantidade de arquivos duplicados: ") + labels.duplicates_);
    WriteLine(stdout, QStringLiteral("Valor total dos arquivos: ") + labels.total_);
}

int Tally(const QStringList& arguments)
{
    QString folder;
    QString database;
    bool json = false;
    bool hasDatabase = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--json")) {
            json = true;
        } else if (argument == QLatin1String("--database")) {
            if (i + 1 >= arguments.size())
                return UsageError(QStringLiteral("--database needs a database file"));
            database = arguments[++i];
            hasDatabase = true;
        } else if (argument.startsWith(QLatin1String("--database="))) {
            database = argument.mid(11);
            hasDatabase = true;
        } else if (argument.startsWith(QLatin1String("--")) && argument.size() > 2) {
            return UsageError(QStringLiteral("unknown option '%1' for tally").arg(argument));
        } else if (folder.isNull()) {
            folder = argument;
        } else {
            return UsageError(QStringLiteral("tally takes one folder, got also '%1'").arg(argument));
        }
    }
    if (folder.isNull())
        return UsageError(QStringLiteral("tally needs a folder: talloraxml tally FOLDER"));

    TTalloraNFe nfe;
    TallyEngine engine(nfe);
    MemoryPane memo1, memo2;
    ConsoleLabels labels;
    ConsoleDialogs dialogs(hasDatabase);
    try {
        engine.Run(folder, memo1, memo2, labels, dialogs);
    } catch (const std::exception& failure) {
        PrintTally(memo1, memo2, labels, json, false);
        dialogs.ShowError(ErrorBoxText(failure), QString());
        dialogs.Flush();
        return ExitFailure;
    }
    // The comparison runs as if the user had answered Yes when a database is given.
    auto outcome = DatabaseComparison::Outcome::Declined;
    if (hasDatabase) {
        try {
            DatabaseComparison comparison(engine.Locale());
            outcome = comparison.Run(memo1, memo2, database, dialogs);
        } catch (const std::exception& failure) {
            PrintTally(memo1, memo2, labels, json, true);
            dialogs.ShowError(ErrorBoxText(failure), QString());
            dialogs.Flush();
            return ExitFailure;
        }
    }
    PrintTally(memo1, memo2, labels, json, true);
    dialogs.Flush();
    return outcome == DatabaseComparison::Outcome::ConnectionFailed ? ExitFailure : ExitOk;
}

} // namespace

QString UsageText()
{
    return QStringLiteral(
        "Usage:\n"
        "  talloraxml                          open the window\n"
        "  talloraxml tally FOLDER [--json] [--database FILE]\n"
        "  talloraxml show FILE\n"
        "  talloraxml --help | --version\n"
        "\n"
        "tally    Lists every invoice document (NF-e and NFC-e XML) of the *.xml files of\n"
        "         FOLDER with its file name, number and total, flags numbers already\n"
        "         listed, and prints the count of documents, of duplicates and the sum\n"
        "         of the totals. Output: the listing, a line '--', the duplicate and\n"
        "         difference lines, a line '--', then the three results. Amounts follow\n"
        "         the number format of the user's locale (LC_ALL, LC_NUMERIC, LANG).\n"
        "  --json            print one JSON object instead:\n"
        "                    {\"listing\", \"right\", \"documents\", \"duplicates\", \"total\"}\n"
        "  --database FILE   then compare every listed line with the sales database FILE\n"
        "                    (a Firebird database file; table tvendanfce); a line whose\n"
        "                    recorded total differs adds \"Valor diferente NUMBER\" to the\n"
        "                    duplicate lines. User name and password: TALLORA_DB_USER and\n"
        "                    TALLORA_DB_PASSWORD, or the settings file\n"
        "                    ~/.config/talloraxml/database.conf (user = ..., password = ...;\n"
        "                    readable by its owner only), else SYSDBA and Firebird's stock\n"
        "                    password.\n"
        "\n"
        "show     Reads FILE as the tally does and prints every document's whole model\n"
        "         as a JSON array (see 'talloraxml show --help').\n"
        "\n"
        "Exit status: 0 when the run completes, 1 when it fails or the database cannot be\n"
        "opened (the lines listed so far are printed, the message goes to standard\n"
        "error), 2 for a usage error.\n");
}

int RunCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("no command given"));
    const QString& command = arguments.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        Write(stdout, UsageText());
        return ExitOk;
    }
    if (command == QLatin1String("--version")) {
        WriteLine(stdout, QStringLiteral("talloraxml " TALLORA_VERSION));
        return ExitOk;
    }
    if (command == QLatin1String("tally"))
        return Tally(arguments.mid(1));
    if (command == QLatin1String("show"))
        return RunShow(arguments.mid(1));
    return UsageError(QStringLiteral("unknown command '%1'").arg(command));
}

} // namespace tallora
