#include "app/cli/CheckCommand.h"

#include "app/cli/Arguments.h"
#include "app/cli/Console.h"
#include "app/cli/JsonWriter.h"
#include "app/engine/AmountFormat.h"
#include "app/engine/Reconciliation.h"
#include "app/engine/TallyEngine.h"
#include "app/db/DatabaseComparison.h"
#include "app/db/DatabaseLocation.h"
#include "app/db/SalesCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <string>

namespace tallora {

namespace {

const QString kCheckHelp = QStringLiteral("talloraxml check --help");
enum class Format { Text, Json, Csv };

QString Amount(Currency value, const QLocale& locale)
{
    return FormatTotal(value, locale);
}

QString SeriesText(const SeriesKey& s)
{
    return QStringLiteral("%1, série %2, %3").arg(s.issuer.isEmpty() ? QStringLiteral("(sem emitente)") : s.issuer)
        .arg(s.series)
        .arg(ModelName(s.model));
}

void PrintText(const CheckReport& r, const QLocale& locale)
{
    QStringList out;
    auto heading = [&](const QString& title, bool empty) {
        if (!out.isEmpty())
            out << QString();
        out << title;
        if (empty)
            out << QStringLiteral("  nenhuma");
    };

    heading(QStringLiteral("Lacunas na numeração"), r.gaps.empty());
    for (const NumberingGap& g : r.gaps) {
        const QString range = g.first == g.last ? QString::number(g.first)
                                                : QStringLiteral("%1–%2").arg(g.first).arg(g.last);
        out << QStringLiteral("  %1: %2, %3 %4")
                   .arg(SeriesText(g.series), range)
                   .arg(g.Count())
                   .arg(g.Count() == 1 ? QStringLiteral("número") : QStringLiteral("números"));
    }

    heading(QStringLiteral("Números em conflito"), r.clashes.empty());
    for (const Clash& c : r.clashes) {
        const QString what = c.kind == Clash::Number ? QStringLiteral("mesmo número com chaves diferentes")
                                                     : QStringLiteral("mesma chave em dois arquivos (cópia)");
        QStringList files;
        for (const QString& f : c.files)
            files << Printable(f);
        out << QStringLiteral("  %1, número %2: %3: %4").arg(SeriesText(c.series)).arg(c.number).arg(what,
                                                                                                  files.join(", "));
    }

    heading(QStringLiteral("Não autorizadas"), r.unauthorized.empty());
    for (const CheckedDocument* d : r.unauthorized) {
        const QString status = d->status == 0 ? QStringLiteral("sem protocolo de autorização")
                                              : QStringLiteral("cStat %1: %2").arg(d->status).arg(d->reason);
        out << QStringLiteral("  %1: número %2, %3").arg(Printable(d->file)).arg(d->number).arg(Printable(status));
    }
    // Files that could not be read get a heading of their own, shown only when there are
    // any: their documents take part in none of the other findings.
    if (!r.unreadable.empty()) {
        heading(QStringLiteral("Arquivos ilegíveis"), false);
        for (const UnreadableFile& u : r.unreadable)
            out << QStringLiteral("  %1: arquivo ilegível: %2").arg(Printable(u.file), Printable(u.message));
    }

    if (r.databaseCompared) {
        heading(QStringLiteral("Banco de dados"), r.sales.empty());
        for (const SaleFinding& s : r.sales) {
            switch (s.kind) {
            case SaleFinding::SaleWithoutDocument:
                out << QStringLiteral("  série %1, número %2: venda sem documento (%3)")
                           .arg(s.series).arg(s.number).arg(Amount(s.sale, locale));
                break;
            case SaleFinding::DocumentWithoutSale:
                out << QStringLiteral("  série %1, número %2: documento sem venda (%3, %4)")
                           .arg(s.series).arg(s.number).arg(Printable(s.file), Amount(s.document, locale));
                break;
            case SaleFinding::TotalDiffers:
                out << QStringLiteral("  série %1, número %2: valor diferente (%3: %4; venda: %5)")
                           .arg(s.series).arg(s.number)
                           .arg(Printable(s.file), Amount(s.document, locale), Amount(s.sale, locale));
                break;
            }
        }
    } else {
        heading(QStringLiteral("Banco de dados"), false);
        out << QStringLiteral("  não comparado (use --database)");
    }

    const auto documents = [](int n) {
        return n == 1 ? QStringLiteral("1 documento") : QStringLiteral("%1 documentos").arg(n);
    };
    const auto authorized = [](int n) {
        return n == 1 ? QStringLiteral("1 autorizado") : QStringLiteral("%1 autorizados").arg(n);
    };
    heading(QStringLiteral("Resumo"), r.documents.empty());
    if (!r.documents.empty()) {
        out << QStringLiteral("  por dia de emissão:");
        for (const auto& [day, line] : r.perDay)
            out << QStringLiteral("    %1: %2, %3, %4")
                       .arg(day.isEmpty() ? QStringLiteral("sem data") : day, documents(line.documents),
                            authorized(line.authorized), Amount(line.authorizedTotal, locale));
        out << QStringLiteral("  por modelo e série:");
        for (const auto& [key, line] : r.perModelSeries)
            out << QStringLiteral("    %1 série %2: %3, %4, %5")
                       .arg(ModelName(key.first), QString::number(key.second), documents(line.documents),
                            authorized(line.authorized), Amount(line.authorizedTotal, locale));
    }
    for (const QString& line : out)
        WriteLine(stdout, Printable(line));  // file names in it may hold control characters
}

void Series(JsonWriter& w, const SeriesKey& s)
{
    w.String("issuer", s.issuer);
    w.Integer("model", s.model);
    w.Integer("series", s.series);
}

void Summary(JsonWriter& w, const SummaryLine& line)
{
    w.Integer("documents", line.documents);
    w.Integer("authorized", line.authorized);
    w.Amount("total", line.authorizedTotal);
}

void PrintJson(const CheckReport& r)
{
    std::string text;
    JsonWriter w(text);
    w.BeginObject();
    w.BeginList("gaps");
    for (const NumberingGap& g : r.gaps) {
        w.BeginObject();
        Series(w, g.series);
        w.Integer("first", g.first);
        w.Integer("last", g.last);
        w.Integer("count", g.Count());
        w.EndObject();
    }
    w.EndList();
    w.BeginList("clashes");
    for (const Clash& c : r.clashes) {
        w.BeginObject();
        w.String("kind", c.kind == Clash::Number ? "number" : "copy");
        Series(w, c.series);
        w.Integer("number", c.number);
        w.BeginList("files");
        for (const QString& f : c.files)
            w.String({}, f);
        w.EndList();
        w.EndObject();
    }
    w.EndList();
    w.BeginList("unauthorized");
    for (const CheckedDocument* d : r.unauthorized) {
        w.BeginObject();
        w.String("file", d->file);
        w.Integer("number", d->number);
        w.Integer("cStat", d->status);
        w.String("xMotivo", d->reason);
        w.EndObject();
    }
    w.EndList();
    w.BeginList("unreadable");
    for (const UnreadableFile& u : r.unreadable) {
        w.BeginObject();
        w.String("file", u.file);
        w.String("message", u.message);
        w.EndObject();
    }
    w.EndList();
    if (r.databaseCompared) {
        w.BeginList("database");
        for (const SaleFinding& s : r.sales) {
            static const char* kinds[] = {"sale without document", "document without sale", "total differs"};
            w.BeginObject();
            w.String("kind", kinds[s.kind]);
            w.Integer("series", s.series);
            w.Integer("number", s.number);
            w.String("file", s.file);
            if (s.kind != SaleFinding::SaleWithoutDocument)
                w.Amount("documentTotal", s.document);
            if (s.kind != SaleFinding::DocumentWithoutSale)
                w.Amount("saleTotal", s.sale);
            w.EndObject();
        }
        w.EndList();
    } else {
        w.Null("database");
    }
    w.BeginObject("summary");
    w.BeginList("perDay");
    for (const auto& [day, line] : r.perDay) {
        w.BeginObject();
        if (day.isEmpty())
            w.Null("day");
        else
            w.String("day", day);
        Summary(w, line);
        w.EndObject();
    }
    w.EndList();
    w.BeginList("perModelSeries");
    for (const auto& [key, line] : r.perModelSeries) {
        w.BeginObject();
        w.Integer("model", key.first);
        w.Integer("series", key.second);
        Summary(w, line);
        w.EndObject();
    }
    w.EndList();
    w.EndObject();
    w.EndObject();
    Write(stdout, text + '\n');
}

// One CSV field: quoted when it holds a separator, a quote or a line break.
QString Csv(QString field)
{
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n')) ||
        field.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + field.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return field;
}

void Row(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& f : fields)
        quoted << Csv(f);
    WriteLine(stdout, quoted.join(QLatin1Char(',')));
}

void PrintCsv(const CheckReport& r)
{
    Row({"kind", "issuer", "model", "series", "number", "file", "detail"});
    for (const NumberingGap& g : r.gaps)
        Row({"gap", g.series.issuer, QString::number(g.series.model), QString::number(g.series.series),
             QStringLiteral("%1-%2").arg(g.first).arg(g.last), QString(), QStringLiteral("%1 números").arg(g.Count())});
    for (const Clash& c : r.clashes)
        Row({c.kind == Clash::Number ? "number clash" : "copy", c.series.issuer, QString::number(c.series.model),
             QString::number(c.series.series), QString::number(c.number), c.files.join(QLatin1Char(';')), c.key});
    for (const CheckedDocument* d : r.unauthorized)
        Row({"unauthorized", d->issuer, QString::number(d->model), QString::number(d->series),
             QString::number(d->number), d->file,
             d->status == 0 ? QStringLiteral("sem protocolo") : QStringLiteral("%1 %2").arg(d->status).arg(d->reason)});
    for (const UnreadableFile& u : r.unreadable)
        Row({"arquivo ilegível", QString(), QString(), QString(), QString(), u.file, u.message});
    for (const SaleFinding& s : r.sales) {
        static const char* kinds[] = {"sale without document", "document without sale", "total differs"};
        QString detail;
        if (s.kind != SaleFinding::SaleWithoutDocument)
            detail += QStringLiteral("documento %1").arg(QString::fromStdString(s.document.ParaTextoDecimal()));
        if (s.kind != SaleFinding::DocumentWithoutSale)
            detail += QStringLiteral("%1venda %2").arg(detail.isEmpty() ? "" : "; ")
                          .arg(QString::fromStdString(s.sale.ParaTextoDecimal()));
        Row({kinds[s.kind], QString(), QString(), QString::number(s.series), QString::number(s.number), s.file,
             detail});
    }
}

} // namespace

