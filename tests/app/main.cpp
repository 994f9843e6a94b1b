// Test runner for the Qt side: one QApplication on the offscreen platform.
#include "app/db/EndOnSignal.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The users' locale, whatever the caller's: the window's figures (QLocale::system())
    // are Brazilian, the C library's texts Portuguese where the locale is generated.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QApplication app(argc, argv);
    // Qt has set the C library's locale from the environment; the tests read the
    // program's JSON with the C library's number rules, which must keep the point.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // As the program does: the Firebird client's threads stopped before exit.
    tallora::FinishProgram();
    return status;
}
