// The call watch follows the meeting-notes setting: it starts when the
// notes come on after launch and ends when they go off, without a restart.

#include "meetings/CallWatching.h"
#include "meetings/MeetingNotesFeature.h"
#include "meetings/MeetingRecorder.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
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

} // namespace
} // namespace brx
