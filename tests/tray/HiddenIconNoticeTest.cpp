// The notice that the desktop shows no tray icon (offscreen: no tray): once,
// 8 seconds after the start, only after the first run and only when a
// notification server answers; its body names the shortcut only while it
// works.
#include "shell/HiddenIconNotice.h"

#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "platform/UserDefaults.h"
#include "shell/Tasks.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

// Drives the hidden-icon notice on a model whose notifier has been rewired: delivered
// notifications land in a vector, and the permission answer comes from a field the test can
// change. Each test case builds its own world, so the told flag, kept in a defaults file inside a
// temporary folder, starts out unset. The first test goes through the scheduled task and the fake
// clock; the others call shell::tellIconHidden directly with their own answer to whether the icon
// is hidden.
struct NoticeWorld {
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
    test::ModelWorld world;
    // The order of the members matters: env() reads world and takes the address of defaults, so
    // both must be built before the model, and they also outlive it.
    OwnedModel modelOwned{env()};
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;
    Notifier::Authorization allowed = Notifier::Authorization::authorized;

    AppModelEnv env() {
        AppModelEnv e = world.env();
        e.defaults = &defaults;
        return e;
    }
    NoticeWorld() {
        coreState(model).savingStopped = true;
        coreState(model).mutatePrefs([](Preferences& p) { p.hasOnboarded = true; });
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
        // Reads allowed at the time of the call, so a test can change it after construction.
        listState(model).notifier->authorization = [this] { return allowed; };
    }
    // A missing key counts as not told.
    bool told() const { return defaults.boolValue(QStringLiteral("iconHiddenTold")).value_or(false); }
};

TEST(HiddenIconNotice, ComesOnceEightSecondsAfterTheStartWithoutATray) {
    NoticeWorld w;
    test::quietTaskBeats(w.model, true);
    // Must come after the quieting call and before startTasks, so that the check runs on its real
    // default delay.
    taskBeats(w.model).menuBarCheck = shell::defaultTaskBeats().menuBarCheck;
    shell::startTasks(w.model);
    // 7.9 s and then 0.1 s bracket the delay: nothing at 7.9, the notice at 8.0.
    w.world.clock.advance(7.9);
    EXPECT_TRUE(w.posted.empty());
    w.world.clock.advance(0.1);
    ASSERT_TRUE(test::spinUntil([&] { return !w.posted.empty(); }));
    const Notifier::Notification& note = w.posted.front();
    EXPECT_EQ(note.identifier, QStringLiteral("icon-hidden"));
    EXPECT_EQ(note.title, QStringLiteral("Brenvix has no tray icon here"));
    EXPECT_EQ(note.weight, Notifier::Weight::needsYou);
    EXPECT_FALSE(note.link);
    EXPECT_TRUE(w.told());

    // The next start tells nothing.
    test::finish(shell::tellIconHidden(w.model));
    // The first notice set the told flag, so the count stays at one.
    EXPECT_EQ(w.posted.size(), 1u);
}

TEST(HiddenIconNotice, AnyFailedTestEndsItWithoutATrace) {
    struct Case {
        const char* name;
        bool onboarded;
        bool told;
        bool hidden;
        Notifier::Authorization allowed;
    };
    using A = Notifier::Authorization;
    // Each row breaks exactly one condition and leaves the others met, so an empty result can be
    // traced to that condition.
    const Case cases[] = {
        {"before the first run ends", false, false, true, A::authorized},
        {"told before", true, true, true, A::authorized},
        {"with a tray", true, false, false, A::authorized},
        {"without a notification server", true, false, true, A::denied},
        {"not asked yet", true, false, true, A::notDetermined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeWorld w;
        coreState(w.model).mutatePrefs([&](Preferences& p) { p.hasOnboarded = c.onboarded; });
        if (c.told)
            w.defaults.set(QStringLiteral("iconHiddenTold"), true);
        w.allowed = c.allowed;
        test::finish(shell::tellIconHidden(w.model, [&] { return c.hidden; }));
        EXPECT_TRUE(w.posted.empty());
        // An attempt that posts nothing must leave the flag as it was, or the single notice would
        // be used up unseen.
        EXPECT_EQ(w.told(), c.told);
    }
}

TEST(HiddenIconNotice, NamesTheShortcutOnlyWhileItWorks) {
    struct Case {
        bool setting;
        bool registered;
        const char* body;
    };
    const char* withKey = "Press Ctrl+Alt+Space to open Brenvix from any app, or click here.";
    const char* withoutKey = "Open Brenvix again from your apps, or click here.";
    // The shortcut is named only if the setting is on and the registration succeeded; either one
    // alone gives the plain text.
    for (const Case& c : {Case{true, true, withKey}, Case{true, false, withoutKey}, Case{false, true, withoutKey}}) {
        SCOPED_TRACE(testing::Message() << c.setting << c.registered);
        NoticeWorld w;
        // Provisional permission is enough for the notice to be posted.
        w.allowed = Notifier::Authorization::provisional;
        coreState(w.model).mutatePrefs([&](Preferences& p) { p.globalShortcut = c.setting; });
        listState(w.model).setShortcutRegistered(c.registered);
        test::finish(shell::tellIconHidden(w.model, [] { return true; }));
        ASSERT_EQ(w.posted.size(), 1u);
        EXPECT_EQ(w.posted.front().body, QString::fromLatin1(c.body));
    }
}

} // namespace
} // namespace brx
