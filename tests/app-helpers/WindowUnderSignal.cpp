// The window as the program opens it, with a tally of a folder and its comparison with a
// database started at once and the question answered Yes: for the test that signals it
// while the comparison runs. Prints "comparando" when the comparison begins and each
// message it would show. Arguments: FOLDER DATABASE.
#include "app/db/EndOnSignal.h"
#include "app/gui/MainWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace {

class AnswerYes : public tallora::UserDialogs {
public:
    bool AskYesNo(const QString&, const QString&) override
    {
        std::puts("comparando");
        std::fflush(stdout);
        return true;
    }
    void Inform(const QString& text, const QString&, const QString&) override { Print(text); }
    void ShowError(const QString& text, const QString&, const QString&) override { Print(text); }
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    void BeginWait() override {}
    void EndWait() override {}

private:
    static void Print(const QString& text)
    {
        std::puts(text.toUtf8().constData());
        std::fflush(stdout);
    }
};

class NoFiles : public tallora::FileDialogs {
public:
    std::optional<QString> ChooseFolder(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> ChooseFile(QWidget*) override { return std::nullopt; }
};

} // namespace

int main(int argc, char** argv)
{
    tallora::CatchEndSignals();
    QApplication application(argc, argv);
    if (argc != 3)
        return 2;
    AnswerYes dialogs;
    NoFiles files;
    tallora::TFTalloraXML window(&dialogs, &files);
    window.EdtCaminho->setText(QString::fromLocal8Bit(argv[1]));
    window.EdtBase->setText(QString::fromLocal8Bit(argv[2]));
    tallora::EndWindowOnSignal(window);
    window.show();
    QTimer::singleShot(0, &window, &tallora::TFTalloraXML::BtnTalloraClick);
    const int status = application.exec();
    tallora::FinishProgram();
    return tallora::EndingSignal() != 0 ? 128 + tallora::EndingSignal() : status;
}
