#include "FakeDialogs.h"
#include "TestFolder.h"
#include "app/gui/MainWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace tallora;
using namespace tallora::testing;

namespace {

class ScriptedFiles : public FileDialogs {
public:
    std::optional<QString> ChooseFolder(QWidget*, const QString& start) override
    {
        starts << start;
        return folder;
    }
    std::optional<QString> ChooseFile(QWidget*) override { return file; }
    std::optional<QString> folder, file;
    QStringList starts;
};

} // namespace

TEST(MainWindow, HasEveryControlWithItsNamePlaceCaptionAndTabOrder)
{
    FakeDialogs dialogs(false);
    dialogs.onPass = [] { QCoreApplication::processEvents(); };
    ScriptedFiles files;
    TFTalloraXML window(&dialogs, &files);
    EXPECT_EQ(window.windowTitle(), "Tallora XML");
    EXPECT_EQ(window.size(), QSize(594, 512));
    EXPECT_LT(window.minimumSize().width(), 594);
    EXPECT_GT(window.maximumSize().width(), 594);

    struct Control {
        const char* name;
        QRect geometry;
        QString caption;
    } controls[] = {
        {"EdtCaminho", {24, 40, 489, 21}, ""}, {"BtnCaminho", {536, 38, 33, 25}, "..."},
        {"EdtBase", {24, 80, 489, 21}, ""},    {"BtnBase", {536, 78, 33, 25}, "..."},
        {"BtnTallora", {24, 113, 86, 25}, "Tallora"}, {"Memo1", {24, 144, 369, 297}, ""},
        {"Memo2", {408, 144, 161, 297}, ""},
    };
    for (const auto& c : controls) {
        auto* widget = window.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->text(), c.caption);
        }
    }
    EXPECT_EQ(window.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(window.Memo2->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    const std::pair<QLabel*, QString> labels[] = {{window.Label1, "Quantidade de arquivos: "},
                                                  {window.Label3, "Quantidade de arquivos duplicados: "},
                                                  {window.Label2, "Valor total dos arquivos:"},
                                                  {window.LblQtde, ""}};
    for (const auto& [label, caption] : labels)
        EXPECT_EQ(label->text(), caption);
    EXPECT_EQ(window.LblDuplicados->pos(), QPoint(206, 464));
    EXPECT_EQ(window.LblCaminho->text(), "Pasta das notas");
    EXPECT_EQ(window.LblBase->text(), "Banco de dados");
    EXPECT_EQ(window.LblCaminho->buddy(), window.EdtCaminho);
    EXPECT_EQ(window.LblBase->buddy(), window.EdtBase);
    EXPECT_LE(window.LblBase->geometry().bottom(), window.EdtBase->geometry().top());

    QWidget* expected[] = {window.EdtCaminho, window.BtnCaminho, window.EdtBase, window.BtnBase,
                           window.BtnTallora, window.Memo1,      window.Memo2};
    // The focus chain, followed from the first field, meets the controls in tab order.
    QList<QWidget*> order;
    QWidget* current = window.EdtCaminho;
    do {
        if (std::find(std::begin(expected), std::end(expected), current) != std::end(expected))
            order << current;
        current = current->nextInFocusChain();
    } while (current != window.EdtCaminho && order.size() < 20);
    EXPECT_EQ(order, QList<QWidget*>(std::begin(expected), std::end(expected)));
    // Tab in a pane moves on instead of typing a tab; the listing scrolls sideways.
    EXPECT_TRUE(window.Memo1->tabChangesFocus());
    EXPECT_TRUE(window.Memo2->tabChangesFocus());
    EXPECT_EQ(window.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST(MainWindow, ResizesWithItsPanes)
{
    FakeDialogs dialogs(false);
    ScriptedFiles files;
    TFTalloraXML window(&dialogs, &files);
    window.show();  // a hidden window gets its resize event only when shown
    window.resize(794, 612);
    // Wider by 200 and taller by 100: the fields and their buttons follow the right edge,
    // the panes share the width and take the height, the labels stay below the panes.
    EXPECT_EQ(window.EdtCaminho->geometry(), QRect(24, 40, 689, 21));
    EXPECT_EQ(window.BtnBase->geometry(), QRect(736, 78, 33, 25));
    EXPECT_EQ(window.Memo1->geometry(), QRect(24, 144, 369 + 139, 397));
    EXPECT_EQ(window.Memo2->geometry(), QRect(408 + 139, 144, 161 + 61, 397));
    EXPECT_EQ(window.Label2->pos(), QPoint(24, 582));
    EXPECT_EQ(window.LblDuplicados->pos(), QPoint(206, 564));
    window.resize(TFTalloraXML::kDesignedSize);
    EXPECT_EQ(window.Memo2->geometry(), QRect(408, 144, 161, 297));
}

TEST(MainWindow, EnterInAFieldStartsTheRun)
{
    TestFolder folder;
    const QString key = Key("001", "000000009");
    folder.WriteInvoices(key, Invoice(key, "10"));
    FakeDialogs dialogs(false);
    ScriptedFiles files;
    TFTalloraXML window(&dialogs, &files);
    window.EdtCaminho->setText(folder.Path());
    QTest::keyClick(window.EdtCaminho, Qt::Key_Return);
    EXPECT_EQ(window.LblQtde->text(), "1");
    QTest::keyClick(window.EdtBase, Qt::Key_Enter);
    EXPECT_EQ(window.Memo1->toPlainText().count("000000009------"), 2);
}

TEST(MainWindow, TallyButtonFillsThePanesAndLabelsAndShowsFailures)
{
    TestFolder folder;
    const QString key = Key("001", "000000007");
    folder.WriteInvoices(key, Invoice(key, "1234.5"));
    FakeDialogs dialogs(false);
    dialogs.onPass = [] { QCoreApplication::processEvents(); };
    ScriptedFiles files;
    TFTalloraXML window(&dialogs, &files);
    window.EdtCaminho->setText(folder.Path());
    QTest::mouseClick(window.BtnTallora, Qt::LeftButton);
    QTest::mouseClick(window.BtnTallora, Qt::LeftButton);
    EXPECT_EQ(window.Memo1->toPlainText().count("000000007------"), 2);
    EXPECT_EQ(window.Memo2->toPlainText(), "000000007\n");
    EXPECT_EQ(window.LblQtde->text(), "1");
    EXPECT_EQ(window.LblDuplicados->text(), "1");
    EXPECT_TRUE(window.LblValor->text().startsWith("R$ 1"));
    EXPECT_TRUE(dialogs.Texts("error").isEmpty());

    // A line the user removes no longer counts; one typed by hand in the listing's form
    // (the key in its name, the number after its separator) does.
    window.Memo1->setPlainText(key + "-typed ---------- 000000007------1,00\n");
    QTest::mouseClick(window.BtnTallora, Qt::LeftButton);
    EXPECT_EQ(window.LblDuplicados->text(), "1");

    // Every completed run offers the comparison; a failed one does not.
    EXPECT_EQ(dialogs.Texts("question"), QStringList(3, "Deseja comparar os registros com o banco de dados?"));
    folder.Write("broken.xml", "<NFe><infNFe versao=\"4.00\"></infNFe></NFe>");
    QTest::mouseClick(window.BtnTallora, Qt::LeftButton);
    EXPECT_EQ(dialogs.Texts("question").size(), 3);
    ASSERT_EQ(dialogs.Texts("error").size(), 1);
    EXPECT_EQ(dialogs.messages.back().caption, QCoreApplication::applicationName());
    EXPECT_EQ(dialogs.messages.back().text, QString::fromUtf8("N\xC3\xA3o encontrei o atributo: Id."));
    EXPECT_EQ(dialogs.messages.back().detail, "Arquivo: " + folder.Path() + "/broken.xml");
    EXPECT_EQ(window.LblQtde->text(), "0");
}

TEST(MainWindow, BrowseButtonsFillTheFields)
{
    FakeDialogs dialogs(false);
    dialogs.onPass = [] { QCoreApplication::processEvents(); };
    ScriptedFiles files;
    TFTalloraXML window(&dialogs, &files);
    files.folder = "/tmp/chosen";
    QTest::mouseClick(window.BtnCaminho, Qt::LeftButton);
    EXPECT_EQ(window.EdtCaminho->text(), "/tmp/chosen");
    EXPECT_EQ(files.starts.last(), QCoreApplication::applicationDirPath());
    files.folder.reset();
    QTest::mouseClick(window.BtnCaminho, Qt::LeftButton);
    EXPECT_EQ(window.EdtCaminho->text(), "/tmp/chosen");
    EXPECT_EQ(files.starts.last(), "/tmp/chosen");

    files.file = "/tmp/vendas.fdb";
    QTest::mouseClick(window.BtnBase, Qt::LeftButton);
    EXPECT_EQ(window.EdtBase->text(), "/tmp/vendas.fdb");
    files.file.reset();
    QTest::mouseClick(window.BtnBase, Qt::LeftButton);
    EXPECT_EQ(window.EdtBase->text(), "/tmp/vendas.fdb");
}

#include "app/gui/FolderPicker.h"
#include "app/gui/PlainTextPane.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

TEST(PlainTextPane, CountsAndAppendsLinesAsAMemoDoes)
{
    QPlainTextEdit edit;
    PlainTextPane pane(&edit);
    EXPECT_EQ(pane.LineCount(), 0);
    const quint64 start = pane.Revision();
    pane.AppendLine("a");
    pane.AppendLine("");
    pane.AppendLine("c");
    pane.Flush();
    EXPECT_EQ(pane.LineCount(), 3);
    EXPECT_EQ(pane.Line(1), "");
    EXPECT_EQ(pane.Line(2), "c");
    EXPECT_NE(pane.Revision(), start);

    // Typed text: a final line break starts no line; an append goes on a line of its own.
    edit.setPlainText("x\ny");
    EXPECT_EQ(pane.LineCount(), 2);
    pane.AppendLine("z");
    pane.AppendLine("");
    // Held back until the flush, the lines already count.
    EXPECT_EQ(edit.toPlainText(), "x\ny");
    EXPECT_EQ(pane.LineCount(), 4);
    EXPECT_EQ(pane.Line(2), "z");
    pane.Flush();
    EXPECT_EQ(edit.toPlainText(), "x\ny\nz\n\n");
    EXPECT_EQ(pane.LineCount(), 4);
    // A line with a break in it goes in at once, counted as the document counts it.
    pane.AppendLine("p\nq");
    EXPECT_EQ(pane.LineCount(), 6);
    EXPECT_EQ(pane.Line(5), "q");
    edit.setPlainText("x\n\n");
    EXPECT_EQ(pane.LineCount(), 2);
}

TEST(FolderPicker, OffersToCreateAFolderThatDoesNotExist)
{
    QTemporaryDir base;
    const QString wanted = base.filePath("new/inner");
    for (bool agree : {false, true}) {
        FolderPicker picker(base.path());
        picker.findChild<QLineEdit*>("FolderPath")->setText(wanted);
        QString asked;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = box->text();
            box->button(agree ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        picker.accept();
        EXPECT_EQ(asked, QString::fromUtf8("A pasta indicada n\xC3\xA3o existe. Deseja cri\xC3\xA1-la?"));
        EXPECT_EQ(QDir(wanted).exists(), agree);
        EXPECT_EQ(picker.result(), agree ? QDialog::Accepted : QDialog::Rejected);
    }
    FolderPicker picker(base.path());
    EXPECT_EQ(picker.windowTitle(), "Selecionar pasta");
    // No help button: the dialog has no help to show.
    for (auto* buttons : picker.findChildren<QDialogButtonBox*>())
        EXPECT_EQ(buttons->button(QDialogButtonBox::Help), nullptr);
}

#include "app/gui/WidgetDialogs.h"

TEST(QtTranslations, ButtonsAndTheFileDialogSpeakPortuguese)
{
    ASSERT_TRUE(LoadQtTranslations());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Sim");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Procurar em:");
    EXPECT_TRUE(WidgetFileDialogs::DatabaseFileFilter().startsWith("Banco de dados Firebird (*.fdb"));
}

#include "DatabaseTestSupport.h"
#include "app/db/DatabaseComparison.h"

#include <QFile>
#include <unistd.h>

TEST(MainWindow, NeverEndsSilently)
{
    QTemporaryDir dir;
    TestFolder folder;
    // Names of 52 characters: the comparison reads the value from character 80 of the line.
    const QString seven = AccessKey("001", "000000007"), eight = AccessKey("001", "000000008");
    folder.WriteInvoices(seven, Invoice(seven, "10"));
    folder.WriteInvoices(eight, Invoice(eight, "20"));
    FakeDialogs dialogs(true);
    ScriptedFiles files;
    TFTalloraXML window(&dialogs, &files);
    const auto last = [&] { return dialogs.messages.back(); };

    // A folder that cannot be searched: an error box names it, nothing is listed or asked.
    const QString missing = dir.filePath("sumiu");
    window.EdtCaminho->setText(missing);
    window.BtnTalloraClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(last().kind, "error");
    EXPECT_EQ(last().text, QString::fromUtf8("A pasta %1 n\xC3\xA3o existe.").arg(missing));
    const QString notAFolder = dir.filePath("nota.xml");
    QFile(notAFolder).open(QIODevice::WriteOnly);
    window.EdtCaminho->setText(notAFolder);
    window.BtnTalloraClick();
    EXPECT_EQ(last().text, QString::fromUtf8("%1 n\xC3\xA3o \xC3\xA9 uma pasta.").arg(notAFolder));
    if (::geteuid() != 0) {
        const QString locked = dir.filePath("trancada");
        QDir(dir.path()).mkdir("trancada");
        QFile::setPermissions(locked, QFileDevice::Permissions());
        window.EdtCaminho->setText(locked);
        window.BtnTalloraClick();
        EXPECT_EQ(last().text, QString::fromUtf8("A pasta %1 n\xC3\xA3o pode ser lida.").arg(locked));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    EXPECT_TRUE(dialogs.Texts("question").isEmpty());
    EXPECT_TRUE(window.Memo1->toPlainText().isEmpty());

    // The comparison answered Yes without a database to connect to says why.
    window.EdtCaminho->setText(folder.Path());
    const struct {
        QString database, reason;
    } missingDatabases[] = {
        {"", QString::fromUtf8("O campo Banco de dados est\xC3\xA1 vazio: escolha o arquivo do banco de dados.")},
        {dir.filePath("nao-existe.fdb"), QString::fromUtf8("O arquivo %1 n\xC3\xA3o existe.").arg(dir.filePath("nao-existe.fdb"))},
        {dir.path(), QString::fromUtf8("%1 \xC3\xA9 uma pasta, n\xC3\xA3o um arquivo de banco de dados.").arg(dir.path())},
    };
    for (const auto& c : missingDatabases) {
        window.EdtBase->setText(c.database);
        window.BtnTalloraClick();
        EXPECT_EQ(last().kind, "inform");
        EXPECT_EQ(last().text, DatabaseComparison::kConnectionFailed);
        EXPECT_EQ(last().detail, c.reason);
    }

    // A comparison that ran ends with the number of lines compared and of differences.
    EnvironmentGuard env;
    const QString settings = dir.filePath("database.conf");
    WriteFile(settings, QByteArray(), kOwnerOnly);
    env.Set("TALLORA_DB_SETTINGS", settings);
    env.Unset("TALLORA_DB_USER");
    env.Unset("TALLORA_DB_PASSWORD");
    DatabaseComparison::PrepareEmbeddedEngine();
    const QString database = dir.filePath("vendas.fdb");
    CreateDatabase(database, QStringLiteral(
        "create table tvendanfce (idvenda integer not null primary key, numeronfcce integer, serie integer,"
        " valortotalnfce numeric(15,2));\n"
        "insert into tvendanfce values (1, 7, 1, 10);\n"
        "insert into tvendanfce values (2, 8, 1, 25);\n"));
    window.Memo1->clear();
    window.Memo2->clear();
    window.EdtBase->setText(database);
    window.BtnTalloraClick();
    EXPECT_EQ(last().kind, "inform");
    EXPECT_EQ(last().text, QString::fromUtf8("Compara\xC3\xA7\xC3\xA3o conclu\xC3\xAD" "da: 2 linhas comparadas, 1 diferen\xC3\xA7" "a."));
    EXPECT_EQ(window.Memo2->toPlainText(), DatabaseComparison::kDifferentValue + "000000008\n");
    EXPECT_TRUE(dialogs.Texts("error").size() == (::geteuid() != 0 ? 3 : 2));
}

#include "ProgramRun.h"

#include <QThread>

namespace {

// What the command line prints for a tally, made from the window's panes and labels:
// the listing, "--", the duplicates, "--", the three results.
QString AsCommandLinePrints(const TFTalloraXML& window)
{
    return window.Memo1->toPlainText() + "--\n" + window.Memo2->toPlainText() + "--\n" + window.Label1->text() +
           window.LblQtde->text() + "\n" + window.Label3->text() + window.LblDuplicados->text() + "\n" +
           window.Label2->text() + " " + window.LblValor->text() + "\n";
}

// A folder of `count` invoices; every seventh repeats an earlier number.
void WriteMonth(const TestFolder& folder, int count)
{
    for (int i = 1; i <= count; ++i) {
        const QString number = QStringLiteral("%1").arg(i % 7 == 0 ? i - 3 : i, 9, 10, QChar(u'0'));
        const QString key = Key("001", number, QStringLiteral("%1").arg(12345678000100 + i, 14, 10, QChar(u'0')));
        folder.WriteInvoices(key, Invoice(key, QStringLiteral("%1.%2").arg(i).arg(i % 100, 2, 10, QChar(u'0'))));
    }
}

} // namespace

TEST(MainWindow, BatchedRunShowsWhatTheCommandLinePrintsAndOnlyOneRunAtATime)
{
    TestFolder folder;
    WriteMonth(folder, 60);
    FakeDialogs dialogs(false);
    ScriptedFiles files;
    TFTalloraXML window(&dialogs, &files);
    window.EdtCaminho->setText(folder.Path());

    // Slow passes, so that the panes and the labels are brought up to date during the run;
    // a second click and Enter in a field arrive during it and start nothing.
    int pass = 0;
    QStringList runningCounts;
    QList<int> progress;
    dialogs.onPass = [&] {
        ++pass;
        QThread::msleep(12);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.Running());
        EXPECT_EQ(window.BtnTallora->text(), TFTalloraXML::kCancelCaption);
        if (runningCounts.isEmpty() || runningCounts.back() != window.LblQtde->text())
            runningCounts << window.LblQtde->text();
        progress << window.PrgArquivos->value();
        if (pass == 20)
            QTest::keyClick(window.EdtCaminho, Qt::Key_Return);
    };
    window.BtnTalloraClick();
    EXPECT_EQ(pass, 60);  // one pass of the message loop per file, and one run only
    EXPECT_FALSE(window.Running());
    EXPECT_EQ(window.BtnTallora->text(), "Tallora");
    EXPECT_EQ(dialogs.Texts("question").size(), 1);
    // The count went up during the run, and the progress with it.
    EXPECT_GE(runningCounts.size(), 3) << runningCounts.join(' ').toStdString();
    EXPECT_EQ(window.PrgArquivos->maximum(), 60);
    EXPECT_GT(progress.back(), progress.front());

    // Exactly what the command line prints for the same folder, in the same locale.
    const QString locale = QLocale::system().name() == "C" ? QStringLiteral("C.UTF-8")
                                                            : QLocale::system().name() + QStringLiteral(".UTF-8");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LC_ALL"), locale);
    const ProgramRun cli = RunTalloraxml({"tally", folder.Path()}, environment);
    ASSERT_EQ(cli.status, 0) << cli.err.toStdString();
    EXPECT_EQ(AsCommandLinePrints(window), cli.out);
    EXPECT_EQ(window.LblDuplicados->text(), "8");
}

TEST(MainWindow, ACancelledRunKeepsAPrefixOfItsLinesAndSaysSo)
{
    TestFolder folder;
    WriteMonth(folder, 40);
    FakeDialogs dialogs(true);
    ScriptedFiles files;
    TFTalloraXML window(&dialogs, &files);
    window.EdtCaminho->setText(folder.Path());
    dialogs.onPass = {};
    window.BtnTalloraClick();
    const QStringList whole = window.Memo1->toPlainText().split('\n');
    window.Memo1->clear();
    window.Memo2->clear();
    dialogs.messages.clear();

    int pass = 0;
    dialogs.onPass = [&] {
        // The tally button is the cancel button now; clicked twice, it stops the one run.
        if (++pass == 11) {
            QTest::mouseClick(window.BtnTallora, Qt::LeftButton);
            QTest::mouseClick(window.BtnTallora, Qt::LeftButton);
        }
    };
    window.BtnTalloraClick();
    EXPECT_EQ(pass, 11);  // the file of that pass is listed; the next one is not taken
    const QStringList kept = window.Memo1->toPlainText().split('\n');
    ASSERT_EQ(kept.size(), 12);  // eleven lines and the final line break
    EXPECT_EQ(kept.mid(0, 11), whole.mid(0, 11));
    EXPECT_EQ(window.LblQtde->text(), "11");
    ASSERT_EQ(dialogs.messages.size(), 1u);  // no comparison question after a cancel
    EXPECT_EQ(dialogs.messages.back().kind, "inform");
    EXPECT_EQ(dialogs.messages.back().text, TFTalloraXML::kCancelled);
    EXPECT_EQ(dialogs.messages.back().detail, "11 de 40 arquivos lidos.");
    EXPECT_FALSE(window.Running());
    EXPECT_EQ(window.BtnTallora->text(), "Tallora");
}
