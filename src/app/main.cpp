// talloraxml: the window without arguments, the command line with them.
#include "app/CommandLine.h"
#include "app/MainWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc > 1) {
        QCoreApplication application(argc, argv);
        return tallora::RunCommandLine(QCoreApplication::arguments().mid(1));
    }
    const bool hasDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
                            std::getenv("QT_QPA_PLATFORM") != nullptr;
    if (!hasDisplay) {
        std::fputs("talloraxml: no display to open the window on; to tally a folder from the terminal use\n"
                   "  talloraxml tally FOLDER\n"
                   "Try 'talloraxml --help' for more information.\n",
                   stderr);
        return tallora::ExitUsage;
    }
    QApplication application(argc, argv);
    tallora::TFTalloraXML window;
    window.show();
    return application.exec();
}
