#pragma once
// The main window: a folder field with its browse button, a database-file field with
// its browse button, the tally button, the listing pane, the duplicates pane and the
// three result labels. It forwards clicks to the tally and shows what the tally reports.
#include "app/engine/TallyEngine.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tallora {

class CheckWindow;
class PlainTextPane;
class DatabaseComparison;
class TTalloraNFe;

// The folder and file dialogs of the window, replaceable by tests.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The folder picker: the chosen (possibly just created) folder, or nothing on cancel.
    virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& start) = 0;
    // The file-open dialog: the chosen file's full path, or nothing on cancel.
    virtual std::optional<QString> ChooseFile(QWidget* parent) = 0;
    // The dialog that names the workbook the check window exports; nothing on cancel.
    virtual std::optional<QString> ChooseWorkbook(QWidget* parent)
    {
        (void)parent;
        return std::nullopt;
    }
};

class TFTalloraXML : public QWidget, private ResultLabels {
    Q_OBJECT
public:
    // Without dialogs given, the window uses real message boxes and dialogs.
    explicit TFTalloraXML(UserDialogs* dialogs = nullptr, FileDialogs* fileDialogs = nullptr,
                          QWidget* parent = nullptr);
    ~TFTalloraXML() override;

    void Path(QLineEdit* Sender);

    QLineEdit* EdtCaminho;
    QPushButton* BtnCaminho;
    QLineEdit* EdtBase;
    QPushButton* BtnBase;
    QPushButton* BtnTallora;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;
    QLabel* LblQtde;
    QLabel* LblDuplicados;
    QLabel* LblValor;
    QLabel* LblCaminho;  // "Pasta das notas", above the folder field
    QLabel* LblBase;     // "Banco de dados", above the database field
    QProgressBar* PrgArquivos;  // "N de M arquivos" while a run goes on
    QPushButton* BtnConferencia;  // opens the month-end check of the two fields

    // The month-end check's window once "Conferência" has opened it, else null.
    CheckWindow* Conferencia() const { return checkWindow_; }

    // While a run goes on: true; the tally button then cancels it.
    bool Running() const { return running_; }
    // The caption of the tally button while a run goes on.
    static const QString kCancelCaption;
    static const QString kCancelled;

    // The window's size when it opens; it can be resized down to the minimum.
    static const QSize kDesignedSize;
    static const QSize kMinimumSize;

public slots:
    void BtnCaminhoClick();
    void BtnBaseClick();
    // The tally button: starts a run, or asks the run that goes on to stop.
    void BtnTalloraClick();
    // Enter in a field: starts a run unless one goes on.
    void FieldEnter();
    // "Conferência": opens the check window (not modal) and starts the check of the
    // folder and the database of the fields, unless a check runs.
    void BtnConferenciaClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Closing while a run goes on stops the run first and closes when it has ended.
    void closeEvent(QCloseEvent* event) override;

private:
    void Show(const QString& count, const QString& duplicates, const QString& total) override;
    void Run();
    void ShowProgress(const TallyTotals& sofar, int files, int fileCount);
    void FlushPanes();

    bool running_ = false;
    bool cancelRequested_ = false;
    bool closeRequested_ = false;

    std::unique_ptr<UserDialogs> ownDialogs_;
    std::unique_ptr<FileDialogs> ownFileDialogs_;
    UserDialogs* dialogs_;
    FileDialogs* fileDialogs_;
    std::unique_ptr<TTalloraNFe> TalloraNFe1;
    std::unique_ptr<TallyEngine> engine_;
    std::unique_ptr<DatabaseComparison> comparison_;
    CheckWindow* checkWindow_ = nullptr;
    PlainTextPane* memo1Pane_;
    PlainTextPane* memo2Pane_;
};

// A signal (SIGTERM, SIGINT) closes the window as the user would (a run stops at its next
// file, a comparison ends first), then the program ends; see EndOnSignal for a window that
// cannot close in time. Called once, before any database connection is made.
void EndWindowOnSignal(TFTalloraXML& window);

} // namespace tallora
