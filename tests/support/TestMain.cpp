// Test entry shared by every test program: runs without a display unless one
// is asked for, inside a Qt application object.
#include "platform/AccountName.h"
#include "ui/Sounds.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Tests play no sound on the machine: every test starts with a sink that
// readies and plays nothing (a test that wants the sounds sets its own). Nor
// do they see the name of the account they run as.
struct NoSound : brx::SoundSink {
    bool load(const QString&) override { return true; }
    void play(const QString&) override {}
};

class QuietTests : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        brx::Sounds::shared().setSink(std::make_unique<NoSound>());
        brx::setAccountNameSource([] { return QString(); });
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuietTests);
    return RUN_ALL_TESTS();
}
