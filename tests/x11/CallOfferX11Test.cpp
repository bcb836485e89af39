// The app's meeting watches on a real X server, as a new user meets them: in
// a fresh home, with the notes preview on, the call notes switch of the
// settings turned on (which sets up the meeting recorder, the reminder and
// the call watch as the program does), a call program starts recording from
// the microphone on a PulseAudio server of the test's own (pacat with a call
// program's id), and within 10 s of the model's clock the reminder's window
// shows "On a call". Turned off, the window goes. Runs as CTest's
// x11-call-offer, in a process of its own: the watches are the process's.
#include "meetings/MeetingReminder.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/UserDefaults.h"
#include "tests/platform/PrivatePulse.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/WindowItems.h"
#include "tests/x11/AppWindowsX11.h"
#include "ui/GlobalHotKey.h"
#include "windows/DictationSettings.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"

#include <QProcess>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace brx::call_offer_x11_test {
namespace {

using meetings::MeetingReminder;
using meetings::ReminderPrompt;

struct CallOfferX11 : test::AppWindowsX11 {};

TEST_F(CallOfferX11, ACallProgramsStreamRaisesTheOnACallWindowWithinTenSeconds) {
    test::PrivatePulse pulse;
    if (!pulse.running()) {
        GTEST_SKIP() << "no private PulseAudio server could be started (pulseaudio, dbus-daemon)";
    }
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    defaults.set(QString::fromLatin1(windows::kMeetingNotesPreviewKey), true);
    test::ModelWorld world;
    AppModelEnv env = world.env();
    env.defaults = &defaults;
    env.secrets = &secrets;
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    coreState(model).savingStopped = true;
    GlobalHotKey keys;
    modelHotKeys(model) = &keys;

    windows::Dictation dictation;
    windows::DictationSettingsView settings;
    settings.setModel(model, dictation);
    ASSERT_TRUE(settings.callNotesShown());
    settings.setSwitch(QStringLiteral("meetingNotes"), true);
    ASSERT_TRUE(coreState(model).prefs().meetingNotes);
    MeetingReminder& reminder = MeetingReminder::shared();
    EXPECT_FALSE(reminder.prompt());

    QProcess call;
    call.start(QStringLiteral("pacat"), {QStringLiteral("--record"), QStringLiteral("--device=tone"),
                                         QStringLiteral("--property=application.id=us.zoom.xos"),
                                         QStringLiteral("/dev/null")});
    ASSERT_TRUE(call.waitForStarted(5000));
    // The stream is up before the clock moves.
    QTest::qWait(500);
    double seconds = 0;
    while (seconds < 10 && !reminder.prompt()) {
        const int waits = world.clock.pendingWaits();
        world.clock.advance(1);
        seconds += 1;
        // A cycle's probe answers from a thread of its own, then the next
        // cycle's wait is set (a wait that was due once is not set again).
        (void)QTest::qWaitFor([&] { return world.clock.pendingWaits() >= waits; }, 2000);
    }
    ASSERT_TRUE(reminder.prompt()) << "no offer within 10 s of the clock";
    EXPECT_EQ(reminder.prompt()->which, ReminderPrompt::Case::call);
    EXPECT_LE(seconds, 10);
    QQuickView* window = reminder.panelWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isExposed(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::showsLine(window, QStringLiteral("On a call")); }, 5000));

    // The switch turned off: the offer goes with the watches.
    settings.setSwitch(QStringLiteral("meetingNotes"), false);
    EXPECT_FALSE(reminder.prompt());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reminder.panelWindow() || !reminder.panelWindow()->isVisible(); }, 5000));
    call.kill();
    call.waitForFinished(5000);
}

} // namespace
} // namespace brx::call_offer_x11_test
