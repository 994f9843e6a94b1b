// Test runner for the Qt side: one QApplication on the offscreen platform.
#include "app/db/EndOnSignal.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // As the program does: the Firebird client's threads stopped before exit.
    tallora::FinishProgram();
    return status;
}
