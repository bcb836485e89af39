// The call watch follows the meeting-notes setting: it starts when the
// notes come on after launch and ends when they go off, without a restart.

#include "capture/WhereYouAre.h"
#include "meetings/CallWatching.h"
#include "meetings/MeetingNotesFeature.h"
#include "meetings/MeetingRecorder.h"
#include "meetings/MeetingReminder.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "platform/UserDefaults.h"
#include "shell/MeetingEquipment.h"

#include "tests/support/ModelEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(CallWatchSetting, TheWatchRunsExactlyWhileMeetingNotesAreOn) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    defaults.set(QString::fromLatin1(meetings::kMeetingNotesPreviewKey), true);
    test::ModelWorld world;
    AppModelEnv env = world.env();
    env.defaults = &defaults;
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    const auto watches = [&] {
        return modelObject(model)
            ->findChildren<meetings::CallWatching*>(QString(), Qt::FindDirectChildrenOnly)
            .size();
    };
    const auto setNotes = [&](bool on) {
        coreState(model).mutatePrefs([on](Preferences& p) { p.meetingNotes = on; });
    };

    setNotes(false);
    meetings::MeetingRecorder& recorder = meetings::MeetingRecorder::shared();
    recorder.onFinished = nullptr;
    recorder.onFailed = nullptr;
    // The settings re-apply after each change of them: still one follower,
    // so one change runs the watch once.
    for (int i = 0; i < 3; ++i)
        shell::followCallWatch(model);
    EXPECT_EQ(modelObject(model)
                  ->findChildren<QObject*>(QLatin1String(shell::kCallWatchFollower), Qt::FindDirectChildrenOnly)
                  .size(),
              1);
    EXPECT_EQ(watches(), 0);
    // On after launch: one watch, and the recorder reports to the model;
    // other changes of the settings keep them.
    setNotes(true);
    EXPECT_EQ(watches(), 1);
    EXPECT_TRUE(recorder.onFinished && recorder.onFailed);
    coreState(model).mutatePrefs([](Preferences& p) { p.globalShortcut = !p.globalShortcut; });
    EXPECT_EQ(watches(), 1);
    setNotes(false);
    EXPECT_EQ(watches(), 0);
    setNotes(true);
    EXPECT_EQ(watches(), 1);
    // Without the user-defaults gate the setting alone starts nothing.
    setNotes(false);
    defaults.set(QString::fromLatin1(meetings::kMeetingNotesPreviewKey), false);
    setNotes(true);
    EXPECT_EQ(watches(), 0);
}

// The call's note-taking prompt and the where-you-are panel's briefs keep one
// memory of what the user dealt with: a meeting whose brief was closed gets
// no call offer, and a call offer sent away keeps its meeting's brief away
// (or, without a meeting, further offers for half an hour).
TEST(CallWatchSetting, TheCallOfferAndTheMeetingBriefShareWhatTheUserDealtWith) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    windows::WhereYouArePanel& panel = windows::WhereYouArePanel::shared();
    meetings::MeetingReminder& reminder = meetings::MeetingReminder::shared();
    reminder.setWindowless(true);
    shell::startMeetingWatches(model);
    const Timestamp now = world.clock.now();
    Meeting briefed, called;
    briefed.id = QStringLiteral("briefed");
    called.id = QStringLiteral("called");

    panel.handledBriefs.insert(briefed.id); // its brief closed
    EXPECT_FALSE(reminder.callOfferAllowed(briefed, now));
    EXPECT_TRUE(reminder.callOfferAllowed(called, now));
    reminder.offerCall(called);
    reminder.notNow();
    EXPECT_TRUE(panel.handledBriefs.contains(called.id)) << "its brief shows no more";
    EXPECT_FALSE(reminder.callOfferAllowed(called, now + 1e6));

    reminder.offerCall(std::nullopt);
    reminder.notNow();
    EXPECT_FALSE(reminder.callOfferAllowed(std::nullopt, now + 1799));
    EXPECT_TRUE(reminder.callOfferAllowed(std::nullopt, now + 1800));
    panel.handledBriefs.clear();
    panel.lastPromptWithoutMeeting.reset();
}

} // namespace
} // namespace brx
