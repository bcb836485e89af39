#include "shell/WindowRegistry.h"

#include "platform/UserDefaults.h"
#include "state/Preferences.h"

#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

namespace brx::shell {
namespace {

struct LaunchCase {
    const char* name;
    // What is stored before the launch.
    std::function<void(UserDefaults&)> store;
    std::vector<QString> opened;
};

class LaunchWindows : public testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchWindows, FollowTheStoredFirstRun) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    GetParam().store(defaults);
    EXPECT_EQ(windowsAtLaunch(Preferences::load(defaults)), GetParam().opened);
}

void storeOnboarded(UserDefaults& defaults, bool onboarded) {
    Preferences p;
    p.hasOnboarded = onboarded;
    ASSERT_TRUE(p.save(defaults));
}

INSTANTIATE_TEST_SUITE_P(
    Stored, LaunchWindows,
    testing::Values(
        LaunchCase{"Nothing", [](UserDefaults&) {}, {QStringLiteral("welcome")}},
        LaunchCase{"NotOnboarded", [](UserDefaults& d) { storeOnboarded(d, false); }, {QStringLiteral("welcome")}},
        LaunchCase{"Onboarded", [](UserDefaults& d) { storeOnboarded(d, true); }, {QStringLiteral("main")}},
        LaunchCase{"Unreadable",
                   [](UserDefaults& d) { d.set(QStringLiteral("preferences"), QByteArray("{not json")); },
                   {QStringLiteral("welcome")}}),
    [](const testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace brx::shell
