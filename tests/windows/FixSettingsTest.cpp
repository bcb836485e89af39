// The "Bug reports" section: the picker's rows with a saved tracker that the
// choices lack, its help text, and choosing or clearing the tracker, which
// shows or hides the auto-start section.

#include "windows/FixSettings.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"

#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {
namespace fix_settings {

const FixTracker kTeam{FiledIssue::Tracker::linear, QStringLiteral("team-1"), QStringLiteral("Platform")};

struct Section : test::ServedModelWithSecrets {
    windows::FixSettingsModel view;
    Section() { view.setModel(model.get()); }
    QStringList labels() const {
        QStringList out;
        for (const QVariant& row : view.rows())
            out << row.toMap().value(QStringLiteral("label")).toString();
        return out;
    }
    QString help() const { return view.texts().value(QStringLiteral("help")).toString(); }
    void save(std::optional<FixTracker> t) {
        coreState(*model).mutatePrefs([&](Preferences& p) { p.fixTracker = t; });
    }
};

TEST(FixSettings, WithNothingConnectedOnlyTheEmptyChoiceIsOffered) {
    Section s;
    EXPECT_EQ(s.labels(), QStringList{"Choose a repository or team"});
    EXPECT_TRUE(s.view.nothingConnected());
    EXPECT_FALSE(s.view.autoStart()->shown());
    EXPECT_EQ(s.help(), "Where File issue on a fix card files it. Nothing is filed until you click it.");
}

TEST(FixSettings, ASavedTrackerTheChoicesLackStaysVisibleAndChosen) {
    Section s;
    sourcesState(*s.model).setSecrets({{QString(Keychain::githubToken), QStringLiteral("ghp")},
                                       {QString(Keychain::linearApiKey), QStringLiteral("lin")}});
    agentsState(*s.model).setFixRepositories(
        TextList{QStringLiteral("acme/app"), QStringLiteral("acme/web")});
    s.save(kTeam);
    EXPECT_EQ(s.labels(), (QStringList{"Choose a repository or team", "Platform (Linear)", "GitHub", "acme/app", "acme/web"}));
    EXPECT_EQ(s.view.current(), 1);
    EXPECT_TRUE(s.view.autoStart()->shown());
    EXPECT_TRUE(s.view.autoStart()->linear());
    EXPECT_TRUE(s.view.githubConnected());

    s.view.choose(2); // the header
    EXPECT_EQ(coreState(*s.model).prefs().fixTracker, kTeam);
    s.view.choose(4);
    const FixTracker web{FiledIssue::Tracker::github, QStringLiteral("acme/web"), QStringLiteral("acme/web")};
    EXPECT_EQ(coreState(*s.model).prefs().fixTracker, web);
    EXPECT_EQ(s.labels(), (QStringList{"Choose a repository or team", "GitHub", "acme/app", "acme/web"}));
    EXPECT_EQ(s.view.current(), 3);
    EXPECT_FALSE(s.view.autoStart()->linear());

    FixAutoStart on;
    on.isOn = true;
    coreState(*s.model).mutatePrefs(
        [&](Preferences& p) { p.fixAutoStart[trackers::autoStartKey(web.tracker, web.id)] = on; });
    EXPECT_EQ(s.help(), "Where File issue on a fix card files it. Fixes from people you know are filed on their own, "
                        "below; others wait for you to click it. In Linear, it's filed with your key, unassigned.");
    // The simple look's settings say it shorter.
    s.view.setSimpleLook(true);
    EXPECT_EQ(s.help(), "Where File issue on a fix card files it. Fixes from people you know are filed on their own, "
                        "below; others wait for you to click it.");
    EXPECT_EQ(s.view.texts().value(QStringLiteral("approveHelp")).toString(),
              "Open your GitHub installations to approve BrenvixAI's Issues: write permission, once");
    s.view.setSimpleLook(false);

    s.view.choose(0);
    EXPECT_FALSE(coreState(*s.model).prefs().fixTracker);
    EXPECT_FALSE(s.view.autoStart()->shown());
}

} // namespace fix_settings
} // namespace
} // namespace brx
