// Test entry of the programs that make widgets (the tray, its menu and its
// panel): as TestMain.cpp, inside a widgets application.
#include "platform/AccountName.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // No test sees the name of the account it runs as.
    brx::setAccountNameSource([] { return QString(); });
    return RUN_ALL_TESTS();
}
