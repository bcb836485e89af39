// The auto-start settings of a fix tracker: what a tracker still needs, the
// status line under its switch, turning it on and off, and the checks that
// feed that line (Claude's workflow on a fake GitHub, the agent users on a
// fake Linear).

#include "trackers/AutoStartSettings.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/records/CodingAgent.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "platform/SecretStore.h"
#include "state/Preferences.h"
#include "trackers/AutoStartChecks.h"
#include "trackers/CursorClient.h"
#include "trackers/LinearClient.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/ServedModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {
namespace auto_start {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const FixTracker kGitHub{FiledIssue::Tracker::github, QStringLiteral("acme/app"), QStringLiteral("App")};
const FixTracker kLinear{FiledIssue::Tracker::linear, QStringLiteral("team-1"), QStringLiteral("Platform")};
// Holds the id of kGitHub in its middle, so it must follow any change to that tracker; the checks
// below count requests by this exact path.
const QString kFolder = QStringLiteral("/github/repos/acme/app/contents/.github/workflows");

struct World : test::ServedModel {
    void secret(QLatin1StringView name, const QString& value) {
        // Sets one entry and leaves the others, so a test can add several keys in turn. The value
        // goes into what the model holds and no keyring is written.
        sourcesState(*model).mutateSecrets([&](TextMap<QString>& all) { all[QString(name)] = value; });
    }
    FixAutoStart settings(const FixTracker& t = kGitHub) const {
        return trackers::fixAutoStart(*model, t.tracker, t.id);
    }
    // Writes the preference directly, past the checks in storeFixAutoStart. That lets a test begin
    // with auto start on in a state where those checks would have switched it off.
    void store(FixAutoStart s, const FixTracker& t = kGitHub) {
        coreState(*model).mutatePrefs(
            [&](Preferences& p) { p.fixAutoStart[trackers::autoStartKey(t.tracker, t.id)] = s; });
    }
    // Plants an answer as if the check had already run, without a request. It is kept under the
    // repository's id, the same key checkClaudeWorkflow fills.
    void workflow(GitHubWorkflowCheck check) {
        agentsState(*model).mutateClaudeWorkflows(
            [&](TextMap<GitHubWorkflowCheck>& all) { all[kGitHub.id] = check; });
    }
};

FixAutoStart withAgent(std::optional<CodingAgent> agent) {
    FixAutoStart s;
    s.agent = agent;
    return s;
}

TEST(AutoStartSettings, WhatATrackerStillNeeds) {
    struct Row {
        const char* name;
        FiledIssue::Tracker kind;
        FixAutoStart settings;
        std::optional<QString> githubToken;
        std::optional<QString> cursorKey;
        std::optional<QString> problem;
    };
    FixAutoStart delegated;
    delegated.delegate = LinearAgentUser{QStringLiteral("u1"), QStringLiteral("Codex")};
    // Differs from the delegated settings by the repository alone, so the two Linear rows without
    // GitHub show what naming one changes: with it nothing is missing, without it GitHub must be
    // connected first.
    FixAutoStart delegatedWithRepo = delegated;
    delegatedWithRepo.repo = QStringLiteral("acme/app");
    // Has all the other choices made, so the complaint its row expects can only come from Codex
    // not being an agent that GitHub auto start accepts.
    FixAutoStart everything = withAgent(CodingAgent::codex);
    everything.workflowConfirmed = true;
    everything.repo = QStringLiteral("acme/app");
    everything.delegate = delegated.delegate;
    // The last column is the expected message, with none meaning ready. The rows also fix the
    // order of the questions: the first lacks both a delegate and a repository and must be asked
    // for the delegate, and the third lacks GitHub and a repository and must be asked for GitHub.
    const Row rows[] = {
        {"Linear, no delegate", FiledIssue::Tracker::linear, {}, QStringLiteral("t"), {},
         QStringLiteral("Choose the agent in Linear to delegate to.")},
        {"Linear with a repository, no GitHub", FiledIssue::Tracker::linear, delegatedWithRepo, {}, {}, std::nullopt},
        {"Linear without a repository or GitHub", FiledIssue::Tracker::linear, delegated, {}, {},
         QStringLiteral("Connect GitHub first: Brenvix follows the agent's pull request there.")},
        {"Linear without a repository", FiledIssue::Tracker::linear, delegated, QStringLiteral("t"), {},
         QStringLiteral("Choose the repository its pull requests open in.")},
        {"Claude Code", FiledIssue::Tracker::github, withAgent(CodingAgent::claudeCode), {}, {}, std::nullopt},
        {"Cursor with a key", FiledIssue::Tracker::github, withAgent(CodingAgent::cursor), {}, QStringLiteral("k"),
         std::nullopt},
        {"Cursor with an empty key", FiledIssue::Tracker::github, withAgent(CodingAgent::cursor), {}, QString(),
         QStringLiteral("Paste a Cursor API key first.")},
        {"Codex, everything else set", FiledIssue::Tracker::github, everything, QStringLiteral("t"), QStringLiteral("k"),
         QStringLiteral("Choose the agent that fixes them.")},
        {"no agent", FiledIssue::Tracker::github, {}, {}, {}, QStringLiteral("Choose the agent that fixes them.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        if (row.githubToken)
            w.secret(Keychain::githubToken, *row.githubToken);
        // An absent key leaves no entry at all, while the row with an empty key stores an empty
        // string. Both count as having no key, but only the second shows that the text is looked
        // at and not just the entry.
        if (row.cursorKey)
            w.secret(Keychain::cursorApiKey, *row.cursorKey);
        // The settings are passed in rather than stored first, so the answer depends on the row
        // and the secrets alone.
        EXPECT_EQ(trackers::autoStartSetupProblem(*w.model, row.settings, row.kind), row.problem);
    }
}

// Turning on waits for the workflow check; a missing workflow keeps auto
// start off, a confirmed unreadable one lets it on; off always goes.
TEST(AutoStartSettings, TurningOnFollowsTheStatusLine) {
    World w;
    w.store(withAgent(CodingAgent::claudeCode));
    // No answer is held yet for this repository, and not knowing is treated like a problem: the
    // line says so and the switch refuses.
    EXPECT_EQ(trackers::autoStartNote(*w.model, kGitHub), QStringLiteral("Checking App for Claude's workflow…"));
    EXPECT_FALSE(trackers::setAutoStart(*w.model, true, kGitHub));
    EXPECT_FALSE(w.settings().isOn);

    w.workflow(GitHubWorkflowCheck::found);
    // An empty status line is what allows the switch to go on; the refusal above and the success
    // below differ only in the answer held.
    EXPECT_EQ(trackers::autoStartNote(*w.model, kGitHub), std::nullopt);
    EXPECT_TRUE(trackers::setAutoStart(*w.model, true, kGitHub));
    EXPECT_TRUE(w.settings().isOn);

    w.workflow(GitHubWorkflowCheck::cantRead);
    EXPECT_TRUE(trackers::autoStartNote(*w.model, kGitHub)->startsWith(QLatin1String("BrenvixAI can't read App's files")));
    // The copy still has auto start on from the step before, so storing it with the confirmation
    // shows that an unreadable folder, once confirmed, does not switch it off.
    FixAutoStart confirmed = w.settings();
    confirmed.workflowConfirmed = true;
    trackers::storeFixAutoStart(*w.model, confirmed, kGitHub);
    EXPECT_TRUE(w.settings().isOn);
    EXPECT_EQ(trackers::autoStartNote(*w.model, kGitHub), std::nullopt);

    w.workflow(GitHubWorkflowCheck::missing);
    EXPECT_EQ(trackers::autoStartNote(*w.model, kGitHub),
              QStringLiteral("App has no Claude Code workflow yet. Follow the steps below, then check again."));
    // Nothing in the settings changes here. Storing them again is enough to switch auto start off,
    // because the held answer is now missing, and the confirmation given earlier does not outweigh
    // that.
    trackers::storeFixAutoStart(*w.model, w.settings(), kGitHub);
    EXPECT_FALSE(w.settings().isOn);
    EXPECT_TRUE(w.settings().workflowConfirmed);

    // On, but with no agent chosen, which could not be turned on through the switch. Turning it
    // off must work all the same and leave nothing but default settings.
    FixAutoStart bare;
    bare.isOn = true;
    w.store(bare);
    EXPECT_TRUE(trackers::setAutoStart(*w.model, false, kGitHub));
    EXPECT_FALSE(w.settings().isOn);
    EXPECT_EQ(w.settings(), FixAutoStart{});
}

TEST(AutoStartChecks, TheWorkflowAnswerIsKeptAndAMissingOneSwitchesClaudeOff) {
    // The before column is the answer held when the check starts and after is the one held when it
    // ends; problem and on say whether an error is shown and whether auto start survives.
    struct Row {
        const char* name;
        std::optional<CodingAgent> agent;
        std::optional<GitHubWorkflowCheck> before;
        Reply folder;
        std::optional<GitHubWorkflowCheck> after;
        bool problem;
        bool on;
    };
    const Reply missing = Reply::json(404, R"({"message":"Not Found"})");
    // A 404 and a 403 are answers and get stored, as missing and as unreadable. A 500 is no
    // answer, so the earlier one stays and an error is shown. In the fourth row that earlier
    // answer is missing, and so Claude is switched off even though this check failed.
    const Row rows[] = {
        {"missing, Claude Code", CodingAgent::claudeCode, std::nullopt, missing, GitHubWorkflowCheck::missing, false, false},
        {"missing, Cursor", CodingAgent::cursor, std::nullopt, missing, GitHubWorkflowCheck::missing, false, true},
        {"unreadable", CodingAgent::claudeCode, std::nullopt, Reply::json(403, "{}"), GitHubWorkflowCheck::cantRead, false, true},
        {"a failure keeps the missing answer", CodingAgent::claudeCode, GitHubWorkflowCheck::missing, Reply::json(500, "{}"),
         GitHubWorkflowCheck::missing, true, false},
        {"a failure keeps a found answer", CodingAgent::claudeCode, GitHubWorkflowCheck::found, Reply::json(500, "{}"),
         GitHubWorkflowCheck::found, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        // Without a GitHub token the check returns before asking anything, and the count of one
        // request below would fail.
        w.secret(Keychain::githubToken, QStringLiteral("ghp"));
        // The Cursor row expects auto start to stay on, and Cursor without a key counts as not set
        // up.
        w.secret(Keychain::cursorApiKey, QStringLiteral("k"));
        // An old error is planted so that the rows without a problem prove it gets cleared, not
        // merely that none was added.
        agentsState(*w.model).setFixRepositoriesProblem(QStringLiteral("Couldn't read your repositories."));
        if (row.before)
            w.workflow(*row.before);
        // Every row begins switched on, stored past the checks, so an off at the end is the work
        // of the check or of reading the settings after it.
        FixAutoStart s = withAgent(row.agent);
        s.isOn = true;
        w.store(s);
        w.server.on("GET", kFolder, row.folder);
        test::finish(trackers::checkClaudeWorkflow(*w.model, kGitHub));
        EXPECT_EQ(w.server.count(kFolder), 1);
        const auto& held = agentsState(*w.model).claudeWorkflows();
        // Asserted because the lookup on the next line throws when the repository has no entry.
        ASSERT_TRUE(held.contains(kGitHub.id));
        EXPECT_EQ(held.at(kGitHub.id), *row.after);
        const std::optional<QString>& problem = agentsState(*w.model).fixRepositoriesProblem();
        if (row.problem) {
            ASSERT_TRUE(problem);
            // Only the opening is compared, since the rest of the message is the reason for the
            // failure.
            EXPECT_TRUE(problem->startsWith(QLatin1String("Couldn't look for Claude's workflow in App: "))) << problem->toStdString();
        } else {
            EXPECT_EQ(problem, std::nullopt);
        }
        EXPECT_EQ(w.settings().isOn, row.on);
    }
}

// Three calls that must end before any request: a Linear tracker while a GitHub token is held,
// then a GitHub tracker and the Linear agents after every secret is gone.
TEST(AutoStartChecks, NothingIsAskedForLinearOrWithoutAToken) {
    World w;
    w.secret(Keychain::githubToken, QStringLiteral("ghp"));
    test::finish(trackers::checkClaudeWorkflow(*w.model, kLinear));
    sourcesState(*w.model).mutateSecrets([](TextMap<QString>& all) { all.clear(); });
    test::finish(trackers::checkClaudeWorkflow(*w.model, kGitHub));
    test::finish(trackers::loadLinearAgents(*w.model));
    EXPECT_TRUE(w.server.requests().empty());
    EXPECT_TRUE(agentsState(*w.model).claudeWorkflows().empty());
    // No value here is different from an empty list: the agents were not asked for, as opposed to
    // asked for and none found.
    EXPECT_EQ(agentsState(*w.model).linearAgents(), std::nullopt);
}

TEST(AutoStartChecks, TheLinearAgentsAreTheActiveAppUsers) {
    World w;
    w.secret(Keychain::linearApiKey, QStringLiteral("lin_key"));
    // Each entry covers one rule. The first has no active field and counts as active, under its
    // display name; the second is inactive; the third is a person; the fourth has no display name
    // and falls back to its name; the last has no id and is dropped.
    w.server.on("POST", QStringLiteral("/linear/graphql"), Reply::json(200, R"({"data":{"users":{"nodes":[
        {"id":"a","name":"codex-bot","displayName":"Codex","app":true},
        {"id":"b","name":"Old","app":true,"active":false},
        {"id":"c","name":"Person","app":false,"active":true},
        {"id":"d","name":"cursor","app":true,"active":true},
        {"name":"no id","app":true}]}}})"));
    // The spy is in place before the first load, so it counts the signals of both loads.
    QSignalSpy told(&agentsState(*w.model), &AgentsState::linearAgentsChanged);
    test::finish(trackers::loadLinearAgents(*w.model));
    const std::vector<LinearAgentUser> expected{{QStringLiteral("a"), QStringLiteral("Codex")},
                                                {QStringLiteral("d"), QStringLiteral("cursor")}};
    EXPECT_EQ(agentsState(*w.model).linearAgents(), expected);
    EXPECT_EQ(w.server.requests().back().json().value("query").toString(), LinearClient::kAgentsQuery);
    // The same list arrives again and must not be announced again. Pending events are run first so
    // that a late signal would be counted too, and the total stays at one.
    test::finish(trackers::loadLinearAgents(*w.model));
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 1);

