// The sync cycles: the pass's steps, their order and conditions, its guards,
// the Google stamp, and the GitHub and Linear steps with and without a token.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelRuns.h"
#include "model/ModelSecrets.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/SourceLease.h"
#include "model/records/SyncSteps.h"
#include "shell/SyncCycles.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/StoredRenewal.h"
#include "trackers/LinearSync.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <stdexcept>
#include <vector>

namespace brx {
namespace {

using Names = std::vector<QString>;

// Every step of a pass, in order.
const Names kPassOrder = {
    "rejudgeAfterModelPause", "renewBrenvixSession", "signInAgainAfterLapse", "reportBrenvixConnections",
    "retryPendingAccountChanges", "syncConnections",        "refreshSourceLeases", "checkSlackLease",      "pullGraph",
    "readSharedSlackText",    "syncGoogleAccounts",  "mergeAccountMeetings", "findGoneQuiet",
    "checkCandidates",        "readConnectors",      "applyMeetingMoves",    "stampGoogleSynced",
    "checkUnsubscribeFooters", "letGoQuietWaits",    "findPromisesInMeetings",  "readPendingMeetingNotes",
    "planPromises",           "followUpSlackQuestions",  "retrySlackEvents",     "pushGraph",
    "scheduleSave",           "endSyncPass"};

const Names kGitHubOrder = {"reviewRequests",      "refreshPullDetails", "awaitedReviews", "changesRequested",
                            "refreshPullRequests", "checkCloudRuns",       "recordHealth",   "checkGitHubConnection"};

Names without(const Names& all, const std::set<QString>& skipped) {
    Names out;
    for (const QString& n : all)
        if (!skipped.contains(n))
            out.push_back(n);
    return out;
}

Loop sourceCard(const QString& id, Loop::Source source, bool demo) {
    Loop l = test::loop(id, Loop::Kind::reply, source);
    l.isDemo = demo;
    return l;
}

// A model out of demo mode whose steps are recorded as they run, with
// whether `syncing` was set at each.
struct Harness {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    Names steps;
    std::vector<bool> syncingDuring;

    Harness() {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        coreState(model).exactNow = world.clock.now();
        onSyncStep(model) = [this](QLatin1StringView name) {
            steps.push_back(QString(name));
            syncingDuring.push_back(sourcesState(model).syncing());
        };
        // GitHub's searches find nothing here: no request leaves the test.
        for (shell::GitHubStep& step : gitHubSteps(model))
            if (step.name == QLatin1StringView("reviewRequests") || step.name == QLatin1StringView("awaitedReviews") ||
                step.name == QLatin1StringView("changesRequested"))
                step.run = [](AppModel&, QString) -> QCoro::Task<std::optional<RequestError>> { co_return std::nullopt; };
    }

    // The list is shared through the service: a session, its renewal and
    // data sharing agreed under consent version 4.
    void shareList() {
        sourcesState(model).mutateSecrets([](TextMap<QString>& s) {
            s["brenvix_session"] = "session";
            s["brenvix_renewal"] = test::storedRenewalText();
        });
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.dataSharingAgreedAt = coreState(model).exactNow;
            p.dataSharingVersion = 4;
        });
    }
    void lease(const QString& key, bool mine, double secondsLeft) {
        SourceLease l;
        l.mine = mine;
        l.holder = QStringLiteral("Other Mac");
        l.expiresAt = coreState(model).exactNow + secondsLeft;
        syncState(model).mutateSourceLeases([&](TextMap<SourceLease>& all) { all[key] = l; });
    }
    void setGitHubToken() {
        sourcesState(model).mutateSecrets([](TextMap<QString>& s) { s["github_token"] = "gh-token"; });
    }
};