QString CheckUsageText()
{
    return QStringLiteral(
        "Usage: talloraxml check FOLDER [--database FILE] [--json | --csv]\n"
        "\n"
        "Reads every invoice document of the *.xml files of FOLDER (as the tally does) and\n"
        "reports, from the documents' own fields:\n"
        "  Lacunas na numeração   numbers missing between the lowest and the highest\n"
        "                         number of each issuer, model and series;\n"
        "  Números em conflito    one number under two access keys, and one access key\n"
        "                         in two files (a copy);\n"
        "  Não autorizadas        documents without an authorization protocol or whose\n"
        "                         status (cStat) is not 100 or 150, and files that could\n"
        "                         not be read;\n"
        "  Banco de dados         with --database: sales of tvendanfce within a listed\n"
        "                         series' numbers without a document, documents without\n"
        "                         a sale, and totals that differ;\n"
        "  Resumo                 documents, authorized documents and their total per day\n"
        "                         of issue and per model and series.\n"
        "\n"
        "  --database FILE  the sales database: a file, or a Firebird connection string\n"
        "                   (HOST:PATH, HOST/PORT:PATH), opened as the tally opens it\n"
        "  --json           one object: gaps, clashes, unauthorized, unreadable,\n"
        "                   database, summary\n"
        "  --csv            one row per finding: kind, issuer, model, series, number or\n"
        "                   range, file, detail\n"
        "\n"
        "Exit status: 0 when nothing was found, 3 when findings were reported, 1 on a\n"
        "failure, 2 for a usage error.\n");
}

