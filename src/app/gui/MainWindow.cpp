#include "app/gui/MainWindow.h"

#include "app/gui/PlainTextPane.h"
#include "app/gui/WidgetDialogs.h"
#include "app/db/DatabaseComparison.h"
#include "nfe/TalloraNFe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace tallora {

namespace {

// Before the file's path in the error box of a failed tally.
const QString kFailedFile = QStringLiteral("Arquivo: ");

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
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FTalloraXML"));
    setWindowTitle(QStringLiteral("Tallora XML"));
    setFixedSize(594, 512);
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

    EdtCaminho = Place<QLineEdit>(this, "EdtCaminho", 24, 40, 489, 21);
    BtnCaminho = Place<QPushButton>(this, "BtnCaminho", 536, 38, 33, 25);
    BtnCaminho->setText(QStringLiteral("..."));
    EdtBase = Place<QLineEdit>(this, "EdtBase", 24, 80, 489, 21);
    BtnBase = Place<QPushButton>(this, "BtnBase", 536, 78, 33, 25);
    BtnBase->setText(QStringLiteral("..."));
    BtnTallora = Place<QPushButton>(this, "BtnTallora", 24, 113, 86, 25);
    BtnTallora->setText(QStringLiteral("Tallora"));
    Memo1 = PlaceMemo(this, "Memo1", 24, 144, false);
    Memo2 = PlaceMemo(this, "Memo2", 408, 144, true);
    Memo2->resize(161, 297);
    Label1 = PlaceLabel(this, "Label1", 24, 447, QStringLiteral("Quantidade de arquivos: "));
    Label3 = PlaceLabel(this, "Label3", 24, 464, QStringLiteral("Quantidade de arquivos duplicados: "));
    Label2 = PlaceLabel(this, "Label2", 24, 482, QStringLiteral("Valor total dos arquivos:"));
    LblQtde = PlaceLabel(this, "LblQtde", 152, 447, QString());
    LblDuplicados = PlaceLabel(this, "LblDuplicados", 206, 464, QString());
    LblValor = PlaceLabel(this, "LblValor", 152, 482, QString());

    // Tab order: folder, its button, the tally button, the listing, database field,
    // its button, the duplicates pane.
    QWidget* order[] = {EdtCaminho, BtnCaminho, BtnTallora, Memo1, EdtBase, BtnBase, Memo2};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(BtnCaminho, &QPushButton::clicked, this, &TFTalloraXML::BtnCaminhoClick);
    connect(BtnBase, &QPushButton::clicked, this, &TFTalloraXML::BtnBaseClick);
    connect(BtnTallora, &QPushButton::clicked, this, &TFTalloraXML::BtnTalloraClick);

    memo1Pane_ = new PlainTextPane(Memo1);
    memo2Pane_ = new PlainTextPane(Memo2);
    TalloraNFe1 = std::make_unique<TTalloraNFe>();
    engine_ = std::make_unique<TallyEngine>(*TalloraNFe1);
    comparison_ = std::make_unique<DatabaseComparison>(engine_->Locale());

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFTalloraXML::~TFTalloraXML() = default;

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

void TFTalloraXML::BtnTalloraClick()
{
    // The tally, then the comparison with the sales database; a failure of either is
    // shown in the error box, and what the panes received stays.
    try {
        engine_->Run(EdtCaminho->text(), *memo1Pane_, *memo2Pane_, *this, *dialogs_);
        comparison_->Run(*memo1Pane_, *memo2Pane_, EdtBase->text(), *dialogs_);
    } catch (const TallyFailure& failure) {
        // The system's message as the box's text; the file it happened in below it.
        dialogs_->ShowError(ErrorBoxText(failure), QCoreApplication::applicationName(),
                            kFailedFile + QDir::toNativeSeparators(failure.File()));
    } catch (const std::exception& failure) {
        dialogs_->ShowError(ErrorBoxText(failure), QCoreApplication::applicationName(), QString());
    }
}

} // namespace tallora
