// The record of the Slack workspace and user the connection belongs to.

#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "platform/UserDefaults.h"
#include "slack/SlackWorkspace.h"
#include "tests/support/ModelEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::slack_workspace {
namespace {

// The order of the members matters: the defaults file lives in `dir`, and the model's environment
// holds a pointer to `defaults`. Destruction runs in reverse, so the model goes before what it
// points to.
struct WorkspaceWorld {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    ModelHolder model;

    explicit WorkspaceWorld(std::optional<QString> stored) {
        AppModelEnv env = test::modelEnv();
        env.defaults = &defaults;
        model = makeModel(env);
        coreState(*model).mutatePrefs([&](Preferences& p) { p.slackWorkspace = stored; });
        // Something read from Slack, and synced connections of two workspaces.
        sourcesState(*model).slackDMPartners = {{QStringLiteral("D1"), QStringLiteral("U9")}};
        syncState(*model).connectionSync.versions = {{"slack|T1:U1", 3}, {"slack|T2:U2", 4}, {"github|x", 5}};
        syncState(*model).connectionSync.kept = {{"slack|T1:U1", "a"}, {"google|me@x.example", "b"}};
    }
    // Tells whether preferences reached the disk. It starts false, because setting them up in the
    // constructor must not write the file, and the cases without a change rely on that.
    bool saved() const { return QFile::exists(defaults.filePath()); }
    // The one direct-message partner set in the constructor stands for everything read from Slack.
    bool forgot() const { return sourcesState(*model).slackDMPartners.empty(); }
};

// The record has the form team:user. Going from T1:U1 to T2:U2 or to T1:U3 drops the version of
// slack|T1:U1, queues its kept connection for removal and leaves slack|T2:U2 alone. An empty team
// id changes nothing, even though the user differs.
TEST(SlackWorkspace, SameAgainFirstTimeAndSwitching) {
    struct Case {
        const char* name;
        std::optional<QString> stored;
        QString user, team;
        std::optional<QString> after;
        bool saved, forgot;
        std::vector<QString> versionsLeft;
        // Queued for deletion from the account: the kept connections of
        // the other workspaces.
        std::vector<QString> removals;
    } const cases[] = {
        {"same workspace and user", "T1:U1", "U1", "T1", "T1:U1", false, false,
         {"github|x", "slack|T1:U1", "slack|T2:U2"}, {}},
        {"first connection", std::nullopt, "U1", "T1", "T1:U1", true, false,
         {"github|x", "slack|T1:U1", "slack|T2:U2"}, {}},
        {"another workspace", "T1:U1", "U2", "T2", "T2:U2", true, true, {"github|x", "slack|T2:U2"},
         {"slack|T1:U1"}},
        {"same workspace, another user", "T1:U1", "U3", "T1", "T1:U3", true, true, {"github|x", "slack|T2:U2"},
         {"slack|T1:U1"}},
        {"no team id", "T1:U1", "U2", "", "T1:U1", false, false, {"github|x", "slack|T1:U1", "slack|T2:U2"}, {}},
    };
    for (const Case& c : cases) {
        WorkspaceWorld w(c.stored);
        slack::noteSlackWorkspace(*w.model, c.user, c.team);
        EXPECT_EQ(coreState(*w.model).prefs().slackWorkspace, c.after) << c.name;
        EXPECT_EQ(w.saved(), c.saved) << c.name;
        EXPECT_EQ(w.forgot(), c.forgot) << c.name;
        std::vector<QString> left;
        // The map yields its keys in sorted order, which is why the expected lists put github
        // before slack and T1 before T2.
        for (const auto& [key, version] : syncState(*w.model).connectionSync.versions)
            left.push_back(key);
        EXPECT_EQ(left, c.versionsLeft) << c.name;
        EXPECT_EQ(syncState(*w.model).connectionSync.removals, c.removals) << c.name;
        // Where no removal is expected the condition is false whatever is kept, so this line tests
        // just the switching cases.
        EXPECT_FALSE(syncState(*w.model).connectionSync.kept.contains(QStringLiteral("slack|T1:U1")) &&
                     !c.removals.empty())
            << c.name;
        // The other workspaces' kept connections go with them; other
        // services stay.
        EXPECT_TRUE(syncState(*w.model).connectionSync.kept.contains(QStringLiteral("google|me@x.example")))
            << c.name;
    }
}

} // namespace
} // namespace brx::slack_workspace
