// The simple look's settings window: the settings scene picks it by the
// look, its tabs and their sizes, the tab stored in the model, and the save
// of the settings while it is shown.
#include "windows/SimpleSettingsWindow.h"

#include "foundation/Keychain.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SettingsSave.h"
#include "model/SourcesState.h"
#include "platform/UserDefaults.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "windows/AccountSettingsPage.h"

#include <QFile>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace brx::windows {
namespace {

// settingsTabIndex() turns the stored tag into a row number of simpleSettingsTabs(). "fixes" has
// no tab of its own and lands on the Agents row, and an empty tag lands on General, so the case
// {"", "GeneralSettings", 560} covers a model with no tab stored.
TEST(SimpleSettingsTabs, StoredTagsShowTheirTabAtItsSize) {
    struct Case {
        const char* stored;
        const char* page;
        int height;
    };
    for (const Case& c : {Case{"general", "GeneralSettings", 560}, Case{"accounts", "AccountSettings", 640},
                          Case{"agents", "AgentSettings", 600}, Case{"fixes", "AgentSettings", 600},
                          Case{"advanced", "AdvancedSettings", 600}, Case{"", "GeneralSettings", 560}}) {
        SCOPED_TRACE(c.stored);
        // The index is used without a range check, so settingsTabIndex() has to give a valid row
        // for each tag here. A result of -1 would become a huge subscript through the cast.
        const SettingsTab& tab = simpleSettingsTabs()[std::size_t(settingsTabIndex(QString::fromLatin1(c.stored)))];
        EXPECT_EQ(tab.page, QString::fromLatin1(c.page));
        EXPECT_EQ(tab.width, 540);
        EXPECT_EQ(tab.height, c.height);
    }
    // The full look's window keeps its own Advanced height.
    EXPECT_EQ(settingsTabs()[3].height, 560);
}

// The members depend on each other in the order they are declared: the defaults file lies in dir,
// env() hands the defaults to the model, and the registry refers to the engine and the model. They
// are destroyed in reverse, so the registry goes before what it refers to.
class SimpleSettingsWindowTest : public ::testing::Test {
  protected:
    // The file is removed last, so that a save made while the model was built or the look was set
    // does not make saved() true at the start of a test.
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        look(true, false);
        QFile::remove(defaults.filePath());
    }
    void look(bool simpleWindow, bool classicLook) {
        coreState(model).mutatePrefs([=](Preferences& p) {
            p.simpleWindow = simpleWindow;
            p.classicLook = classicLook;
        });
    }
    // One round may post events that only a later round handles, hence several rounds.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QQuickWindow* open() {
        QQuickWindow* window = windows.open(QStringLiteral("settings"));
        settle();
        return window;
    }
    // Gives null for a null window and for a view of another type. simple() is then false as well,
    // so ASSERT_TRUE(simple(open())) also catches a window that did not open.
    static SettingsView* view(QQuickWindow* window) {
        return window ? qvariant_cast<SettingsView*>(window->property("view")) : nullptr;
    }
    static bool simple(QQuickWindow* window) { return qobject_cast<SimpleSettingsView*>(view(window)) != nullptr; }
    bool saved() const { return QFile::exists(defaults.filePath()); }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    test::ModelWorld world;
    // Runs while modelOwned is being initialised, so defaults and world must stay declared above
    // it. Only the defaults are replaced; that makes the model write to the file that saved()
    // looks for.
    AppModelEnv env() {
        AppModelEnv e = world.env();
        e.defaults = &defaults;
        return e;
    }
    OwnedModel modelOwned{env()};
    AppModel& model = *modelOwned;
    QQmlEngine engine;
    shell::WindowRegistry windows{engine, model};
};

// The simple view needs simpleWindow on and classicLook off; {true, true} gives the full one. The
// last case repeats the first, to show that the simple window comes back after full ones.
TEST_F(SimpleSettingsWindowTest, TheSceneShowsTheWindowOfTheLookChosenWhenItOpens) {
    struct Case {
        bool simpleWindow;
        bool classicLook;
        bool simple;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                          Case{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.simpleWindow << c.classicLook);
        look(c.simpleWindow, c.classicLook);
        QQuickWindow* window = open();
        ASSERT_TRUE(window);
        EXPECT_EQ(simple(window), c.simple);
        // Its Accounts tab follows the look too.
        const auto* accounts = window->property("accountsPage").value<AccountSettingsPage*>();
        ASSERT_TRUE(accounts);
        EXPECT_EQ(accounts->look(), c.simple ? SettingsLook::simple : SettingsLook::full);
        // Without the close, the next open() would return this same window and the next look would
        // not be tried, as the end of the test shows.
        window->close();
        settle();
    }
    // A window that is shown stays as it is until it closes.
    QQuickWindow* shown = open();
    look(false, false);
    EXPECT_EQ(open(), shown);
    EXPECT_TRUE(simple(shown));
}

