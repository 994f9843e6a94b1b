/*
 * Runs a check of a folder, and of a sales database if one is named, on a background thread and
 * shows the resulting tables in sortable tabs. Start() clears the last results and launches the
 * worker, which shares a Progress object with the window and touches no widget. A timer calls
 * Poll(), which moves the bar and, once the worker has set its done flag, calls End() to join the
 * thread, take the report and fill the tabs. ShowTables() and ExportWorkbook() both read tables_,
 * so the tabs and the workbook come from the same data. Each thread has to be joined, by End() or
 * StopAndWait(), before another check can start.
 */
#include "app/gui/CheckWindow.h"

#include "app/db/DatabaseComparison.h"
#include "app/db/SalesCheck.h"
#include "app/engine/AmountFormat.h"
#include "app/engine/CheckTables.h"
#include "app/engine/FolderSearch.h"
#include "app/engine/Reconciliation.h"
#include "app/engine/ReportTables.h"
#include "app/engine/TallyEngine.h"
#include "app/engine/UserDialogs.h"
#include "app/gui/MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <mutex>
#include <thread>

namespace tallora {

const QString CheckWindow::kTitle = QStringLiteral("Conferência do mês");
const QString CheckWindow::kCancelled = QStringLiteral("A conferência foi cancelada.");

// What the worker and the window share: the window reads the counts while the check
// runs, and the rest once the worker has ended.
struct CheckWindow::Progress {
    std::atomic<bool> cancel{false};
    std::atomic<int> files{0};
    std::atomic<int> fileCount{0};
    // Set by the worker as its last step, after the results are stored; End() runs only once
    // Poll() has read it as true.
    std::atomic<bool> done{false};
    // Guards report, cancelled, error and connectionDetail; the counts and flags above are
    // atomics, because they are read while the worker runs.
    std::mutex mutex;
    std::unique_ptr<CheckReport> report;
    bool cancelled = false;
    QString error;             // the check failed: its message
    QString connectionDetail;  // the database could not be opened: why
    std::thread thread;        // the check's; joined by the window
};

namespace {

// Thrown from the reading callback to unwind the check. It does not derive from std::exception, so
// the worker catches it in a handler of its own and reports no error.
struct CheckCancelled {};

// A table cell that sorts by its value (numbers as numbers, amounts by their count,
// dates in order) while it shows the value as the user reads it.
class SortableItem : public QTableWidgetItem {
public:
    SortableItem(const QString& text, QVariant key) : QTableWidgetItem(text) { setData(Qt::UserRole, std::move(key)); }
    bool operator<(const QTableWidgetItem& other) const override
    {
        // Whole-number keys compare as numbers, so 9 comes before 10, which as text would be the
        // other way round. Two empty cells are equal: neither is less than the other, as a sort
        // requires.
        const QVariant a = data(Qt::UserRole), b = other.data(Qt::UserRole);
        if (a.metaType().id() == QMetaType::LongLong && b.metaType().id() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong();
        if (!a.isValid() || !b.isValid())  // empty cells first
            return !a.isValid() && b.isValid();
        return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
    }
};

QString Two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Makes the item for one cell, with the shown text and the sort key built separately; the caller
// passes it on to a table, which then owns it.
QTableWidgetItem* ItemOf(const TableCell& cell, const QLocale& locale)
{
    switch (cell.kind) {
    case TableCell::Empty:
        return new SortableItem(QString(), QVariant());
    case TableCell::Text:
        return new SortableItem(cell.text, cell.text);
    case TableCell::Integer:
        return new SortableItem(QString::number(cell.integer), QVariant(qlonglong(cell.integer)));
    case TableCell::Amount:
        return new SortableItem(FormatTotal(cell.amount, locale), QVariant(qlonglong(cell.amount.Contagem())));
    case TableCell::Date:
        // The key puts the year first: 5 March 2024 is shown as 05/03/2024 but sorts as 20240305.
        // Sorting the shown text would order by day.
        return new SortableItem(QStringLiteral("%1/%2/%3").arg(Two(cell.day), Two(cell.month)).arg(cell.year),
                                QVariant(qlonglong(cell.year * 10000LL + cell.month * 100 + cell.day)));
    case TableCell::DateTime:
        // The same date key moved left to make room for the time: 5 March 2024 at 14:07:09 becomes
        // 2024030514 with the hour, then 20240305140709 with minutes and seconds. The LL makes the
        // arithmetic 64-bit, as the result does not fit an int.
        return new SortableItem(QStringLiteral("%1/%2/%3 %4:%5:%6")
                                    .arg(Two(cell.day), Two(cell.month))
                                    .arg(cell.year)
                                    .arg(Two(cell.hour), Two(cell.minute), Two(cell.second)),
                                QVariant(qlonglong(((cell.year * 10000LL + cell.month * 100 + cell.day) * 100 +
                                                    cell.hour) * 10000 + cell.minute * 100 + cell.second)));
    }
    // Reached only for a kind that the switch does not name; such a cell is shown and sorted as an
    // empty one.
    return new SortableItem(QString(), QVariant());
}

} // namespace

CheckWindow::CheckWindow(UserDialogs& dialogs, FileDialogs& fileDialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), fileDialogs_(fileDialogs)
{
    setObjectName(QStringLiteral("FConferencia"));
    setWindowTitle(kTitle);
    resize(1000, 600);

    LblConferencia = new QLabel(this);
    LblConferencia->setObjectName(QStringLiteral("LblConferencia"));
    LblConferencia->setWordWrap(true);
    LblConferencia->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PrgArquivos = new QProgressBar(this);
    PrgArquivos->setObjectName(QStringLiteral("PrgArquivos"));
    PrgArquivos->setFormat(QStringLiteral("%v de %m arquivos"));
    PrgArquivos->setTextVisible(true);
    PrgArquivos->hide();
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setEnabled(false);
    BtnExportar = new QPushButton(QStringLiteral("Exportar planilha..."), this);
    BtnExportar->setObjectName(QStringLiteral("BtnExportar"));
    BtnExportar->setEnabled(false);
    Secoes = new QTabWidget(this);
    Secoes->setObjectName(QStringLiteral("Secoes"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(PrgArquivos, 1);
    bar->addStretch(0);
    bar->addWidget(BtnCancelar);
    bar->addWidget(BtnExportar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblConferencia);
    layout->addLayout(bar);
    layout->addWidget(Secoes, 1);

    connect(BtnCancelar, &QPushButton::clicked, this, &CheckWindow::Cancel);
    connect(BtnExportar, &QPushButton::clicked, this, &CheckWindow::Export);
    poll_ = new QTimer(this);
    // The worker never calls into the window, so the counts are fetched ten times a second. The
    // timer runs only from Start() until the thread is joined.
    poll_->setInterval(100);
    connect(poll_, &QTimer::timeout, this, &CheckWindow::Poll);
}

// The thread has to be joined before its Progress goes, since destroying a joinable std::thread
// terminates the program.
CheckWindow::~CheckWindow() { StopAndWait(); }

QTableWidget* CheckWindow::Section(const QString& sheet) const
{
    return findChild<QTableWidget*>(QStringLiteral("Tabela ") + sheet);
}

void CheckWindow::Start(const QString& folder, const QString& database)
{
    // This also holds back a start when the worker is done but not yet joined: replacing progress_
    // then would let go of a thread that is still joinable.
    if (Running())
        return;
    // Tested before anything is cleared, so a folder that cannot be searched leaves the previous
    // results on show.
    if (const QString problem = FolderSearch::Problem(folder); !problem.isEmpty()) {
        dialogs_.ShowError(problem, QCoreApplication::applicationName(), QString());
        return;
    }
    tables_.clear();
    Secoes->clear();
    // tables_ is empty from here on; End() enables the export again only when it has filled them.
    BtnExportar->setEnabled(false);
    BtnCancelar->setEnabled(true);
    PrgArquivos->setRange(0, 0);  // busy until the files are counted
    PrgArquivos->setValue(0);
    PrgArquivos->show();
    const QString shownFolder = QDir::toNativeSeparators(folder);
    LblConferencia->setText(database.trimmed().isEmpty()
                                ? QStringLiteral("Pasta: %1 (sem banco de dados)").arg(shownFolder)
                                : QStringLiteral("Pasta: %1\nBanco de dados: %2")
                                      .arg(shownFolder, QDir::toNativeSeparators(database)));

    // A new object for each check, so that the flags and counts start from zero. The worker holds
    // its own reference to it and copies of both paths, and does not use the window.
    progress_ = std::make_shared<Progress>();
    progress_->thread = std::thread([progress = progress_, folder, database] {
        auto report = std::make_unique<CheckReport>();
        QString error, connectionDetail;
        bool cancelled = false;
        try {
            // The folder is walked once just to count its files, which gives the bar its total
            // before the slower reading begins.
            int count = 0;
            FolderSearch search(folder);
            while (search.Next())
                ++count;
            progress->fileCount = count;
            // The folder is read on the loading road's worker threads; a cancel stops it
            // at the next file.
            ReadFolderForCheck(folder, *report, [&progress] {
                // The test comes before the increment, so the file at whose turn the check stops
                // is not counted as read.
                if (progress->cancel)
                    throw CheckCancelled();
                ++progress->files;
            });
            Reconcile(*report);
            // A name made only of spaces counts as no database, in the same way as for the label
            // that Start() sets.
            if (!database.trimmed().isEmpty() && !progress->cancel) {
                // The connection is made, used and closed on this thread.
                DatabaseComparison sales;
                if (!sales.Connect(database))
                    connectionDetail = sales.FailureDetail();
                else
                    CompareWithSales(*report, sales.Connection());
            }
        } catch (const CheckCancelled&) {
            cancelled = true;
        } catch (const std::bad_alloc&) {
            error = ErrorBoxText(QString::fromLatin1(kOutOfMemory));
        } catch (const std::exception& failure) {
            error = ErrorBoxText(failure);
        }
        {
            std::lock_guard lock(progress->mutex);
            progress->report = std::move(report);
            progress->cancelled = cancelled;
            progress->error = error;
            progress->connectionDetail = connectionDetail;
        }
        // Set only after the lock is released and the results are in place; set any earlier, it
        // could send End() to join a worker that still has work to do.
        progress->done = true;
    });
    poll_->start();
}

// A thread stays joinable after its function has returned, so this is true until End() or
// StopAndWait() has joined it, not just while files are read.
bool CheckWindow::Running() const { return progress_ && progress_->thread.joinable(); }

// Only raises the flag and returns at once; the worker looks at it at its next file, and the
// window hears of the end through Poll().
void CheckWindow::Cancel()
{
    if (progress_ && Running())
        progress_->cancel = true;
}

void CheckWindow::StopAndWait()
{
    Cancel();
    if (Running()) {
        // Without this a later tick would find done set and call End(), whose join() throws on a
        // thread that has already been joined.
        poll_->stop();
        progress_->thread.join();
    }
}

void CheckWindow::Poll()
{
    if (!progress_)
        return;
    const int count = progress_->fileCount;
    // Until the count is known the bar keeps its busy look. The larger number is the maximum,
    // because files may be added after the count: with 40 counted and 42 read, the range becomes 0
    // to 42.
    if (count > 0 || progress_->files > 0) {
        PrgArquivos->setRange(0, std::max(count, int(progress_->files)));
        PrgArquivos->setValue(progress_->files);
    }
    if (progress_->done)
        End();
}

void CheckWindow::End()
{
    // Stopped first because the message boxes below may run an event loop, in which another tick
    // would enter End() again.
    poll_->stop();
    // After the join Running() is false, so whoever receives Finished may start the next check.
    progress_->thread.join();
    PrgArquivos->hide();
    BtnCancelar->setEnabled(false);
    std::unique_ptr<CheckReport> report;
    bool cancelled;
    QString error, connectionDetail;
    {
        std::lock_guard lock(progress_->mutex);
        report = std::move(progress_->report);
        cancelled = progress_->cancelled;
        error = progress_->error;
        connectionDetail = progress_->connectionDetail;
    }
    // Copied, like the results above, before Finished is emitted: a receiver that calls Start()
    // replaces progress_.
    const int files = progress_->files, count = progress_->fileCount;
    // A cancelled or failed check returns before the tables are made, so tables_ stays as empty as
    // Start() left it and the export stays disabled.
    if (cancelled) {
        LblConferencia->setText(LblConferencia->text() + QStringLiteral("\n") + kCancelled);
        emit Finished();
        dialogs_.Inform(kCancelled, kTitle, QStringLiteral("%1 de %2 arquivos lidos.").arg(files).arg(count));
        return;
    }
    if (!error.isEmpty()) {
        emit Finished();
        dialogs_.ShowError(error, QCoreApplication::applicationName(), QString());
        return;
    }
    tables_ = CheckTables(*report);
    ShowTables();
    BtnExportar->setEnabled(true);

    const QLocale locale = QLocale::system();
    const FiscalTotals& f = report->fiscal;
    QString summary = QStringLiteral("%1; autorizados e não cancelados: %2, %3. %4.")
                          .arg(CountOf(qint64(report->documents.size()), "documento", "documentos"),
                               CountOf(f.documents, "documento", "documentos"), FormatTotal(f.net, locale),
                               report->HasFindings() ? QStringLiteral("Há ocorrências a conferir")
                                                     : QStringLiteral("Nada a conferir"));
    // A database that could not be opened does not fail the check: the folder's tables are shown,
    // the summary mentions it, and the reason follows in a message.
    if (!connectionDetail.isEmpty())
        summary += QStringLiteral(" Banco de dados não comparado.");
    LblConferencia->setText(LblConferencia->text() + QStringLiteral("\n") + summary);
    emit Finished();
    if (!connectionDetail.isEmpty())
        dialogs_.Inform(DatabaseComparison::kConnectionFailed, kTitle, connectionDetail);
}

void CheckWindow::ShowTables()
{
    const QLocale locale = QLocale::system();
    for (const ReportTable& table : tables_) {
        auto* view = new QTableWidget(Secoes);
        // Section() looks a table up by this name, so the prefix must be the same in both places.
        view->setObjectName(QStringLiteral("Tabela ") + table.sheet);
        // A labelled table has its label in column 0, which moves the cells one to the right: cell
        // 0 goes to column 1. Without labels it stays in column 0.
        const int first = table.labelled ? 1 : 0;
        QStringList headers;
        if (table.labelled)
            headers << QStringLiteral("Ocorrência");
        for (const TableColumn& column : table.columns)
            headers << column.caption;
        view->setColumnCount(int(headers.size()));
        view->setHorizontalHeaderLabels(headers);
        view->setRowCount(int(table.rows.size()));
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (int r = 0; r < int(table.rows.size()); ++r) {
            const TableRow& row = table.rows[std::size_t(r)];
            if (table.labelled)
                view->setItem(r, 0, new SortableItem(row.label, row.label));
            for (int c = 0; c < int(row.cells.size()); ++c) {
                QTableWidgetItem* item = ItemOf(row.cells[std::size_t(c)], locale);
                const auto kind = row.cells[std::size_t(c)].kind;
                if (kind == TableCell::Integer || kind == TableCell::Amount)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                view->setItem(r, first + c, item);
            }
        }
        // The report's own order until a header is clicked.
        view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        view->horizontalHeader()->setSortIndicatorShown(true);
        // Switched on only after the cells are set: a table that sorts while it is being filled
        // moves its rows, and the rest of row r would end up in another one.
        view->setSortingEnabled(true);
        view->resizeColumnsToContents();
        view->horizontalHeader()->setStretchLastSection(true);
        Secoes->addTab(view, QStringLiteral("%1 (%2)").arg(table.sheet).arg(table.rows.size()));
    }
}

QString CheckWindow::ExportWorkbook(const QString& path) const
{
    // This is the case before the first check has ended, while one runs, and after one that was
    // cancelled or failed.
    if (tables_.empty())
        return QStringLiteral("nenhuma conferência concluída para exportar");
    return WriteWorkbook(tables_, path);
}

void CheckWindow::Export()
{
    const auto path = fileDialogs_.ChooseWorkbook(this);
    if (!path)
        return;
    const QString problem = ExportWorkbook(*path);
    if (problem.isEmpty())
        dialogs_.Inform(QStringLiteral("Planilha gravada."), kTitle, QDir::toNativeSeparators(*path));
    else
        dialogs_.ShowError(QStringLiteral("Não foi possível gravar a planilha."), QCoreApplication::applicationName(),
                           problem);
}

void CheckWindow::closeEvent(QCloseEvent* event)
{
    // A check that runs is stopped; the window hides at once and the worker ends on its own.
    Cancel();
    // The timer keeps running behind the hidden window, so End() still joins the worker and emits
    // Finished.
    QWidget::closeEvent(event);
}

} // namespace tallora
