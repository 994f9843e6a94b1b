#pragma once
// The month-end check in a window of its own, beside the tally's (not modal): the check
// of a folder and, when a database is named, of its sales, run by the same engine as
// `talloraxml check` (Reconciliation, SalesCheck) on a thread of its own while the
// folder is read on the loading road's worker threads, so that both windows stay
// responsive. Each section of the report is a sortable table (CheckTables: the tables
// the workbook is written from), the summary with the fiscal totals first; the workbook
// of `check --xlsx` is exported from them. While the check runs, a bar shows how many
// files of how many are read and a button stops it.
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace tallora {

class FileDialogs;
class UserDialogs;
struct ReportTable;

class CheckWindow : public QWidget {
    Q_OBJECT
public:
    CheckWindow(UserDialogs& dialogs, FileDialogs& fileDialogs, QWidget* parent = nullptr);
    ~CheckWindow() override;

    // Starts the check of `folder`, and of the sales when `database` is not empty;
    // nothing when a check runs.
    void Start(const QString& folder, const QString& database);
    bool Running() const;
    // Asks the check that runs to stop at its next file.
    void Cancel();
    // Stops the check that runs and waits for its thread (the program is ending).
    void StopAndWait();
    // Writes the workbook of the last check's tables, as `check --xlsx` does: the empty
    // text, or what went wrong.
    QString ExportWorkbook(const QString& path) const;

    // The tables shown (empty before the first check ends, and after a cancelled one).
    const std::vector<ReportTable>& Tables() const { return tables_; }
    // The table of a section by its sheet name ("Lacunas", "Resumo"...), or null.
    QTableWidget* Section(const QString& sheet) const;

    QLabel* LblConferencia;  // what is checked, and the summary line when done
    QProgressBar* PrgArquivos;
    QPushButton* BtnCancelar;
    QPushButton* BtnExportar;
    QTabWidget* Secoes;

    static const QString kTitle;
    static const QString kCancelled;

signals:
    // A check ended: done, cancelled or failed.
    void Finished();

protected:
    // Closing stops a check that runs.
    void closeEvent(QCloseEvent* event) override;

private:
    struct Progress;
    void Poll();
    void End();
    void ShowTables();
    void Export();

    UserDialogs& dialogs_;
    FileDialogs& fileDialogs_;
    std::shared_ptr<Progress> progress_;  // with the check's thread
    QTimer* poll_;
    std::vector<ReportTable> tables_;
};

} // namespace tallora