    // Replaces the good answer for the same path. A failed load keeps the agents already known and
    // reports the problem beside them.
    w.server.on("POST", QStringLiteral("/linear/graphql"), Reply::json(500, "{}"));
    test::finish(trackers::loadLinearAgents(*w.model));
    EXPECT_EQ(agentsState(*w.model).linearAgents(), expected);
    ASSERT_TRUE(agentsState(*w.model).fixRepositoriesProblem());
    EXPECT_TRUE(agentsState(*w.model).fixRepositoriesProblem()->startsWith(
        QLatin1String("Couldn't read the agents in your Linear workspace: ")));
}

// The start of the program does not read the Cursor key: a key stored
// before counts once read on the keyring's worker, as the settings do when
// they show a repository and the start decisions of a Cursor tracker do.
TEST(AutoStartSettings, ACursorKeyStoredBeforeThisRunCounts) {
    test::ServedModelWithSecrets w;
    // The spaces and the line break are there on purpose: the key the model ends up holding must
    // be the trimmed "ck".
    w.store.put(QString(Keychain::cursorApiKey), " ck \n");
    // Shows the starting point. If the model already held the key here, the read below would prove
    // nothing.
    EXPECT_FALSE(secret(*w.model, QString(Keychain::cursorApiKey)));
    test::finish(trackers::readCursorKey(*w.model));
    FixAutoStart s = withAgent(CodingAgent::cursor);
    s.isOn = true;
    // Storing Cursor settings that are on keeps them on only when a key is held, so this passes
    // because of the read just before it.
    trackers::storeFixAutoStart(*w.model, s, kGitHub);
    EXPECT_TRUE(trackers::fixAutoStart(*w.model, kGitHub.tracker, kGitHub.id).isOn);
    EXPECT_EQ(secret(*w.model, QString(Keychain::cursorApiKey)), QStringLiteral("ck"));

    // The opposite case with an empty keyring: reading finds no key, and storing the very same
    // settings leaves auto start off.
    test::ServedModelWithSecrets none;
    EXPECT_EQ(test::finish(trackers::cursorAPIKeyLater(*none.model)), std::nullopt);
    trackers::storeFixAutoStart(*none.model, s, kGitHub);
    EXPECT_FALSE(trackers::fixAutoStart(*none.model, kGitHub.tracker, kGitHub.id).isOn);
}