// Which conditional steps run: a lapsed session, a shared list, a read
// calendar, and the leases of the first Google address and of the meeting
// notes held by this or another computer.
TEST(SyncCycle, PassRunsItsStepsInOrderUnderTheirConditions) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> setup;
        std::set<QString> skipped;
    };
    const std::vector<Case> cases = {
        {"nothing set",
         [](Harness&) {},
         {"signInAgainAfterLapse", "readSharedSlackText", "applyMeetingMoves"}},
        // Signing in again ends the lapsed session first.
        {"lapsed",
         [](Harness& t) { sourcesState(t.model).brenvixLapsed = true; },
         {"readSharedSlackText", "applyMeetingMoves"}},
        {"shared, calendar read, leases elsewhere",
         [](Harness& t) {
             dayState(t.model).setCalendarRead(true);
             t.shareList();
             // The first address in ascending order decides, whatever the case.
             sourcesState(t.model).setGoogleAccounts(
                 {test::googleAccount("Zed@x.com"), test::googleAccount("Amy@x.com")});
             t.lease("google:amy@x.com", false, 300);
             t.lease("granola", false, 300);
         },
         {"signInAgainAfterLapse", "findGoneQuiet", "checkCandidates", "findPromisesInMeetings"}},
        {"shared, this computer's lease and an expired one",
         [](Harness& t) {
             t.shareList();
             sourcesState(t.model).setGoogleAccounts(
                 {test::googleAccount("amy@x.com"), test::googleAccount("zed@x.com")});
             t.lease("google:amy@x.com", true, 300);
             t.lease("google:zed@x.com", false, 300);
             t.lease("granola", false, -1);
         },
         {"signInAgainAfterLapse", "applyMeetingMoves"}},
        {"not shared: other computers' leases do not count",
         [](Harness& t) {
             sourcesState(t.model).setGoogleAccounts({test::googleAccount("amy@x.com")});
             t.lease("google:amy@x.com", false, 300);
             t.lease("granola", false, 300);
         },
         {"signInAgainAfterLapse", "readSharedSlackText", "applyMeetingMoves"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness t;
        c.setup(t);
        test::finish(shell::runSyncPass(t.model));
        EXPECT_EQ(t.steps, without(kPassOrder, c.skipped));
        // Every step but the last runs while `syncing` is set; it is clear
        // after the pass, and so is `readingFirstInbox`.
        EXPECT_EQ(std::ranges::count(t.syncingDuring, false), 0);
        EXPECT_FALSE(sourcesState(t.model).syncing());
        EXPECT_FALSE(sourcesState(t.model).readingFirstInbox());
    }
}

TEST(SyncCycle, NoPassInDemoModeOrWhileOneRuns) {
    struct Case {
        const char* name;
        bool demo, syncing;
    };
    for (const Case& c : {Case{"demo mode", true, false}, Case{"a pass running", false, true}}) {
        SCOPED_TRACE(c.name);
        Harness t;
        AppModel& model = t.model;
        coreState(model).mutatePrefs([&](Preferences& p) { p.demoMode = c.demo; });
        sourcesState(model).setSyncing(c.syncing);
        sourcesState(model).setReadingFirstInbox(true);
        coreState(model).saveScheduled = false;
        test::finish(shell::runSyncPass(model));
        EXPECT_TRUE(t.steps.empty());
        EXPECT_EQ(sourcesState(model).syncing(), c.syncing);
        EXPECT_TRUE(sourcesState(model).readingFirstInbox());
        EXPECT_FALSE(coreState(model).saveScheduled);
    }
}

// A step that throws ends its own pass, not the ones after it; a pass started
// at once logs the failure rather than losing it.
TEST(SyncCycle, AThrowingStepEndsOnlyItsOwnPass) {
    Harness t;
    bool throws = true;
    for (shell::SyncStep& step : syncSteps(t.model))
        if (step.name == QLatin1StringView("pullGraph"))
            step.run = [&throws](AppModel&, shell::SyncPass&) -> QCoro::Task<void> {
                if (throws)
                    throw std::runtime_error("the graph is broken");
                co_return;
            };
    test::LogCapture log;
    shell::startSyncPass(t.model);
    EXPECT_TRUE(test::spinUntil([&] { return !sourcesState(t.model).syncing(); }, 500));
    EXPECT_TRUE(log.all().contains(QStringLiteral("the graph is broken"))) << log.all().toStdString();

    throws = false;
    t.steps.clear();
    test::finish(shell::runSyncPass(t.model));
    ASSERT_FALSE(t.steps.empty());
    EXPECT_EQ(t.steps.back(), QStringLiteral("endSyncPass"));
}

// `googleSyncedAt` is stamped only when every account connected at the end
// was read in this pass, by its own authorisation.
TEST(SyncCycle, GoogleIsStampedOnlyWhenEveryAccountWasRead) {
    struct Case {
        const char* name;
        int accounts;
        std::function<void(AppModel&)> duringPass; // after the accounts were read
        bool stamped;
    };
    const std::vector<Case> cases = {
        {"no account", 0, {}, false},
        {"two accounts", 2, {}, true},
        {"an account added meanwhile", 1,
         [](AppModel& m) {
             sourcesState(m).mutateGoogleAccounts(
                 [](auto& list) { list.push_back(test::googleAccount("new@x.com")); });
         },
         false},
        {"an account connected again meanwhile", 1,
         [](AppModel& m) {
             sourcesState(m).mutateGoogleAccounts(
                 [](auto& list) { list[0] = test::googleAccount("a0@x.com"); });
         },
         false},
        {"an account removed meanwhile", 2,
         [](AppModel& m) { sourcesState(m).mutateGoogleAccounts([](auto& list) { list.pop_back(); }); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness t;
        AppModel& model = t.model;
        std::vector<GoogleAccount> accounts;
        for (int i = 0; i < c.accounts; ++i)
            accounts.push_back(test::googleAccount(QStringLiteral("a%1@x.com").arg(i)));
        sourcesState(model).setGoogleAccounts(accounts);
        onSyncStep(model) = [&](QLatin1StringView name) {
            if (name == QLatin1StringView("mergeAccountMeetings") && c.duringPass)
                c.duringPass(model);
        };
        test::finish(shell::runSyncPass(model));
        EXPECT_EQ(sourcesState(model).googleSyncedAt(),
                  c.stamped ? std::optional<Timestamp>(coreState(model).exactNow) : std::nullopt);
    }
}

// The first failing read ends the GitHub step: later sub-steps, the health
// record among them, wait for the next run, and the failure is GitHub's
// problem.
TEST(SyncCycle, GitHubStopsAtTheFirstError) {
    const ErrorSource github{ErrorSource::Kind::github, {}};
    const RequestError failure = APIError::http(QStringLiteral("GitHub"), 502, QStringLiteral("Bad gateway"));
    struct Case {
        QString failing; // empty: none fails
        size_t ran;
    };
    for (const Case& c : {Case{"", 8}, Case{"reviewRequests", 1}, Case{"awaitedReviews", 3},
                          Case{"changesRequested", 4}}) {
        SCOPED_TRACE(c.failing.toStdString());
        Harness t;
        AppModel& m = t.model;
        t.setGitHubToken();
        for (shell::GitHubStep& step : gitHubSteps(m))
            if (step.name == c.failing)
                step.run = [failure](AppModel&, QString) -> QCoro::Task<std::optional<RequestError>> {
                    co_return failure;
                };
        recordFailure(m, github, QStringLiteral("earlier failure"));
        test::finish(shell::syncGitHub(m));
        EXPECT_EQ(t.steps, Names(kGitHubOrder.begin(), kGitHubOrder.begin() + c.ran));
        const bool failing =
            listState(m).health().contains(github) && listState(m).health().at(github).isFailing();
        EXPECT_EQ(failing, !c.failing.isEmpty());
        if (!c.failing.isEmpty()) {
            EXPECT_EQ(listState(m).lastError(), describe(failure));
        }
    }
}

TEST(SyncCycle, GitHubReadsNothingUnderAnotherComputersLeaseOrInDemoMode) {
    Harness t;
    t.setGitHubToken();
    t.shareList();
    t.lease("github", false, 300);
    test::finish(shell::syncGitHub(t.model));
    EXPECT_TRUE(t.steps.empty());

    syncState(t.model).setSourceLeases({});
    coreState(t.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    test::finish(shell::syncGitHub(t.model));
    EXPECT_TRUE(t.steps.empty());

    // The lease gone and demo mode off, the step reads.
    coreState(t.model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    test::finish(shell::syncGitHub(t.model));
    EXPECT_EQ(t.steps, kGitHubOrder);
}

// Without a token (or key) the source's own cards go, samples stay, unless
// the list is shared or the keychain could not be read at all: a locked
// keyring must not read as "no token". Demo mode stops both before they
// look at the token.
TEST(SyncCycle, NoTokenRemovesTheSourcesCardsUnlessSharedOrKeychainUnavailable) {
    struct Case {
        const char* name;
        bool shared, unavailable, demo;
        bool removedGitHub, removedLinear;
    };
    const std::vector<Case> cases = {
        {"not shared", false, false, false, true, true},
        {"shared", true, false, false, false, false},
        {"keychain unavailable", false, true, false, false, false},
        {"demo mode", false, false, true, false, false},
    };
    for (const Loop::Source source : {Loop::Source::github, Loop::Source::linear}) {
        for (const Case& c : cases) {
            const bool github = source == Loop::Source::github;
            SCOPED_TRACE(testing::Message() << (github ? "GitHub: " : "Linear: ") << c.name);
            Harness t;
            AppModel& m = t.model;
            coreState(m).setLoops({sourceCard("own", source, false), sourceCard("sample", source, true),
                                   sourceCard("mail", Loop::Source::gmail, false)});
            coreState(m).mutatePrefs([&](Preferences& p) { p.demoMode = c.demo; });
            if (c.shared)
                t.shareList();
            if (c.unavailable)
                unavailableSecrets(m).insert(github ? QStringLiteral("github_token")
                                                    : QStringLiteral("linear_api_key"));
            coreState(m).saveScheduled = false;
            test::finish(github ? shell::syncGitHub(m) : trackers::syncLinear(m));
            const bool removed = github ? c.removedGitHub : c.removedLinear;
            QStringList left;
            for (const Loop& l : coreState(m).loops())
                left << l.id;
            EXPECT_EQ(left, removed ? QStringList({"sample", "mail"}) : QStringList({"own", "sample", "mail"}));
            EXPECT_EQ(coreState(m).saveScheduled, removed);
        }
    }
}

} // namespace
} // namespace brx
