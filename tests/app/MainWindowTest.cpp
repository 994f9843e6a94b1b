#include "FakeDialogs.h"
#include "TestFolder.h"
#include "app/gui/MainWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    EXPECT_EQ(window.minimumSize(), window.maximumSize());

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

    QWidget* expected[] = {window.EdtCaminho, window.BtnCaminho, window.BtnTallora, window.Memo1,
                           window.EdtBase,    window.BtnBase,    window.Memo2};
    // The focus chain, followed from the first field, meets the controls in tab order.
    QList<QWidget*> order;
    QWidget* current = window.EdtCaminho;
    do {
        if (std::find(std::begin(expected), std::end(expected), current) != std::end(expected))
            order << current;
        current = current->nextInFocusChain();
    } while (current != window.EdtCaminho && order.size() < 20);
    EXPECT_EQ(order, QList<QWidget*>(std::begin(expected), std::end(expected)));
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

    // A line the user removes no longer counts; one typed by hand does.
    window.Memo1->setPlainText(key + "-typed ---------- x\n");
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
    EXPECT_EQ(pane.LineCount(), 3);
    EXPECT_EQ(pane.Line(1), "");
    EXPECT_EQ(pane.Line(2), "c");
    EXPECT_NE(pane.Revision(), start);

    // Typed text: a final line break starts no line; an append goes on a line of its own.
    edit.setPlainText("x\ny");
    EXPECT_EQ(pane.LineCount(), 2);
    pane.AppendLine("z");
    EXPECT_EQ(edit.toPlainText(), "x\ny\nz\n");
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
        EXPECT_EQ(asked, "The specified directory does not exist. Create it?");
        EXPECT_EQ(QDir(wanted).exists(), agree);
        EXPECT_EQ(picker.result(), agree ? QDialog::Accepted : QDialog::Rejected);
    }
    EXPECT_EQ(FolderPicker(base.path()).windowTitle(), "Select Directory");
}