// A keyring whose plain reads are the main thread's waits: counted.
struct CountingReads final : SecretStore {
    // The comma runs the count first and then returns a missing secret, so a plain read is both
    // noticed and useless: the key can only be found through readLater.
    SecretRead read(const QString&) override { return ++waited, SecretRead::missing(); }
    bool write(const QString&, QByteArrayView, QString* = nullptr) override { return false; }
    bool remove(const QString&, QString* = nullptr) override { return false; }
    bool removeAll(QString* = nullptr) override { return false; }
    // The account is taken by value, since a coroutine can outlive the caller's string.
    QCoro::Task<SecretRead> readLater(QString account) override {
        ++later;
        co_return account == QLatin1String(Keychain::cursorApiKey) ? SecretRead::found(" ck \n") : SecretRead::missing();
    }
    int waited = 0;
    int later = 0;
};

// The checks and hand-offs of Cursor runs read the key on the keyring's
// worker, once: then the model holds it.
TEST(AutoStartSettings, TheCursorRunsReadTheKeyOnTheKeyringsWorker) {
    // Declared before the model, which holds a pointer to it, so that it is destroyed after the
    // model.
    CountingReads keyring;
    test::ServedModel w(&keyring);
    // Building the model may read some secrets the plain way. The count is taken afterwards so
    // that only reads made for the Cursor key are judged.
    const int atStart = keyring.waited;
    EXPECT_EQ(test::finish(trackers::cursorAPIKeyLater(*w.model)), QStringLiteral("ck"));
    // The second call gives the same key with no further read, as the count of one below confirms.
    EXPECT_EQ(test::finish(trackers::cursorAPIKeyLater(*w.model)), QStringLiteral("ck"));
    EXPECT_EQ(keyring.later, 1);
    EXPECT_EQ(keyring.waited, atStart);
    EXPECT_EQ(secret(*w.model, QString(Keychain::cursorApiKey)), QStringLiteral("ck"));
}

