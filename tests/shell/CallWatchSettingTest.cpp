// The call watch follows the meeting-notes setting: it starts when the
// notes come on after launch and ends when they go off, without a restart.

#include "meetings/CallWatching.h"
#include "meetings/MeetingNotesFeature.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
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
    AppModel::Env env = world.env();
    env.defaults = &defaults;
    AppModel model(env);
    const auto watches = [&] {
        return model.findChildren<meetings::CallWatching*>(QString(), Qt::FindDirectChildrenOnly).size();
    };
    const auto setNotes = [&](bool on) { model.core().mutatePrefs([on](Preferences& p) { p.meetingNotes = on; }); };

    setNotes(false);
    shell::followCallWatch(model);
    EXPECT_EQ(watches(), 0);
    // On after launch: one watch; other changes of the settings keep it.
    setNotes(true);
    EXPECT_EQ(watches(), 1);
    model.core().mutatePrefs([](Preferences& p) { p.globalShortcut = !p.globalShortcut; });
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
