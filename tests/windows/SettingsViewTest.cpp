// The settings window: which tab shows for the stored tag and at what size,
// a tag set while the window is open, and the one coalesced save of the
// settings while it is shown.
#include "windows/SettingsView.h"

#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SettingsSave.h"
#include "platform/UserDefaults.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace brx::windows {
namespace {

// The six stored tags map to four tab positions: "fixes" shares index 2 with "agents", and a tag
// that names no tab, here "nothing", falls back to index 0. The result is used directly as an
// index into settingsTabs(), so it has to name an existing tab whatever was stored.
TEST(SettingsTabs, StoredTagsShowTheirTabAtItsSize) {
    struct Case {
        const char* stored;
        int index;
        int height;
    };
    for (const Case& c : {Case{"general", 0, 560}, Case{"accounts", 1, 640}, Case{"agents", 2, 600},
                          Case{"fixes", 2, 600}, Case{"advanced", 3, 560}, Case{"nothing", 0, 560}}) {
        SCOPED_TRACE(c.stored);
        const int index = settingsTabIndex(QString::fromLatin1(c.stored));
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(settingsTabs()[std::size_t(index)].width, 540);
        EXPECT_EQ(settingsTabs()[std::size_t(index)].height, c.height);
    }
}

// The members are built in the order they are declared and destroyed in reverse. env() reads world
// and defaults while modelOwned is being initialized, so both must stay above it, and the registry
// goes away before the engine and the model it was given.
class SettingsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The settings as stored before the window opens.
        coreState(model).mutatePrefs([](Preferences& p) { p.askAnywhere = true; });
        // Each test starts without a defaults file, so saved() can take the file's existence as a
        // write made since then.
        QFile::remove(defaults.filePath());
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QQuickWindow* open() {
        QQuickWindow* window = windows.open(QStringLiteral("settings"));
        settle();
        return window;
    }
    SettingsView* view(QQuickWindow* window) {
        return qvariant_cast<SettingsView*>(window->property("view"));
    }
    // Tells only that a write happened, not how many. A test that looks for a further write
    // removes the file first.
    bool saved() const { return QFile::exists(defaults.filePath()); }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    test::ModelWorld world;
    AppModelEnv env() {
        AppModelEnv e = world.env();
        // The model gets a pointer, not a copy, so a test can read back through the same defaults
        // what the model wrote.
        e.defaults = &defaults;
        return e;
    }
    OwnedModel modelOwned{env()};
    AppModel& model = *modelOwned;
    QQmlEngine engine;
    shell::WindowRegistry windows{engine, model};
};

TEST_F(SettingsWindowTest, FixesOpensAgentsAndStaysStoredUntilATabIsClicked) {
    listState(model).setSettingsTab(QStringLiteral("fixes"));
    QQuickWindow* window = open();
    ASSERT_TRUE(window);
    SettingsView* settings = view(window);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->currentPage(), QStringLiteral("AgentSettings"));
    EXPECT_EQ(window->width(), 540);
    EXPECT_EQ(window->height(), settings->tabBarHeight() + 600);
    // Opening shows the agents tab for "fixes" but must not rewrite the stored tag to "agents".
    EXPECT_EQ(listState(model).settingsTab(), QStringLiteral("fixes"));

    // Set while the window is open: the window follows.
    listState(model).setSettingsTab(QStringLiteral("accounts"));
    settle();
    EXPECT_EQ(settings->currentPage(), QStringLiteral("AccountSettings"));
    EXPECT_EQ(window->height(), settings->tabBarHeight() + 640);

    // Unlike opening, choosing a tab does store its tag: position 3 becomes "advanced".
    settings->choose(3);
    EXPECT_EQ(listState(model).settingsTab(), QStringLiteral("advanced"));
    // Closing and opening again keeps the tab; nothing of it is saved.
    window->close();
    settle();
    EXPECT_EQ(view(open())->currentPage(), QStringLiteral("AdvancedSettings"));
    EXPECT_FALSE(saved());
}

TEST_F(SettingsWindowTest, ChangesWhileShownAreSavedOnceAfterTheDelay) {
    QQuickWindow* window = open();
    ASSERT_TRUE(window);
    world.clock.advance(1);
    EXPECT_FALSE(saved()) << "opening the window saved the settings";

    // The delay counts from the first change and is not restarted by the second. The changes come
    // at 0 and at half the delay; after the second half a full delay has passed since the first
    // but only half since the second, and the file must be there with both.
    coreState(model).mutatePrefs([](Preferences& p) { p.askAnywhere = false; });
    world.clock.advance(kSettingsSaveDelay / 2);
    coreState(model).mutatePrefs([](Preferences& p) { p.addsSignature = false; });
    EXPECT_FALSE(saved());
    world.clock.advance(kSettingsSaveDelay / 2);
    ASSERT_TRUE(saved());
    const Preferences stored = Preferences::load(defaults);
    EXPECT_FALSE(stored.askAnywhere);
    EXPECT_FALSE(stored.addsSignature);
    // One write for both changes: none follows.
    QFile::remove(defaults.filePath());
    world.clock.advance(1);
    EXPECT_FALSE(saved());
}

TEST_F(SettingsWindowTest, ClosingWritesWhatIsPendingAndEditsAfterwardsAreNotSaved) {
    QQuickWindow* window = open();
    ASSERT_TRUE(window);
    coreState(model).mutatePrefs([](Preferences& p) { p.askAnywhere = false; });
    // The clock is not advanced between the change and the close, so the write has to come from
    // closing and not from the delay running out.
    window->close();
    settle();
    ASSERT_TRUE(saved());
    EXPECT_FALSE(Preferences::load(defaults).askAnywhere);

    QFile::remove(defaults.filePath());
    coreState(model).mutatePrefs([](Preferences& p) { p.askAnywhere = true; });
    world.clock.advance(1);
    EXPECT_FALSE(saved());
}

TEST_F(SettingsWindowTest, LeavingTheWindowWritesWhatIsPending) {
    QQuickWindow* window = open();
    ASSERT_TRUE(window);
    // The window must really be active first, or the other window taking over would not count as
    // leaving it.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    coreState(model).mutatePrefs([](Preferences& p) { p.askAnywhere = false; });
    QWindow other;
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(saved());
    EXPECT_FALSE(Preferences::load(defaults).askAnywhere);
}

TEST(SettingsSave, QuittingWritesWhatIsPending) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    test::ModelWorld world;
    AppModelEnv env = world.env();
    env.defaults = &defaults;
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    coreState(model).savingStopped = true;
    QFile::remove(defaults.filePath());
    coreState(model).mutatePrefs([](Preferences& p) { p.askAnywhere = true; });
    // No window is open here, so the test asks for the delayed save itself. The clock stands
    // still, which leaves willTerminate() to do the write before the delay is over.
    saveSettingsSoon(model);
    willTerminate(model);
    EXPECT_TRUE(Preferences::load(defaults).askAnywhere);
}

} // namespace
} // namespace brx::windows