TEST_F(SimpleSettingsWindowTest, FixesOpensAgentsAndTheWindowFollowsTheStoredTab) {
    listState(model).setSettingsTab(QStringLiteral("fixes"));
    QQuickWindow* window = open();
    ASSERT_TRUE(simple(window));
    SettingsView* settings = view(window);
    EXPECT_EQ(settings->currentPage(), QStringLiteral("AgentSettings"));
    EXPECT_EQ(window->width(), 540);
    // The window is as tall as the tab bar plus the page's own height, here the 600 of Agents.
    EXPECT_EQ(window->height(), settings->tabBarHeight() + 600);

    listState(model).setSettingsTab(QStringLiteral("accounts"));
    settle();
    EXPECT_EQ(window->height(), settings->tabBarHeight() + 640);
    // Tabs count from 0, so 3 is Advanced. There is no settle() after the call: the stored tag and
    // the height, from 640 down to 600, must both change within it.
    settings->choose(3);
    EXPECT_EQ(listState(model).settingsTab(), QStringLiteral("advanced"));
    EXPECT_EQ(window->height(), settings->tabBarHeight() + 600);
    window->close();
    settle();
    EXPECT_EQ(view(open())->currentPage(), QStringLiteral("AdvancedSettings"));
    EXPECT_FALSE(saved()) << "opening the window or choosing a tab saved the settings";
}

TEST_F(SimpleSettingsWindowTest, ASwitchTurnedOnAndOffWhileShownIsSavedBothTimes) {
    ASSERT_TRUE(simple(open()));
    coreState(model).mutatePrefs([](Preferences& p) { p.softSounds = !p.softSounds; });
    // Read back rather than assumed, so the test holds whatever the default is. If softSounds
    // starts false, the file must hold true after the first delay and false after the second.
    const bool changed = coreState(model).prefs().softSounds;
    world.clock.advance(kSettingsSaveDelay);
    ASSERT_TRUE(saved());
    EXPECT_EQ(Preferences::load(defaults).softSounds, changed);

    // This brings the setting back to its value from when the window opened. A save that compared
    // only with that first value would skip it and leave the file wrong.
    coreState(model).mutatePrefs([](Preferences& p) { p.softSounds = !p.softSounds; });
    world.clock.advance(kSettingsSaveDelay);
    EXPECT_EQ(Preferences::load(defaults).softSounds, !changed);
}

// The Agents tab holds the fix settings in the simple look's group, and no
// item of the window holds the stored Cursor key.
TEST_F(SimpleSettingsWindowTest, TheAgentsTabShowsTheFixSettingsWithoutTheKey) {
    const QString key = QStringLiteral("cursor-secret-4711");
    sourcesState(model).mutateSecrets(
        [&](TextMap<QString>& all) { all[QString(Keychain::cursorApiKey)] = key; });
    listState(model).setSettingsTab(QStringLiteral("agents"));
    QQuickWindow* window = open();
    ASSERT_TRUE(simple(window));
    bool simpleGroup = false;
    std::vector<QQuickItem*> walk{window->contentItem()};
    while (!walk.empty()) {
        QQuickItem* item = walk.back();
        walk.pop_back();
        // The class name of a QML type carries a generated suffix, so only its start can be
        // compared.
        simpleGroup = simpleGroup || QString::fromLatin1(item->metaObject()->className()).startsWith(u"SimpleFixSettings");
        const QMetaObject* meta = item->metaObject();
        // The property count includes inherited properties, so each item is read through all its
        // base classes too.
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QVariant value = meta->property(i).read(item);
            if (value.metaType() == QMetaType::fromType<QString>()) {
                EXPECT_FALSE(value.toString().contains(key)) << meta->className() << "." << meta->property(i).name();
            }
        }
        for (QQuickItem* child : item->childItems())
            walk.push_back(child);
    }
    EXPECT_TRUE(simpleGroup);
}

} // namespace
} // namespace brx::windows
