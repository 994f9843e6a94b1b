// Times the comparison with the sales database against isql-fb running the same look-ups.
//
// 1. Creates, with isql-fb, a Firebird database of N sales (default 100,000) in table
//    tvendanfce with an index on numeronfcce.
// 2. Writes M listing lines (default 10,000) as the tally writes them: most match their
//    sale, every tenth shows a total one cent off, and about one in eleven names a number
//    that has no sale.
// 3. Writes an isql-fb script with the same M look-ups, one select per line
//    ("select valortotalnfce from tvendanfce where numeronfcce = '000001234' and
//    serie = '1';"), which is the statement the comparison runs, with the pieces written
//    as literals instead of bound.
// 4. Runs each side once untimed, then R times (default 5), taking turns, and prints the
//    median wall-clock times and the ratio comparison / isql-fb (target: at most 2).
//    The comparison's time covers connecting, every look-up and disconnecting, as the
//    isql-fb process's time covers its attach, the statements and its detach.
//
// Beside them, the month-end check's sales part (CompareWithSales) on M documents of a
// month in the middle of the sales' history: one query per series instead of one per
// document (target: at most the comparison's time).
//
// Both sides are checked: the comparison must report exactly the lines that were made to
// differ, and isql-fb must print one total per line whose sale exists.
//
// Usage: comparison_bench [--lines M] [--sales N] [--runs R] [--work DIR] [--strict]
#include "app/engine/AmountFormat.h"
#include "app/engine/TextPane.h"
#include "app/engine/UserDialogs.h"
#include "app/db/DatabaseComparison.h"
#include "app/db/SalesCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <vector>

using tallora::DatabaseComparison;

namespace {

class AlwaysYes : public tallora::UserDialogs {
public:
    bool AskYesNo(const QString&, const QString&) override { return true; }
    void Inform(const QString& text, const QString&, const QString& detail) override
    {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(text), qPrintable(detail));
    }
    void ShowError(const QString& text, const QString&, const QString& detail) override
    {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(text), qPrintable(detail));
    }
    void ProcessEvents() override {}
    void BeginWait() override {}
    void EndWait() override {}
};

// The recorded total of sale number n, in cents; the same formula is in the SQL below.
qint64 Cents(qint64 n)
{
    return (n * 7919) % 500000 + 100;
}

int SeriesOf(qint64 n)
{
    return n % 3 == 0 ? 2 : 1;
}

[[noreturn]] void Die(const QString& message)
{
    std::fprintf(stderr, "comparison_bench: %s\n", qPrintable(message));
    std::exit(2);
}

void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Die(QStringLiteral("cannot write %1").arg(path));
    file.write(text.toUtf8());
}