int RunCheck(const QStringList& arguments)
{
    const FolderCommand check{QStringLiteral("check"), {QStringLiteral("--json"), QStringLiteral("--csv")},
                              CheckUsageText(), kCheckHelp};
    FolderArguments parsed;
    if (const auto status = ReadFolderArguments(arguments, check, parsed))
        return *status;
    const QString& folder = parsed.folder;
    const Format format = parsed.format == QLatin1String("--json")  ? Format::Json
                          : parsed.format == QLatin1String("--csv") ? Format::Csv
                                                                    : Format::Text;

    CheckReport report;
    ReadProgress progress;
    try {
        ReadFolderForCheck(folder, report, [&progress] { progress.FileRead(); });
    } catch (const std::bad_alloc&) {
        WriteLine(stderr, QStringLiteral("talloraxml: not enough memory to check %1").arg(Printable(folder)));
        return ExitFailure;
    } catch (const std::exception& failure) {  // the folder's listing failed part way
        WriteLine(stderr, Printable(folder) + QStringLiteral(": ") + ErrorBoxText(failure));
        return ExitFailure;
    }
    progress.End();
    try {
        Reconcile(report);
    } catch (const Exception& failure) {  // a sum beyond the range of an amount
        WriteLine(stderr, Printable(folder) + QStringLiteral(": ") + ErrorBoxText(failure));
        return ExitFailure;
    }
    if (parsed.database) {
        try {
            DatabaseComparison sales;
            if (!sales.Connect(*parsed.database)) {
                WriteLine(stderr, DatabaseComparison::kConnectionFailed);
                WriteLine(stderr, sales.FailureDetail());
                return ExitFailure;
            }
            CompareWithSales(report, sales.Connection());
        } catch (const std::exception& failure) {
            WriteLine(stderr, ErrorBoxText(failure));
            return ExitFailure;
        }
    }

    const QLocale locale = QLocale::system();
    switch (format) {
    case Format::Text:
        PrintText(report, locale);
        break;
    case Format::Json:
        PrintJson(report);
        break;
    case Format::Csv:
        PrintCsv(report);
        break;
    }
    return report.HasFindings() ? ExitFindings : ExitOk;  // RunCommandLine checks the output
}

} // namespace tallora
