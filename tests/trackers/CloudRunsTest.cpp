// The cloud runs of fixes: the sentence of a failed check, the records of a
// run, following delegated runs against a fake Linear, and the periodic
// check against a fake GitHub and a fake Cursor.

#include "trackers/CloudRuns.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CodingAgent.h"
#include "model/records/PeopleBook.h"
#include "state/Preferences.h"
#include "trackers/CloudRunChecks.h"
#include "trackers/CursorClient.h"
#include "trackers/FixHandoff.h"
#include "trackers/LinearSync.h"

#include "tests/support/Async.h"
#include "tests/support/FakeCursor.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ServedModel.h"

#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {
namespace cloud_runs {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Each World starts its model's clock here, so start times and expected stamps are worked out from
// this one number and nothing depends on the real time.
constexpr double kNow = 1'800'000'000;
// Seven days of 86,400 seconds: the greatest age at which a run is still asked about.
constexpr double kWeek = 604'800;
const QString kRepo = QStringLiteral("acme/app");

// Checks that the status code picks the sentence and the service argument supplies the name in it.
// The exact name "Cursor" with a 401 asks for a new API key. Any other name, even "cursor" in
// lower case with an error that says "Cursor", gets the sign-in wording, so the comparison is
// case-sensitive.
TEST(CloudRuns, AFailedCheckSaysWhatWentWrongAndWhetherToAct) {
    const struct {
        // Holds either an APIError or a plain HttpError. The last row passes the latter, to show
        // that a timeout with no status code falls through to the general "Couldn't check on it"
        // sentence.
        RequestError error;
        const char* service;
        const char* sentence;
    } rows[] = {
        {APIError::http(QStringLiteral("GitHub"), 404, {}), "GitHub",
         "Brenvix can't see the fix's work in GitHub (404). Check its permissions there."},
        {APIError::http(QStringLiteral("GitHub"), 403, {}), "GitHub",
         "Brenvix can't see the fix's work in GitHub (403). Check its permissions there."},
        {APIError::http(QStringLiteral("Cursor"), 401, {}), "Cursor",
         "Cursor turned down the API key, so Brenvix can't see how its run is going. Paste a new key in Settings → Agents."},
        {APIError::http(QStringLiteral("Linear"), 401, {}), "Linear",
         "Linear turned down Brenvix's sign-in, so it can't see how the fix is going. Connect Linear again in Settings."},
        {APIError::http(QStringLiteral("Cursor"), 401, {}), "cursor",
         "cursor turned down Brenvix's sign-in, so it can't see how the fix is going. Connect cursor again in Settings."},
        {APIError::http(QStringLiteral("Cursor"), 429, {}), "Cursor",
         "Cursor asked Brenvix to slow down. It checks on the fix again soon."},
        {APIError::http(QStringLiteral("Cursor"), 500, {}), "Cursor",
         "Cursor didn't answer about the fix (500). Brenvix tries again soon."},
        {APIError::of(APIError::Kind::badResponse, QStringLiteral("Cursor didn't say how the run is going")), "Cursor",
         "Couldn't check on it in Cursor: Unexpected response: Cursor didn't say how the run is going. Brenvix tries "
         "again soon."},
        {HttpError{HttpError::Kind::timedOut, QStringLiteral("The request timed out.")}, "GitHub",
         "Couldn't check on it in GitHub: The request timed out. Brenvix tries again soon."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(trackers::checkFailureSentence(row.error, QString::fromUtf8(row.service)), QString::fromUtf8(row.sentence));
}

Url issueUrl(int n) { return Url(QStringLiteral("https://github.com/acme/app/issues/%1").arg(n)); }

// An open fix card filed as issue `n` with a run of `lane` started `ago`
// seconds before now.
Loop fixCard(const QString& id, int n, CloudLane lane, double ago = 3600) {
    // The lane decides how the run is checked, and `n` ties the card to what the fakes serve: two
    // cards built with the same `n` share one issue.
    Loop l;
    l.id = id;
    l.kind = Loop::Kind::promise;
    l.status = Loop::Status::open;
    l.isDemo = false;
    l.title = QStringLiteral("Fix export");
    PromiseRef promise;
    promise.fixes = CustomerReport::bug;
    promise.issue = FiledIssue{FiledIssue::Tracker::github, QStringLiteral("#%1").arg(n), issueUrl(n), QStringLiteral("I%1").arg(n),
                               QStringLiteral("ann")};
    CloudRun run;
    run.lane = lane;
    run.agentName = QStringLiteral("Cursor");
    // The default of an hour keeps a card well inside the week, so a test that isn't about age
    // never sees its run end for being old.
    run.startedAt = Timestamp{kNow - ago};
    run.repo = kRepo;
    // Only this lane gets Cursor's two ids. Their "bc-n" and "r-n" forms must match those in
    // World::cursorRun and in the request paths the tests count, or the fake has no run to answer
    // for.
    if (lane == CloudLane::cursorAPI) {
        run.cursorAgent = QStringLiteral("bc-%1").arg(n);
        run.cursorRun = QStringLiteral("r-%1").arg(n);
    }
    promise.cloudRun = run;
    l.promise = promise;
    return l;
}

// A model on a fixed clock with a Cursor key stored, whose Cursor requests go to the fake. Tests
// add cards, set what the fakes answer, call check() and then read the records back by card id.
struct World : test::ServedModel {
    test::FakeCursor cursor;
    World() {
        test::setNow(*model, Timestamp{kNow});
        // The base address is shared by the whole process rather than held by the model, so it has
        // to be pointed at this World's fake before a check runs.
        trackers::setCursorAPIBase(cursor.base());
        sourcesState(*model).mutateSecrets(
            [](TextMap<QString>& all) { all[QString(Keychain::cursorApiKey)] = QStringLiteral("ck"); });
    }
    // Puts the real address back for later tests. A destructor's body runs before the members are
    // destroyed, so the base is moved off the fake while `cursor` still exists.
    ~World() { trackers::setCursorAPIBase(QUrl(QStringLiteral("https://api.cursor.com"))); }
    void add(Loop card) { addLoop(*model, std::move(card)); }
    // Dereferences without checking: the card must exist and hold both a promise and a cloud run.
    // The tests look the record up again after every change instead of keeping the reference.
    const CloudRun& run(const QString& id) { return *findLoop(*model, id)->promise->cloudRun; }
    const PromiseRef& promise(const QString& id) { return *findLoop(*model, id)->promise; }
    void check() { test::finish(trackers::checkCloudRuns(*model, QStringLiteral("ghp"))); }
    void cursorRun(int n, test::FakeCursor::RunState state) {
        cursor.setRun(QStringLiteral("bc-%1").arg(n), QStringLiteral("r-%1").arg(n), std::move(state));
    }
};

// Walks one card through the order in which work may arrive: a branch, a pull request from
// elsewhere, the run's own pull request, then the branch again. The steps build on each other, so
// their order matters.
TEST(CloudRuns, RecordsAreKeptOnlyWhileTheRunCanTakeThem) {
    World w;
    w.add(fixCard(QStringLiteral("a"), 1, CloudLane::githubAction));
    // The push time is left empty on purpose. Recording has to fill it from the model's clock,
    // which is why kNow is expected below.
    const trackers::CloudBranch branch{PushedBranch{kRepo, QStringLiteral("fix-1"), std::nullopt},
                                       Url(QStringLiteral("https://github.com/acme/app/pull/new/fix-1"))};
    trackers::recordCloudWork(*w.model, branch, QStringLiteral("a"));
    EXPECT_EQ(w.promise(QStringLiteral("a")).pushedBranch->pushedAt, Timestamp{kNow});
    EXPECT_EQ(w.run(QStringLiteral("a")).pullRequestPage, branch.page);
    // A recorded branch is enough to take the run out of flight, even with no pull request yet.
    EXPECT_FALSE(trackers::hasRunInFlight(*findLoop(*w.model, QStringLiteral("a"))));

    // The run belongs to acme/app, so a pull request in mallory/app is ignored, although its
    // repository has the same short name.
    const PullRequestRef other{QStringLiteral("mallory/app"), 3, Url(QStringLiteral("https://github.com/mallory/app/pull/3"))};
    trackers::recordCloudWork(*w.model, other, QStringLiteral("a"));
    EXPECT_FALSE(w.promise(QStringLiteral("a")).pullRequest);
    // Owner and repository are compared without regard to case, and the reference is kept as it
    // was spelled: "Acme/App" matches "acme/app" and is stored as "Acme/App".
    const PullRequestRef own{QStringLiteral("Acme/App"), 4, Url(QStringLiteral("https://github.com/Acme/App/pull/4"))};
    trackers::recordCloudWork(*w.model, own, QStringLiteral("a"));
    EXPECT_EQ(w.promise(QStringLiteral("a")).pullRequest, own);
    // The pull request takes the place of the branch, and recording the branch once more must not
    // bring it back.
    EXPECT_FALSE(w.promise(QStringLiteral("a")).pushedBranch);
    trackers::recordCloudWork(*w.model, branch, QStringLiteral("a"));
    EXPECT_FALSE(w.promise(QStringLiteral("a")).pushedBranch);

    trackers::setRunProblem(*w.model, QStringLiteral("a"), QStringLiteral("x"));
    const Loop before = *findLoop(*w.model, QStringLiteral("a"));
    int changes = 0;
    // Connected only after the first setRunProblem, so that real change isn't counted. Repeating
    // the same problem, or naming a card that doesn't exist, must emit nothing.
    QObject::connect(&coreState(*w.model), &CoreState::loopsChanged, [&] { ++changes; });
    trackers::setRunProblem(*w.model, QStringLiteral("a"), QStringLiteral("x"));
    trackers::setRunProblem(*w.model, QStringLiteral("gone"), QStringLiteral("x"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(*findLoop(*w.model, QStringLiteral("a")), before);

    // A card without a promise has nowhere to keep a run. Each setter has to leave it equal to its
    // copy rather than create a promise for it.
    Loop bare;
    bare.id = QStringLiteral("bare");
    const Loop untouched = bare;
    trackers::setCloudRun(bare, CloudRun{});
    trackers::endRun(bare, QStringLiteral("QUIET"), Timestamp{kNow});
    trackers::setPullRequest(bare, own);
    trackers::setPushedBranch(bare, branch.pushed, branch.page);
    EXPECT_EQ(bare, untouched);
}

// Pins the age limit at its edge: 604,800 seconds is still asked about, 604,801 ends the run as
// "QUIET", stamped with the current time.
TEST(CloudRuns, AWeekOldRunIsAskedAboutAndOneASecondOlderEndsQuiet) {
    World w;
    w.add(fixCard(QStringLiteral("week"), 1, CloudLane::cursorAPI, kWeek));
    w.add(fixCard(QStringLiteral("older"), 2, CloudLane::cursorAPI, kWeek + 1));
    w.cursorRun(1, {});
    w.cursorRun(2, {});
    w.check();
    EXPECT_FALSE(w.run(QStringLiteral("week")).stoppedAt);
    EXPECT_EQ(w.run(QStringLiteral("older")).endedWithout, QStringLiteral("QUIET"));
    EXPECT_EQ(w.run(QStringLiteral("older")).stoppedAt, Timestamp{kNow});
    EXPECT_EQ(w.cursor.server.count(QStringLiteral("/cursor/v1/agents/bc-1/runs/r-1")), 1);
    // Both runs exist in the fake, so zero reads here shows that the older one was ended by its
    // age alone, before any request.
    EXPECT_EQ(w.cursor.server.count(QStringLiteral("/cursor/v1/agents/bc-2/runs/r-2")), 0);
}

TEST(CloudRuns, OnlyTheFirstTwentyInFlightAreLookedAt) {
    World w;
    for (int n = 1; n <= 25; ++n) {
        // Every fifth card is a Linear one, to show that the limit of twenty is applied before the
        // lanes are told apart. The first twenty hold 5, 10, 15 and 20 as Linear cards, which
        // leaves 16 Cursor reads. A limit on Cursor cards alone would give 20.
        w.add(fixCard(QStringLiteral("c%1").arg(n), n, n % 5 == 0 ? CloudLane::linearDelegation : CloudLane::cursorAPI));
        w.cursorRun(n, {});
    }
    w.check();
    EXPECT_EQ(w.cursor.runReads(), 16);
    EXPECT_EQ(w.cursor.server.count(QStringLiteral("/cursor/v1/agents/bc-19/runs/r-19")), 1);
    EXPECT_EQ(w.cursor.server.count(QStringLiteral("/cursor/v1/agents/bc-21/runs/r-21")), 0);
}

// Each row is one answer from Cursor and the record it must leave. A finished run ends with
// Cursor's word only when it names no page at all; a page that can't be taken as the run's pull
// request leaves the run neither ended nor linked.
TEST(CloudRuns, WhatCursorReportsBecomesTheRunsState) {
    struct Row {
        const char* name;
        std::function<void(World&)> fake;
        std::optional<QString> endedWithout;
        std::optional<PullRequestRef> pull;
        std::optional<QString> problem;
        // One read is the normal case. The row without a key overrides it with 0, since nothing
        // can be asked then.
        int reads = 1;
    };
    const auto state = [](const char* status, std::optional<QString> pr = std::nullopt) {
        // Captures by value because the returned function is called later, when the parameters of
        // `state` are gone.
        return [=](World& w) { w.cursorRun(1, {QString::fromLatin1(status), pr}); };
    };
    const Row rows[] = {
        {"finished without a pull request", state("FINISHED"), QStringLiteral("FINISHED"), std::nullopt, std::nullopt},
        {"a word of its own", state("WAITING_ON_CI"), std::nullopt, std::nullopt, std::nullopt},
        {"a pull request of its repository", state("FINISHED", QStringLiteral("https://github.com/ACME/app/pull/7")),
         std::nullopt, PullRequestRef{QStringLiteral("ACME/app"), 7, Url(QStringLiteral("https://github.com/ACME/app/pull/7"))},
         std::nullopt},
        {"a pull request in another repository", state("FINISHED", QStringLiteral("https://github.com/mallory/app/pull/7")),
         std::nullopt, std::nullopt, std::nullopt},
        {"a page that is no pull request", state("FINISHED", QStringLiteral("https://example.com/acme/app/pull/7")),
         std::nullopt, std::nullopt, std::nullopt},
        {"the key turned down",
         [](World& w) {
             w.cursor.answerRun(QStringLiteral("bc-1"), QStringLiteral("r-1"), Reply::json(401, R"({"error":"no"})"));
         },
         std::nullopt, std::nullopt,
         QStringLiteral("Cursor turned down the API key, so Brenvix can't see how its run is going. Paste a new key in "
                        "Settings → Agents.")},
        {"no key",
         [](World& w) {
             // The run is set up even here, so the expected zero reads can only come from the
             // missing key.
             w.cursorRun(1, {});
             sourcesState(*w.model).mutateSecrets([](TextMap<QString>& all) { all.clear(); });
         },
         std::nullopt, std::nullopt,
         QStringLiteral("There's no Cursor API key on this computer to check on its run. Paste one in Settings → Agents."), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        Loop card = fixCard(QStringLiteral("c"), 1, CloudLane::cursorAPI);
        // Every row starts with an old failure. Where no problem is expected, the check must have
        // cleared it after a usable answer, and the other rows must have replaced it.
        card.promise->cloudRun->problem = QStringLiteral("An earlier failure.");
        w.add(card);
        row.fake(w);
        w.check();
        EXPECT_EQ(w.cursor.runReads(), row.reads);
        EXPECT_EQ(w.run(QStringLiteral("c")).endedWithout, row.endedWithout);
        // The stop time and the ending word go together: a run has both or neither.
        EXPECT_EQ(w.run(QStringLiteral("c")).stoppedAt.has_value(), row.endedWithout.has_value());
        EXPECT_EQ(w.promise(QStringLiteral("c")).pullRequest, row.pull);
        EXPECT_EQ(w.run(QStringLiteral("c")).problem, row.problem);
    }
}

// A run whose record lacks what its lane is checked by is passed over, its
// line left as it stands; ids that could name another address are never sent.
TEST(CloudRuns, ARunThatCannotBeCheckedIsPassedOverAndSendsNothing) {
    struct Row {
        const char* name;
        std::function<void(Loop&)> change;
        std::optional<QString> problem;
    };
    // Declared ahead of the rows because one of their functions captures it by reference.
    const QString unconfirmed = QString::fromLatin1(trackers::kCursorStartUnconfirmed);
    const Row rows[] = {
        {"no Cursor run id", [](Loop& l) { l.promise->cloudRun->cursorRun.reset(); }, std::nullopt},
        {"a Cursor start not yet confirmed",
         [&](Loop& l) {
             // Without a run id there is nothing to ask about, and the note that the start is
             // unconfirmed must survive the check.
             l.promise->cloudRun->cursorRun.reset();
             l.promise->cloudRun->problem = unconfirmed;
         },
         unconfirmed},
        {"an agent id walking up", [](Loop& l) { l.promise->cloudRun->cursorAgent = QStringLiteral("../../v0/keys"); },
         QStringLiteral("Can't check on this run: Cursor's ids for it aren't ones Brenvix sends.")},
        {"GitHub Actions without a repository",
         [](Loop& l) {
             // The run still carries its Cursor ids, so an empty request log also shows that the
             // lane, not the ids present, decides whom to ask.
             l.promise->cloudRun->lane = CloudLane::githubAction;
             l.promise->cloudRun->repo.reset();
         },
         std::nullopt},
        {"GitHub Actions on a Linear issue",
         [](Loop& l) {
             l.promise->cloudRun->lane = CloudLane::githubAction;
             l.promise->issue->tracker = FiledIssue::Tracker::linear;
             l.promise->issue->identifier = QStringLiteral("ENG-4");
         },
         std::nullopt},
        {"no issue", [](Loop& l) { l.promise->issue.reset(); }, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        Loop card = fixCard(QStringLiteral("c"), 1, CloudLane::cursorAPI);
        row.change(card);
        w.add(card);
        w.check();
        // Both fakes are looked at, since a card moved to another lane would send its request to
        // the model's own server instead of Cursor's.
        EXPECT_TRUE(w.cursor.server.requests().empty());
        EXPECT_TRUE(w.server.requests().empty());
        EXPECT_EQ(w.run(QStringLiteral("c")).problem, row.problem);
        // Being unable to check is not an ending: the run stays without a stop time.
        EXPECT_FALSE(w.run(QStringLiteral("c")).stoppedAt);
    }
}

TEST(CloudRuns, GitHubIsAskedOncePerIssueAndItsAnswerRecorded) {
    World w;
    w.add(fixCard(QStringLiteral("first"), 5, CloudLane::githubAction));
    // Filed as the same issue as the first card. The timeline is read once for both, and in this
    // check only the first card takes the pull request found.
    w.add(fixCard(QStringLiteral("second"), 5, CloudLane::githubAction));
    w.add(fixCard(QStringLiteral("failing"), 6, CloudLane::githubAction));
    w.server.on("GET", QStringLiteral("/github/repos/acme/app/issues/5/timeline"), Reply::json(200, R"([
        {"event":"cross-referenced","source":{"issue":{"pull_request":{},"user":{"login":"claude[bot]"},
         "html_url":"https://github.com/acme/app/pull/9"}}}])"));
    // The pull request is also read itself; here its head and base both lie in the run's
    // repository, and it is recorded.
    w.server.on("GET", QStringLiteral("/github/repos/acme/app/pulls/9"),
                Reply::json(200, R"({"head":{"repo":{"full_name":"acme/app"}},"base":{"repo":{"full_name":"acme/app"}}})"));
    // A failure for issue 6 must become a problem on its own card without spoiling the result for
    // issue 5.
    w.server.on("GET", QStringLiteral("/github/repos/acme/app/issues/6/timeline"), Reply::json(500, "{}"));
    w.check();
    EXPECT_EQ(w.server.count(QStringLiteral("/github/repos/acme/app/issues/5/timeline")), 1);
    EXPECT_EQ(w.promise(QStringLiteral("first")).pullRequest,
              (PullRequestRef{kRepo, 9, Url(QStringLiteral("https://github.com/acme/app/pull/9"))}));
    EXPECT_FALSE(w.promise(QStringLiteral("second")).pullRequest);
    EXPECT_EQ(w.run(QStringLiteral("failing")).problem,
              QStringLiteral("GitHub didn't answer about the fix (500). Brenvix tries again soon."));
}

TEST(CloudRuns, ADelegatedRunIsFollowedInLinear) {
    struct Row {
        const char* name;
        std::function<void(Loop&)> change;
        // When set, the preferences get this tracker along with a repository stored for the Linear
        // team, so a run that has none of its own may find one there.
        std::optional<FixTracker> tracker;
        Reply answer;
        std::optional<PullRequestRef> pull;
        std::optional<QString> problem;
        int requests;
    };
    // Two pull requests are attached, but only number 11 lies in acme/app. Number 12 must not be
    // picked up.
    const Reply attached = Reply::json(200, R"({"data":{"issue":{"attachments":{"nodes":[
        {"url":"https://github.com/acme/app/pull/11"},{"url":"https://github.com/other/app/pull/12"}]}}}})");
    const auto none = [](Loop&) {};
    const Row rows[] = {
        {"its pull request", none, std::nullopt, attached,
         PullRequestRef{kRepo, 11, Url(QStringLiteral("https://github.com/acme/app/pull/11"))}, std::nullopt, 1},
        {"the repository from the tracker's settings", [](Loop& l) { l.promise->cloudRun->repo.reset(); },
         FixTracker{FiledIssue::Tracker::linear, QStringLiteral("team-1"), QStringLiteral("Platform")}, attached,
         PullRequestRef{kRepo, 11, Url(QStringLiteral("https://github.com/acme/app/pull/11"))}, std::nullopt, 1},
        {"no repository while fixes go to GitHub", [](Loop& l) { l.promise->cloudRun->repo.reset(); },
         FixTracker{FiledIssue::Tracker::github, kRepo, QStringLiteral("App")}, attached, std::nullopt,
         QStringLiteral("Choose the repository its agent's pull requests open in, in Settings → Agents."), 0},
        {"no issue id", [](Loop& l) { l.promise->issue->id.reset(); }, std::nullopt, attached, std::nullopt,
         std::nullopt, 0},
        {"the key turned down", none, std::nullopt, Reply::json(401, R"({"errors":[]})"), std::nullopt,
         QStringLiteral("Linear turned down Brenvix's sign-in, so it can't see how the fix is going. Connect Linear "
                        "again in Settings."),
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        if (row.tracker) {
            coreState(*w.model).mutatePrefs([&](Preferences& p) {
                p.fixTracker = row.tracker;
                FixAutoStart s;
                s.repo = kRepo;
                // The key joins the tracker's kind and its id, "linear" and "team-1". It is stored
                // in the GitHub row as well, where it must not be used: that run asks for a
                // repository to be chosen and sends nothing.
                p.fixAutoStart[QStringLiteral("linear:team-1")] = s;
            });
        }
        Loop card = fixCard(QStringLiteral("d"), 8, CloudLane::linearDelegation);
        row.change(card);
        w.add(card);
        // A Cursor run in the same model, which following Linear must leave alone; the last
        // expectation of the loop checks that Cursor got no request.
        w.add(fixCard(QStringLiteral("cursor"), 9, CloudLane::cursorAPI));
        w.server.on("POST", QStringLiteral("/linear/graphql"), row.answer);
        test::finish(trackers::followLinearDelegations(*w.model, trackers::linearClient(*w.model, QStringLiteral("lin"))));
        // Zero for the rows that lack a repository or an issue id: both are needed before Linear
        // is asked, but only the missing repository leaves a problem on the card.
        EXPECT_EQ(w.server.count(QStringLiteral("/linear/graphql")), row.requests);
        EXPECT_EQ(w.promise(QStringLiteral("d")).pullRequest, row.pull);
        EXPECT_EQ(w.run(QStringLiteral("d")).problem, row.problem);
        EXPECT_TRUE(w.cursor.server.requests().empty());
    }
}

} // namespace cloud_runs
} // namespace
} // namespace brx
