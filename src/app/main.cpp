// talloraxml: the window without arguments, the command line with them.
#include "app/cli/CommandLine.h"
#include "app/db/EndOnSignal.h"
#include "app/gui/MainWindow.h"
#include "app/gui/WidgetDialogs.h"
#include "app/platform/Platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMetaObject>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
    tallora::CatchEndSignals();
#ifdef __GLIBC__
    // Every file of a tally needs a few buffers of tens of kilobytes that are freed again
    // before the next file: keep the freed memory instead of handing it back to the
    // system after each file and asking for it again.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
#endif
    if (argc > 1) {
        QCoreApplication application(argc, argv);
        tallora::platform::PrepareConsole();
        // On the command line a signal ends the program at once (connections closed, the
        // Firebird client shut down first).
        tallora::EndOnSignal(nullptr);
        const int status = tallora::RunCommandLine(QCoreApplication::arguments().mid(1));
        tallora::FinishProgram();
        return status;
    }
    if (!tallora::platform::HasDisplay()) {
        std::fputs("talloraxml: no display to open the window on; to tally a folder from the terminal use\n"
                   "  talloraxml tally FOLDER\n"
                   "Try 'talloraxml --help' for more information.\n",
                   stderr);
        return tallora::ExitUsage;
    }
    QApplication application(argc, argv);
    tallora::LoadQtTranslations();
    // The menu entry and the icon that the installed program comes with (hicolor theme).
    QGuiApplication::setDesktopFileName(QStringLiteral("talloraxml"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("talloraxml")));
    tallora::TFTalloraXML window;
    // A signal closes the window as the user would, then the program ends.
    tallora::EndWindowOnSignal(window);
    window.show();
    const int status = application.exec();
    tallora::FinishProgram();
    return tallora::EndingSignal() != 0 ? 128 + tallora::EndingSignal() : status;
}
