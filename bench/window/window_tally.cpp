// window_tally FOLDER: opens the program's window (on the display Qt is given: offscreen
// or Xvfb), clicks its tally button once on FOLDER, declines the comparison, and prints
// the time the click took and the three results. The run goes exactly as a user's does:
// the same window, the same pass of the message loop per file, the same panes.
#include "app/engine/UserDialogs.h"
#include "app/gui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>

namespace {

// The user who declines the comparison; any message is printed, and the run counts as failed.
class Declining : public tallora::UserDialogs {
public:
    bool AskYesNo(const QString&, const QString&) override { return false; }
    void Inform(const QString& text, const QString&, const QString& detail) override { Print(text, detail); }
    void ShowError(const QString& text, const QString&, const QString& detail) override { Print(text, detail); }
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    void BeginWait() override {}
    void EndWait() override {}
    bool failed = false;

private:
    void Print(const QString& text, const QString& detail)
    {
        std::fprintf(stderr, "window_tally: %s %s\n", qPrintable(text), qPrintable(detail));
        failed = true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: window_tally FOLDER\n", stderr);
        return 2;
    }
    Declining dialogs;
    tallora::TFTalloraXML window(&dialogs);
    window.show();
    QCoreApplication::processEvents();
    window.EdtCaminho->setText(QString::fromLocal8Bit(argv[1]));

    QElapsedTimer timer;
    timer.start();
    window.BtnTalloraClick();
    QCoreApplication::processEvents();  // the last lines drawn
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%.3f s\n%s%s\n%s%s\n%s %s\n", seconds, qPrintable(window.Label1->text()),
                qPrintable(window.LblQtde->text()), qPrintable(window.Label3->text()),
                qPrintable(window.LblDuplicados->text()), qPrintable(window.Label2->text()),
                qPrintable(window.LblValor->text()));
    return dialogs.failed ? 1 : 0;
}