// The key removed, or a new one saved, while the keyring's worker reads
// it: the read that the change overtook is dropped, and the key stays as
// the user left it (no removed key comes back, no old key replaces the new).
TEST(AutoStartSettings, AKeyChangedWhileTheKeyringReadsItStaysAsTheUserLeftIt) {
    const QString name(Keychain::cursorApiKey);
    // The empty text stands for removing the key and "new" for saving another, so both ways of
    // being overtaken go through the same steps.
    for (const QString& typed : {QString(), QStringLiteral("new")}) {
        test::HeldSecretStore keyring;
        keyring.items[name] = "old";
        test::ServedModel w(&keyring);
        // Deals with what building the model put out, so the one read counted below is the Cursor
        // key's and nothing else.
        keyring.takeAllOut();
        // Set before the read begins; a read let through at once would finish with "old" and leave
        // nothing for the change to overtake.
        keyring.holdReads = true;
        QCoro::Task<std::optional<QString>> reading = trackers::cursorAPIKeyLater(*w.model);
        ASSERT_EQ(keyring.out(), 1u);
        // Begun while the read is still out, and that order is the whole case. The task is kept in
        // a variable because its result is checked at the end.
        QCoro::Task<bool> saving = saveSecret(*w.model, typed, name);
        keyring.takeAllOut();
        // What the user left: no key after a removal, otherwise the text typed. Both the late read
        // and the model must give this and not "old".
        const std::optional<QString> left = typed.isEmpty() ? std::nullopt : std::optional(typed);
        EXPECT_EQ(test::finish(std::move(reading)), left) << typed.toStdString();
        EXPECT_EQ(secret(*w.model, name), left) << typed.toStdString();
        EXPECT_TRUE(test::finish(std::move(saving)));
    }
}

} // namespace auto_start
} // namespace
} // namespace brx