// Runs isql-fb on a script, its output going to `output`; returns the wall-clock seconds.
double RunIsql(const QString& script, const QString& output)
{
    QProcess isql;
    isql.setStandardOutputFile(output);
    isql.setStandardErrorFile(output + QStringLiteral(".err"));
    QElapsedTimer timer;
    timer.start();
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), script});
    if (!isql.waitForFinished(-1) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        Die(QStringLiteral("isql-fb failed on %1 (see %2.err)").arg(script, output));
    return double(timer.nsecsElapsed()) / 1e9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString Seconds(const std::vector<double>& values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'f', 3);
    return parts.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int lines = 10000;
    int sales = 100000;
    int runs = 5;
    bool strict = false;
    QString work;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto next = [&]() -> QString {
            if (i + 1 >= args.size())
                Die(QStringLiteral("%1 needs a value").arg(a));
            return args[++i];
        };
        if (a == QLatin1String("--lines"))
            lines = next().toInt();
        else if (a == QLatin1String("--sales"))
            sales = next().toInt();
        else if (a == QLatin1String("--runs"))
            runs = next().toInt();
        else if (a == QLatin1String("--work"))
            work = next();
        else if (a == QLatin1String("--strict"))
            strict = true;
        else
            Die(QStringLiteral("unknown argument %1").arg(a));
    }
    if (lines <= 0 || sales <= 0 || runs <= 0)
        Die(QStringLiteral("--lines, --sales and --runs take positive numbers"));

    QTemporaryDir temporary;
    if (work.isEmpty()) {
        if (!temporary.isValid())
            Die(QStringLiteral("no temporary folder"));
        work = temporary.path();
    } else if (!QDir().mkpath(work)) {
        Die(QStringLiteral("cannot create %1").arg(work));
    }
    work = QDir(work).absolutePath();

    // The comparison's credentials: the defaults, whatever this machine's settings say.
    const QString settings = work + QStringLiteral("/database.conf");
    WriteText(settings, QString());
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("TALLORA_DB_SETTINGS", QFile::encodeName(settings));
    qunsetenv("TALLORA_DB_USER");
    qunsetenv("TALLORA_DB_PASSWORD");
    // isql-fb, started from here, then shares the comparison's lock folder.
    DatabaseComparison::PrepareEmbeddedEngine();

    // 1. The sales database.
    const QString database = work + QStringLiteral("/vendas.fdb");
    QFile::remove(database);
    WriteText(work + QStringLiteral("/create.sql"), QStringLiteral(
        "create database '%1' user 'SYSDBA' password 'masterkey';\n"
        "create table tvendanfce (idvenda integer not null primary key, numeronfcce integer, serie integer,\n"
        "  datavenda timestamp, cpfcliente varchar(14), valortotalnfce numeric(15,2));\n"
        "set term ^;\n"
        "execute block as declare n integer = 1; begin\n"
        "  while (n <= %2) do begin\n"
        "    insert into tvendanfce values (:n, :n, iif(mod(:n, 3) = 0, 2, 1),\n"
        "      dateadd(:n minute to timestamp '2023-01-01 08:00'), null,\n"
        "      (mod(:n * 7919, 500000) + 100) * 0.01);\n"
        "    n = n + 1;\n"
        "  end\n"
        "end^\n"
        "set term ;^\n"
        "commit;\n"
        "create index ix_tvendanfce_numero on tvendanfce (numeronfcce);\n"
        "commit;\n").arg(database).arg(sales));
    QElapsedTimer setup;
    setup.start();
    RunIsql(work + QStringLiteral("/create.sql"), work + QStringLiteral("/create.out"));
    const double setupSeconds = double(setup.nsecsElapsed()) / 1e9;

    // 2. The listing and 3. the isql-fb script.
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    tallora::MemoryPane memo1;
    QString script = QStringLiteral("connect '%1' user 'SYSDBA' password 'masterkey';\n").arg(database);
    quint32 state = 12345;
    int expectedDifferent = 0;
    int expectedFound = 0;
    const int highest = sales + sales / 10;
    for (int k = 0; k < lines; ++k) {
        state = state * 1103515245u + 12345u;
        const qint64 n = 1 + qint64((state >> 8) % quint32(highest));
        const bool exists = n <= sales;
        const int series = exists ? SeriesOf(n) : 1;
        qint64 cents = exists ? Cents(n) : 100;
        const bool off = k % 10 == 9;
        if (off)
            cents += 1;
        if (!exists || off)
            ++expectedDifferent;
        if (exists)
            ++expectedFound;

        const QString number = QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
        // Access key: state, month, issuer, model 65 (22 characters), series (positions
        // 23-25), number (26-34), emission type, code and check digit (10 characters).
        const QString accessKey = QStringLiteral("3523032345678900019565") + QStringLiteral("00") +
                                  QString::number(series) + number + QStringLiteral("100001234") +
                                  QString::number(k % 10);
        const QString name = accessKey + QStringLiteral("-nfe.xml");
        memo1.AppendLine(name + QStringLiteral(" ---------- ") + name.mid(25, 9) + QStringLiteral("------") +
                         tallora::FormatAmount(double(cents) / 100.0, brazil));
        script += QStringLiteral("select valortotalnfce from tvendanfce where numeronfcce = '%1' and serie = '%2';\n")
                      .arg(number)
                      .arg(series);
    }
    // The month-end check's documents: a month of M invoices in the middle of the sales'
    // history, in their series, every eleventh sale without its document and every
    // tenth document a cent off its sale.
    tallora::CheckReport checked;
    int expectedTotalsDiffer = 0, expectedSalesAlone = 0;
    std::vector<qint64> skipped;
    std::map<int, std::pair<qint64, qint64>> seriesRange;
    for (qint64 n = sales / 2; int(checked.documents.size()) < lines && n <= sales; ++n) {
        if (n % 11 == 0) {
            skipped.push_back(n);
            continue;
        }
        auto range = seriesRange.try_emplace(SeriesOf(n), n, n).first;
        range->second.second = n;
        tallora::CheckedDocument document;
        document.file = QStringLiteral("%1.xml").arg(n);
        document.model = 65;
        document.series = SeriesOf(n);
        document.number = int(n);
        document.key = QString::number(n);
        const bool off = checked.documents.size() % 10 == 9;
        expectedTotalsDiffer += off;
        document.total = tallora::Currency::DeContagem((Cents(n) + (off ? 1 : 0)) * 100);
        checked.documents.push_back(document);
    }
    // A sale without its document is reported when it lies within its series' documents;
    // the sales after a series' last document, up to the series' highest sale, are
    // reported apart.
    for (qint64 n : skipped) {
        const auto range = seriesRange.find(SeriesOf(n));
        if (range != seriesRange.end() && n >= range->second.first && n <= range->second.second)
            ++expectedSalesAlone;
    }
    int expectedAfterLast = 0;
    for (qint64 n = 1; n <= sales; ++n) {
        const auto range = seriesRange.find(SeriesOf(n));
        expectedAfterLast += range != seriesRange.end() && n > range->second.second;
    }

    const QString isqlScript = work + QStringLiteral("/lookups.sql");
    const QString isqlOutput = work + QStringLiteral("/lookups.out");
    WriteText(isqlScript, script);

    // 4. Timing, the two sides taking turns.
    std::vector<double> isqlTimes, comparisonTimes, checkTimes;
    int reported = -1;
    tallora::CheckReport lastCheck;
    for (int run = 0; run <= runs; ++run) {
        const double isqlSeconds = RunIsql(isqlScript, isqlOutput);

        AlwaysYes dialogs;
        tallora::MemoryPane memo2;
        QElapsedTimer timer;
        timer.start();
        try {
            DatabaseComparison comparison(brazil);
            if (comparison.Run(memo1, memo2, database, dialogs) != DatabaseComparison::Outcome::Compared)
                Die(QStringLiteral("the comparison did not compare"));
        } catch (const std::exception& failure) {
            Die(QString::fromUtf8(failure.what()));
        }
        const double comparisonSeconds = double(timer.nsecsElapsed()) / 1e9;
        reported = memo2.LineCount();

        // The month-end check's part: connect, one query per series, disconnect.
        lastCheck = checked;
        timer.restart();
        try {
            DatabaseComparison connection(brazil);
            if (!connection.Connect(database))
                Die(QStringLiteral("the check could not connect: %1").arg(connection.FailureDetail()));
            tallora::CompareWithSales(lastCheck, connection.Connection());
        } catch (const std::exception& failure) {
            Die(QString::fromUtf8(failure.what()));
        }
        const double checkSeconds = double(timer.nsecsElapsed()) / 1e9;

        if (run > 0) {  // the first round warms the caches
            isqlTimes.push_back(isqlSeconds);
            comparisonTimes.push_back(comparisonSeconds);
            checkTimes.push_back(checkSeconds);
        }
    }

    // Both sides did the work.
    QFile out(isqlOutput);
    if (!out.open(QIODevice::ReadOnly))
        Die(QStringLiteral("cannot read %1").arg(isqlOutput));
    const QRegularExpression total(QStringLiteral("^\\s*-?\\d+\\.\\d\\d\\s*$"));
    int found = 0;
    for (const QByteArray& line : out.readAll().split('\n'))
        if (total.match(QString::fromLatin1(line)).hasMatch())
            ++found;
    if (found != expectedFound)
        Die(QStringLiteral("isql-fb printed %1 totals, expected %2").arg(found).arg(expectedFound));
    if (reported != expectedDifferent)
        Die(QStringLiteral("the comparison reported %1 lines, expected %2").arg(reported).arg(expectedDifferent));

    int totalsDiffer = 0, salesAlone = 0, afterLast = 0;
    for (const tallora::SaleFinding& finding : lastCheck.sales) {
        totalsDiffer += finding.kind == tallora::SaleFinding::TotalDiffers;
        salesAlone += finding.kind == tallora::SaleFinding::SaleWithoutDocument;
        afterLast += finding.kind == tallora::SaleFinding::SaleAfterLast;
    }
    if (totalsDiffer != expectedTotalsDiffer || salesAlone != expectedSalesAlone || afterLast != expectedAfterLast ||
        int(lastCheck.sales.size()) != totalsDiffer + salesAlone + afterLast)
        Die(QStringLiteral("the check found %1 totals that differ, %2 sales without a document and %3 sales after the "
                           "last document, expected %4, %5 and %6")
                .arg(totalsDiffer).arg(salesAlone).arg(afterLast)
                .arg(expectedTotalsDiffer).arg(expectedSalesAlone).arg(expectedAfterLast));

    const double isqlMedian = Median(isqlTimes);
    const double comparisonMedian = Median(comparisonTimes);
    const double ratio = comparisonMedian / isqlMedian;
    QTextStream o(stdout);
    o << "sales database: " << sales << " rows, index on numeronfcce (created in "
      << QString::number(setupSeconds, 'f', 2) << " s)\n";
    o << "listing: " << lines << " lines, " << expectedDifferent << " of them differ ("
      << (lines - expectedFound) << " without a sale)\n";
    o << "runs: " << runs << " of each, after one untimed round\n";
    o << "isql-fb, " << lines << " selects from one script:  median " << QString::number(isqlMedian, 'f', 3)
      << " s   [" << Seconds(isqlTimes) << "]\n";
    o << "comparison (DatabaseComparison::Run):   median " << QString::number(comparisonMedian, 'f', 3) << " s   ["
      << Seconds(comparisonTimes) << "]\n";
    o << "ratio comparison / isql-fb: " << QString::number(ratio, 'f', 2) << "   (target: at most 2)\n";
    const double checkMedian = Median(checkTimes);
    o << "check's sales part (CompareWithSales), " << lines << " documents:  median "
      << QString::number(checkMedian, 'f', 3) << " s   [" << Seconds(checkTimes) << "]\n";
    o << "ratio check / comparison: " << QString::number(checkMedian / comparisonMedian, 'f', 2)
      << "   (target: at most 1)\n";
    o.flush();
    return strict && ratio > 2.0 ? 1 : 0;
}
