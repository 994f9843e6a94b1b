#include "app/gui/MainWindow.h"

#include "app/gui/CheckWindow.h"
#include "app/gui/PlainTextPane.h"
#include "app/gui/WidgetDialogs.h"
#include "app/db/DatabaseComparison.h"
#include "app/db/EndOnSignal.h"
#include "app/engine/AmountFormat.h"
#include "app/engine/FolderSearch.h"
#include "nfe/TalloraNFe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTimer>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace tallora {

const QSize TFTalloraXML::kDesignedSize(594, 512);
const QString TFTalloraXML::kCancelCaption = QStringLiteral("Cancelar");
const QString TFTalloraXML::kCancelled = QStringLiteral("A contagem foi cancelada.");
const QSize TFTalloraXML::kMinimumSize(460, 330);

namespace {

// Before the file's path in the error box of a failed tally.
const QString kFailedFile = QStringLiteral("Arquivo: ");

// How often the panes, the labels and the progress are brought up to date during a run:
// often enough to look live, seldom enough that drawing costs little beside the reading.
constexpr int kRefreshMilliseconds = 150;

// Raised at a file's turn when the user has asked the run to stop.
struct RunCancelled {};

// The number of files a run of the folder will take, for its progress.
int CountFiles(const QString& folder)
{
    int count = 0;
    try {
        FolderSearch search(folder);
        while (search.Next())
            ++count;
    } catch (const std::exception&) {
        // The run meets the same failure and reports it.
    }
    return count;
}

template <class W>
W* Place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, int left, int top, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPlainTextEdit* PlaceMemo(QWidget* parent, const char* name, int left, int top, bool wordWrap)
{
    auto* memo = Place<QPlainTextEdit>(parent, name, left, top, 369, 297);
    memo->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab moves on to the next control; it never types a tab into the pane.
    memo->setTabChangesFocus(true);
    return memo;
}

// Tahoma 8 pt (11 pixels at 96 dots per inch). Linux has no Tahoma of its own; Wine's
// free Tahoma (Debian's fonts-wine) is used when it is there, else a sans-serif face of
// similar width.
QFont WindowFont()
{
    static const bool registered = [] {
        const QString wineTahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
        return QFile::exists(wineTahoma) && QFontDatabase::addApplicationFont(wineTahoma) >= 0;
    }();
    (void)registered;
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

} // namespace

TFTalloraXML::TFTalloraXML(UserDialogs* dialogs, FileDialogs* fileDialogs, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FTalloraXML"));
    setWindowTitle(QStringLiteral("Tallora XML"));
    // The window opens at its designed size and can be made larger or somewhat smaller;
    // resizeEvent stretches the fields and the panes with it.
    resize(kDesignedSize);
    setMinimumSize(kMinimumSize);
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    if (dialogs == nullptr) {
        ownDialogs_ = std::make_unique<WidgetDialogs>(this);
        dialogs = ownDialogs_.get();
    }
    if (fileDialogs == nullptr) {
        ownFileDialogs_ = std::make_unique<WidgetFileDialogs>();
        fileDialogs = ownFileDialogs_.get();
    }
    dialogs_ = dialogs;
    fileDialogs_ = fileDialogs;

    LblCaminho = PlaceLabel(this, "LblCaminho", 24, 24, QStringLiteral("Pasta das notas"));
    LblBase = PlaceLabel(this, "LblBase", 24, 64, QStringLiteral("Banco de dados"));
    EdtCaminho = Place<QLineEdit>(this, "EdtCaminho", 24, 40, 489, 21);
    BtnCaminho = Place<QPushButton>(this, "BtnCaminho", 536, 38, 33, 25);
    BtnCaminho->setText(QStringLiteral("..."));
    EdtBase = Place<QLineEdit>(this, "EdtBase", 24, 80, 489, 21);
    BtnBase = Place<QPushButton>(this, "BtnBase", 536, 78, 33, 25);
    BtnBase->setText(QStringLiteral("..."));
    BtnTallora = Place<QPushButton>(this, "BtnTallora", 24, 113, 86, 25);
    BtnTallora->setText(QStringLiteral("Tallora"));
    PrgArquivos = Place<QProgressBar>(this, "PrgArquivos", 120, 113, 347, 25);
    BtnConferencia = Place<QPushButton>(this, "BtnConferencia", 483, 113, 86, 25);
    BtnConferencia->setText(QStringLiteral("Conferência"));
    PrgArquivos->setFormat(QStringLiteral("%v de %m arquivos"));
    PrgArquivos->setTextVisible(true);
    PrgArquivos->hide();
    Memo1 = PlaceMemo(this, "Memo1", 24, 144, false);
    Memo2 = PlaceMemo(this, "Memo2", 408, 144, true);
    Memo2->resize(161, 297);
    Label1 = PlaceLabel(this, "Label1", 24, 447, QStringLiteral("Quantidade de arquivos: "));
    Label3 = PlaceLabel(this, "Label3", 24, 464, QStringLiteral("Quantidade de arquivos duplicados: "));
    Label2 = PlaceLabel(this, "Label2", 24, 482, QStringLiteral("Valor total dos arquivos:"));
    LblQtde = PlaceLabel(this, "LblQtde", 152, 447, QString());
    LblDuplicados = PlaceLabel(this, "LblDuplicados", 206, 464, QString());
    LblValor = PlaceLabel(this, "LblValor", 152, 482, QString());

    LblCaminho->setBuddy(EdtCaminho);
    LblBase->setBuddy(EdtBase);

    // Tab order: the fields and their buttons from the top, the tally button, the panes.
    QWidget* order[] = {EdtCaminho, BtnCaminho, EdtBase, BtnBase, BtnTallora, BtnConferencia, Memo1, Memo2};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(BtnCaminho, &QPushButton::clicked, this, &TFTalloraXML::BtnCaminhoClick);
    connect(BtnBase, &QPushButton::clicked, this, &TFTalloraXML::BtnBaseClick);
    connect(BtnTallora, &QPushButton::clicked, this, &TFTalloraXML::BtnTalloraClick);
    connect(BtnConferencia, &QPushButton::clicked, this, &TFTalloraXML::BtnConferenciaClick);
    // Enter in either field starts the run, as the tally button does.
    connect(EdtCaminho, &QLineEdit::returnPressed, this, &TFTalloraXML::FieldEnter);
    connect(EdtBase, &QLineEdit::returnPressed, this, &TFTalloraXML::FieldEnter);

    memo1Pane_ = new PlainTextPane(Memo1);
    memo2Pane_ = new PlainTextPane(Memo2);
    TalloraNFe1 = std::make_unique<TTalloraNFe>();
    engine_ = std::make_unique<TallyEngine>(*TalloraNFe1);
    comparison_ = std::make_unique<DatabaseComparison>(engine_->Locale());

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFTalloraXML::~TFTalloraXML() = default;

void TFTalloraXML::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The controls keep their designed places at the designed size. Wider: the fields
    // stretch, their buttons stay at the right edge, the panes share the width as they
    // do at the start. Taller: the panes grow and the labels stay below them.
    const int dx = width() - kDesignedSize.width();
    const int dy = height() - kDesignedSize.height();
    EdtCaminho->setGeometry(24, 40, 489 + dx, 21);
    BtnCaminho->setGeometry(536 + dx, 38, 33, 25);
    EdtBase->setGeometry(24, 80, 489 + dx, 21);
    BtnBase->setGeometry(536 + dx, 78, 33, 25);
    PrgArquivos->setGeometry(120, 113, 347 + dx, 25);
    BtnConferencia->setGeometry(483 + dx, 113, 86, 25);
    const int leftGrowth = dx * 369 / (369 + 161);
    Memo1->setGeometry(24, 144, 369 + leftGrowth, 297 + dy);
    Memo2->setGeometry(408 + leftGrowth, 144, 161 + dx - leftGrowth, 297 + dy);
    Label1->move(24, 447 + dy);
    Label3->move(24, 464 + dy);
    Label2->move(24, 482 + dy);
    LblQtde->move(152, 447 + dy);
    LblDuplicados->move(206, 464 + dy);
    LblValor->move(152, 482 + dy);
}

void TFTalloraXML::Path(QLineEdit* Sender)
{
    const QString start =
        Sender->text().isEmpty() ? QCoreApplication::applicationDirPath() : Sender->text();
    if (auto folder = fileDialogs_->ChooseFolder(this, start))
        Sender->setText(*folder);
}

void TFTalloraXML::BtnCaminhoClick() { Path(EdtCaminho); }

void TFTalloraXML::BtnBaseClick()
{
    if (auto file = fileDialogs_->ChooseFile(this))
        EdtBase->setText(*file);
}

void TFTalloraXML::Show(const QString& count, const QString& duplicates, const QString& total)
{
    LblQtde->setText(count);
    LblQtde->adjustSize();
    LblDuplicados->setText(duplicates);
    LblDuplicados->adjustSize();
    LblValor->setText(total);
    LblValor->adjustSize();
}

namespace {

// Why a comparison found no database to connect to.
QString MissingDatabaseReason(const QString& database)
{
    if (database.trimmed().isEmpty())
        return QStringLiteral("O campo Banco de dados está vazio: escolha o arquivo do banco de dados.");
    const QString shown = QDir::toNativeSeparators(database);
    if (QFileInfo(database).isDir())
        return QStringLiteral("%1 é uma pasta, não um arquivo de banco de dados.").arg(shown);
    return QStringLiteral("O arquivo %1 não existe.").arg(shown);
}

// The closing message of a comparison that ran.
QString ComparisonSummary(int lines, int differences)
{
    return QStringLiteral("Comparação concluída: %1 %2 comparada%3, %4 %5.")
        .arg(lines)
        .arg(lines == 1 ? QStringLiteral("linha") : QStringLiteral("linhas"))
        .arg(lines == 1 ? QString() : QStringLiteral("s"))
        .arg(differences)
        .arg(differences == 1 ? QStringLiteral("diferença") : QStringLiteral("diferenças"));
}

} // namespace

void TFTalloraXML::FieldEnter()
{
    if (!running_)
        Run();
}

void TFTalloraXML::BtnTalloraClick()
{
    // One run at a time: a click during a run (it arrives in the run's pass of the
    // message loop) asks it to stop at the next file.
    if (running_) {
        cancelRequested_ = true;
        return;
    }
    Run();
}

void TFTalloraXML::BtnConferenciaClick()
{
    const QString folder = EdtCaminho->text();
    const QString folderProblem = FolderSearch::Problem(folder);
    if (!folderProblem.isEmpty()) {
        dialogs_->ShowError(folderProblem, QCoreApplication::applicationName(), QString());
        return;
    }
    if (checkWindow_ == nullptr)
        checkWindow_ = new CheckWindow(*dialogs_, *fileDialogs_, this);
    checkWindow_->show();
    checkWindow_->raise();
    checkWindow_->activateWindow();
    checkWindow_->Start(folder, EdtBase->text());
}

void TFTalloraXML::closeEvent(QCloseEvent* event)
{
    // The check window goes with this one; a check that runs is stopped and its thread
    // waited for, so that none is inside the database when the program ends.
    if (checkWindow_ != nullptr) {
        checkWindow_->StopAndWait();
        checkWindow_->close();
    }
    if (running_) {
        cancelRequested_ = true;
        closeRequested_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TFTalloraXML::FlushPanes()
{
    memo1Pane_->Flush();
    memo2Pane_->Flush();
}

void TFTalloraXML::ShowProgress(const TallyTotals& sofar, int files, int fileCount)
{
    FlushPanes();
    Show(QString::number(sofar.documents), QString::number(sofar.duplicates),
         FormatTotal(sofar.total, engine_->Locale()));
    PrgArquivos->setMaximum(std::max(fileCount, files));
    PrgArquivos->setValue(files);
}

void TFTalloraXML::Run()
{
    // A folder that cannot be searched is named in an error box; the run does not start.
    const QString folder = EdtCaminho->text();
    const QString folderProblem = FolderSearch::Problem(folder);
    if (!folderProblem.isEmpty()) {
        dialogs_->ShowError(folderProblem, QCoreApplication::applicationName(), QString());
        return;
    }

    running_ = true;
    cancelRequested_ = false;
    BtnTallora->setText(kCancelCaption);
    struct EndOfRun {
        TFTalloraXML& window;
        ~EndOfRun()
        {
            window.FlushPanes();
            window.PrgArquivos->hide();
            window.BtnTallora->setText(QStringLiteral("Tallora"));
            window.BtnTallora->setEnabled(true);
            window.running_ = false;
            window.engine_->OnFile = nullptr;
            if (window.closeRequested_) {
                window.closeRequested_ = false;
                QTimer::singleShot(0, &window, &QWidget::close);
            }
        }
    } endOfRun{*this};

    const int fileCount = CountFiles(folder);
    PrgArquivos->setRange(0, std::max(fileCount, 1));
    PrgArquivos->setValue(0);
    PrgArquivos->show();
    QElapsedTimer sinceShown;
    sinceShown.start();
    TallyTotals atCancel;
    int filesRead = 0;
    engine_->OnFile = [&](const TallyTotals& sofar, int files) {
        filesRead = files - 1;
        if (cancelRequested_) {
            atCancel = sofar;
            throw RunCancelled();
        }
        if (sinceShown.elapsed() >= kRefreshMilliseconds) {
            ShowProgress(sofar, filesRead, fileCount);
            sinceShown.restart();
        }
    };

    // The tally, then the comparison with the sales database; a failure of either is
    // shown in the error box, and what the panes received stays.
    try {
        try {
            engine_->Run(folder, *memo1Pane_, *memo2Pane_, *this, *dialogs_);
        } catch (const RunCancelled&) {
            // The lines listed so far stay; the labels show what they add up to.
            ShowProgress(atCancel, filesRead, fileCount);
            FlushPanes();
            dialogs_->Inform(kCancelled, DatabaseComparison::kCaption,
                             QStringLiteral("%1 de %2 arquivos lidos.").arg(filesRead).arg(fileCount));
            return;
        } catch (...) {
            Show(QStringLiteral("0"), QStringLiteral("0"), FormatTotal(0.0, engine_->Locale()));
            throw;
        }
        FlushPanes();
        PrgArquivos->hide();
        // The comparison cannot be stopped half way: the button waits for it.
        BtnTallora->setText(QStringLiteral("Tallora"));
        BtnTallora->setEnabled(false);
        const QString database = EdtBase->text();
        switch (comparison_->Run(*memo1Pane_, *memo2Pane_, database, *dialogs_, &engine_->Keys())) {
        case DatabaseComparison::Outcome::NoDatabase:
            dialogs_->Inform(DatabaseComparison::kConnectionFailed, DatabaseComparison::kCaption,
                             MissingDatabaseReason(database));
            break;
        case DatabaseComparison::Outcome::Compared:
            FlushPanes();
            dialogs_->Inform(ComparisonSummary(comparison_->LinesCompared(), comparison_->Differences()),
                             DatabaseComparison::kCaption, QString());
            break;
        case DatabaseComparison::Outcome::Declined:
        case DatabaseComparison::Outcome::ConnectionFailed:
            break;
        }
    } catch (const TallyFailure& failure) {
        FlushPanes();
        // The system's message as the box's text; the file it happened in below it.
        dialogs_->ShowError(ErrorBoxText(failure), QCoreApplication::applicationName(),
                            kFailedFile + QDir::toNativeSeparators(failure.File()));
    } catch (const std::exception& failure) {
        FlushPanes();
        dialogs_->ShowError(ErrorBoxText(failure), QCoreApplication::applicationName(), QString());
    }
}

void EndWindowOnSignal(TFTalloraXML& window)
{
    EndOnSignal([&window](int) {
        QMetaObject::invokeMethod(&window, [&window] {
            window.close();
            if (!window.Running())
                QCoreApplication::quit();
        }, Qt::QueuedConnection);
    });
}

} // namespace tallora
