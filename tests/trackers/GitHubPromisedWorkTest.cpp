// The pull requests of a coding agent's promised work against a fake GitHub:
// which branches are looked up or given up, which pull request counts for a
// card, how a merge is told, and what the bridge's reports record.

#include "trackers/GitHubPromisedWork.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/AppWiring.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/PeopleBook.h"
#include "trackers/GitHubClient.h"
#include "trackers/GitHubSteps.h"
#include "ui/Notifier.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {
namespace promised_work {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// The model's clock in each World, in Unix seconds: 2027-01-15T08:00:00Z. Ages in the tests are
// subtracted from it, so a push 3,600 seconds ago is 1,799,996,400, and the week limit can be
// tested to the second.
constexpr double kNow = 1'800'000'000;
// Has to agree with the repository in the paths the fake server registers, which are spelled out
// there.
const QString kRepo = QStringLiteral("acme/tools");

// Both the answers and the expected references get their address here, so the two compare equal
// when the repository and number do.
QString pullPage(const QString& repo, int number) {
    return QStringLiteral("https://github.com/%1/pull/%2").arg(repo).arg(number);
}

// Whole seconds in UTC, the form GitHub uses for times; a fraction is cut off. The quoted T and Z
// are literal text in Qt's format. For example kNow gives 2027-01-15T08:00:00Z.
QByteArray isoTime(double seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(Timestamp{seconds}.unixSeconds()), QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"))
        .toUtf8();
}

// The branch list's answer: one pull request of `repo` opened at `opened`
// with the head `head`.
QByteArray branchAnswer(const QString& repo, int number, double opened, const QString& head) {
    // Joined by hand with no escaping, so a repository or head name given here must not contain a
    // quote or a backslash.
    return "[{\"html_url\":\"" + pullPage(repo, number).toUtf8() + "\",\"created_at\":\"" + isoTime(opened) +
           "\",\"head\":{\"ref\":\"" + head.toUtf8() + "\"}}]";
}

Loop promiseCard(const QString& id) {
    Loop l;
    l.id = id;
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::promise;
    l.status = Loop::Status::open;
    l.title = QStringLiteral("Fix the week dates");
    l.counterpart = QStringLiteral("Dana Reyes");
    l.receivedAt = Timestamp{kNow - 86400};
    l.promise = PromiseRef{};
    return l;
}

// pushedAgo counts seconds back from kNow. Without it the branch has no push time at all, which is
// a case of its own: there is then no age to give the branch up by.
Loop branchCard(const QString& id, const QString& branch, std::optional<double> pushedAgo) {
    Loop l = promiseCard(id);
    std::optional<Timestamp> pushedAt;
    if (pushedAgo)
        pushedAt = Timestamp{kNow - *pushedAgo};
    l.promise->pushedBranch = PushedBranch{kRepo, branch, pushedAt};
    return l;
}

PullRequestRef pullRef(const QString& repo, int number) {
    return PullRequestRef{repo, number, Url(pullPage(repo, number))};
}

// A served model with its clock fixed at kNow, its notifications caught in a list and its branch
// lookups answered from a map. The callbacks set up in the constructor hold this, so a World must
// stay where it was made and not be copied or moved.
struct World : test::ServedModel {
    std::vector<Notifier::Notification> posted;
    // The branch list's answer for each head branch; none gives "[]".
    std::map<QString, QByteArray> branches;

    // The map is read when a request arrives, not here, so a test can fill or change branches
    // after construction and between passes.
    World() {
        test::setNow(*model, Timestamp{kNow});
        // A notifier is made only if the model came without one; in both cases its delivery is
        // replaced, so nothing reaches the desktop and the tests can count what was posted.
        if (!listState(*model).notifier) listState(*model).notifier = std::make_shared<Notifier>();
        listState(*model).notifier->deliver = [this](const Notifier::Notification& n) {
            posted.push_back(n);
        };
        server.on("GET", QStringLiteral("/github/repos/acme/tools/pulls"), [this](const FakeHttpServer::Request& r) {
            // The head arrives as owner and branch, such as "acme:fix-dates". It is fully decoded
            // first so that an encoded colon still splits, and section 1 is all that follows the
            // first colon: "fix-dates".
            const QString head = r.query.queryItemValue(QStringLiteral("head"), QUrl::FullyDecoded);
            const QString branch = head.section(QLatin1Char(':'), 1);
            const auto found = branches.find(branch);
            // An unknown branch is a 200 with an empty list, meaning that no pull request exists
            // yet, and not an error.
            return Reply::json(200, found == branches.end() ? QByteArray("[]") : found->second);
        });
    }

    // Runs one whole refresh to its end, so the tests can check cards, requests and notifications
    // right after it.
    void pass() { test::finish(trackers::refreshPullRequests(*model, QStringLiteral("t"))); }
    // The id has to belong to a card in the model. ASSERT_TRUE can't be used here, because it
    // returns void from the function it stands in.
    const Loop& card(const QString& id) {
        const Loop* l = findLoop(*model, id);
        EXPECT_TRUE(l) << id.toStdString();
        return *l;
    }
    int branchLookups() const { return server.count(QStringLiteral("/github/repos/acme/tools/pulls")); }
};

// Which found pull request a waiting branch takes, by the age of its push,
// the time the pull request was opened, its repository and its head.
TEST(PromisedWork, ABranchTakesOnlyItsOwnPullRequestWhileItIsUnderAWeekOld) {
    struct Row {
        const char* why;
        std::optional<double> pushedAgo;
        double openedBeforePush; // seconds before the push was noted
        QString repo;
        QString head; // empty: the branch itself
        // False means that the branch was given up without a request, so this also tells whether a
        // branch that found nothing is kept for the next pass.
        bool looked;
        bool taken;
    };
    // The week is 7 × 86,400 = 604,800 seconds and includes its last second. A pull request may be
    // somewhat older than the noted push: 60 seconds is accepted, 180 is not. With no push time
    // there is nothing to compare with, so even one opened ten days earlier is taken. The last two
    // rows answer the right query with a wrong repository or head, so the answer itself has to be
    // checked.
    const Row rows[] = {
        {"pushed exactly a week ago", 604'800, 0, kRepo, {}, true, true},
        {"pushed a week and a second ago", 604'801, 0, kRepo, {}, false, false},
        {"opened a minute before the push", 3600, 60, kRepo, {}, true, true},
        {"opened three minutes before the push", 3600, 180, kRepo, {}, true, false},
        {"no push time", std::nullopt, 10 * 86400, kRepo, {}, true, true},
        {"a pull request of another repository", 3600, 0, QStringLiteral("mallory/tools"), {}, true, false},
        {"a pull request of another head", 3600, 0, kRepo, QStringLiteral("main"), true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        World w;
        Loop card = branchCard(QStringLiteral("p"), QStringLiteral("fix-dates"), row.pushedAgo);
        // A cloud run whose page for opening a pull request was never used, so that each row also
        // shows what becomes of it.
        CloudRun run;
        run.pullRequestPage = Url(QStringLiteral("https://github.com/acme/tools/pull/new/fix-dates"));
        card.promise->cloudRun = run;
        coreState(*w.model).setLoops({card});
        // Without a push time this is kNow, so the row's ten days are counted back from now.
        const double pushed = kNow - row.pushedAgo.value_or(0);
        w.branches[QStringLiteral("fix-dates")] = branchAnswer(
            row.repo, 9, pushed - row.openedBeforePush, row.head.isEmpty() ? QStringLiteral("fix-dates") : row.head);
        w.pass();

        EXPECT_EQ(w.branchLookups(), row.looked ? 1 : 0);
        const PromiseRef& promise = *w.card(QStringLiteral("p")).promise;
        if (row.taken) {
            EXPECT_EQ(promise.pullRequest, pullRef(kRepo, 9));
            // Once the pull request is known the branch has served its purpose and is dropped, so
            // it isn't looked up again.
            EXPECT_FALSE(promise.pushedBranch);
        } else {
            EXPECT_FALSE(promise.pullRequest);
            // A branch that was looked up without success stays and is tried again; one that was
            // too old is gone.
            EXPECT_EQ(promise.pushedBranch.has_value(), row.looked);
        }
        // Given up, the cloud run's unopened page is closed off.
        const CloudRun& after = *promise.cloudRun;
        // The run is left untouched whenever the branch was looked up, whether or not a pull
        // request was taken.
        EXPECT_EQ(after.pullRequestPage.has_value(), row.looked);
        EXPECT_EQ(after.endedWithout, row.looked ? std::nullopt : std::optional(QStringLiteral("UNOPENED")));
        EXPECT_EQ(after.stoppedAt, row.looked ? std::nullopt : std::optional(Timestamp{kNow}));
    }
}

// Only the first 20 waiting branches in list order are looked up in a pass;
// samples, done cards and cards that already have a pull request are not
// waiting.
TEST(PromisedWork, APassLooksUpTheFirstTwentyWaitingBranches) {
    World w;
    std::vector<Loop> cards;
    // These three get a push as fresh as the others, so only being a sample, being done or having
    // a pull request can keep them out. They also stand first in the list, where they would use up
    // places if they were counted.
    Loop demo = branchCard(QStringLiteral("demo"), QStringLiteral("b-demo"), 60);
    demo.isDemo = true;
    Loop done = branchCard(QStringLiteral("done"), QStringLiteral("b-done"), 60);
    done.status = Loop::Status::done;
    Loop followed = branchCard(QStringLiteral("followed"), QStringLiteral("b-followed"), 60);
    followed.promise->pullRequest = pullRef(kRepo, 1);
    cards = {demo, done, followed};
    for (int n = 1; n <= 25; ++n)
        cards.push_back(branchCard(QStringLiteral("p%1").arg(n), QStringLiteral("b%1").arg(n), 60));
    coreState(*w.model).setLoops(cards);
    // The followed card is still read by its number in the same pass. An open state changes
    // nothing on it.
    w.server.on("GET", QStringLiteral("/github/repos/acme/tools/pulls/1"),
                Reply::json(200, R"({"state":"open","head":{"ref":"b-followed"}})"));
    w.pass();

    std::vector<QString> looked;
    for (const FakeHttpServer::Request& r : w.server.requests())
        if (r.path == u"/github/repos/acme/tools/pulls")
            looked.push_back(r.query.queryItemValue(QStringLiteral("head"), QUrl::FullyDecoded));
    // Compared as an ordered list, so a lookup out of turn fails as well as a missing or an extra
    // one.
    std::vector<QString> expected;
    for (int n = 1; n <= 20; ++n)
        expected.push_back(QStringLiteral("acme:b%1").arg(n));
    EXPECT_EQ(looked, expected);

    // Once the first five found their pull requests, the last five come up.
    for (int n = 1; n <= 5; ++n)
        w.branches[QStringLiteral("b%1").arg(n)] = branchAnswer(kRepo, 100 + n, kNow, QStringLiteral("b%1").arg(n));
    // Cards that take 101 to 105 are followed by number from then on, so those reads need an
    // answer that leaves the cards as they are.
    for (int n = 1; n <= 5; ++n)
        w.server.on("GET", QStringLiteral("/github/repos/acme/tools/pulls/%1").arg(100 + n),
                    Reply::json(200, R"({"state":"open"})"));
    w.server.clearRequests();
    // This pass still starts from b1 to b20, of which the first five take their pull requests. The
    // one after it has 25 − 5 = 20 branches waiting, b6 to b25, which is just the limit. The
    // requests are cleared between the two so that only the second pass is counted.
    w.pass();
    w.server.clearRequests();
    w.pass();
    looked.clear();
    for (const FakeHttpServer::Request& r : w.server.requests())
        if (r.path == u"/github/repos/acme/tools/pulls")
            looked.push_back(r.query.queryItemValue(QStringLiteral("head"), QUrl::FullyDecoded));
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_EQ(looked.size(), 20u);
    EXPECT_EQ(looked.back(), QStringLiteral("acme:b25"));
}

// The notification of a merge in both looks: a promise to the user, a
// counterpart without a name, one person, and a fix with its reporters.
TEST(PromisedWork, AMergeIsToldInEachLook) {
    struct Row {
        const char* why;
        std::function<void(Loop&)> change;
        const char* fullBody;
        const char* simpleBody;
    };
    // In the full look the title already says "Merged", so the body only asks whom to tell. In the
    // simple look the title is the card's own text, so the body has to begin with "Merged". The
    // reporters are counted beside Dana, not including her: three give "Dana and 3 others", one
    // gives "1 other". Where there is nobody to tell, the question falls away.
    const Row rows[] = {
        {"a promise made to Dana", [](Loop&) {}, "Tell Dana it's done?", "Merged. Tell Dana it's done?"},
        {"a promise to the user", [](Loop& l) { l.promise->forMe = true; }, "It's done.", "Merged"},
        {"no name", [](Loop& l) { l.counterpart.clear(); }, "It's done.", "Merged"},
        {"a fix with three reporters",
         [](Loop& l) { l.promise->reporters = FixReporterList(3); }, "Tell Dana and 3 others it's done?",
         "Merged. Tell Dana and 3 others it's done?"},
        {"a fix with one reporter", [](Loop& l) { l.promise->reporters = FixReporterList(1); },
         "Tell Dana and 1 other it's done?", "Merged. Tell Dana and 1 other it's done?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Loop card = promiseCard(QStringLiteral("p"));
        row.change(card);
        // The second argument chooses the look: false for the full one, true for the simple one.
        const Notifier::Text full = trackers::mergedNotice(card, false);
        EXPECT_EQ(full.title, QStringLiteral("Merged: Fix the week dates"));
        EXPECT_EQ(full.body, QString::fromUtf8(row.fullBody));
        const Notifier::Text simple = trackers::mergedNotice(card, true);
        EXPECT_EQ(simple.title, Notifier::loopText(card));
        EXPECT_EQ(simple.body, QString::fromUtf8(row.simpleBody));
    }
}

// A read pull request's state: open changes nothing, closed drops the pull
// request and keeps the branch, merged marks the card and notifies once in
// the look the settings choose; a card done or given another pull request
// while the read was out is left alone.
TEST(PromisedWork, AKnownPullRequestIsFollowedUntilItIsMergedOrClosed) {
    World w;
    // These two settings together choose the simple look, which the title and body of the posted
    // notification confirm at the end.
    coreState(*w.model).mutatePrefs([](Preferences& p) {
        p.simpleWindow = true;
        p.classicLook = false;
    });
    Loop open = promiseCard(QStringLiteral("open"));
    open.promise->pullRequest = pullRef(kRepo, 1);
    Loop closed = promiseCard(QStringLiteral("closed"));
    closed.promise->pullRequest = pullRef(kRepo, 2);
    // The branch is recent and is the head named in the answer for pull request 2, so the closed
    // pull request counts as this branch's own.
    closed.promise->pushedBranch = PushedBranch{kRepo, QStringLiteral("b2"), Timestamp{kNow - 60}};
    Loop merged = promiseCard(QStringLiteral("merged"));
    merged.promise->pullRequest = pullRef(kRepo, 3);
    // The draft, snooze and due date belong to the time before the merge and have to be cleared by
    // it. addedAt is set a day back so that its move to now can be seen.
    merged.draft = QStringLiteral("old draft");
    merged.snoozedUntil = Timestamp{kNow + 3600};
    merged.addedAt = Timestamp{kNow - 86400};
    merged.promise->dueDate = Timestamp{kNow + 86400};
    Loop doneMeanwhile = promiseCard(QStringLiteral("done"));
    doneMeanwhile.promise->pullRequest = pullRef(kRepo, 4);
    Loop replaced = promiseCard(QStringLiteral("replaced"));
    replaced.promise->pullRequest = pullRef(kRepo, 5);
    coreState(*w.model).setLoops({open, closed, merged, doneMeanwhile, replaced});

    // A merged pull request also has the state "closed"; merged_at is what tells it from one
    // closed without merging.
    const QByteArray mergedBody = R"({"state":"closed","merged_at":"2027-01-15T08:00:00Z"})";
    w.server.on("GET", QStringLiteral("/github/repos/acme/tools/pulls/1"), Reply::json(200, R"({"state":"open"})"));
    // The closed pull request was reported beside its branch: it comes from it.
    w.server.on("GET", QStringLiteral("/github/repos/acme/tools/pulls/2"),
                Reply::json(200, R"({"state":"closed","merged_at":null,"head":{"ref":"b2"}})"));
    w.server.on("GET", QStringLiteral("/github/repos/acme/tools/pulls/3"), Reply::json(200, mergedBody));
    w.server.on(
        "GET", QStringLiteral("/github/repos/acme/tools/pulls/4"), [&](const FakeHttpServer::Request&) {
            // The card is changed inside the handler, after the request went out and before its
            // answer is read. The merge must therefore be checked against the card as it is then,
            // not as it was when the pass began.
            changeLoop(*w.model, QStringLiteral("done"), [](Loop& l) { l.status = Loop::Status::done; });
            return Reply::json(200, mergedBody);
        });
    w.server.on("GET", QStringLiteral("/github/repos/acme/tools/pulls/5"),
                [&](const FakeHttpServer::Request&) {
                    changeLoop(*w.model, QStringLiteral("replaced"),
                               [](Loop& l) { l.promise->pullRequest = pullRef(kRepo, 6); });
                    return Reply::json(200, mergedBody);
                });
    w.pass();

    // The whole promise is compared with the local copy made before the pass, so any changed field
    // would show.
    EXPECT_EQ(*w.card(QStringLiteral("open")).promise, *open.promise);
    const PromiseRef& wasClosed = *w.card(QStringLiteral("closed")).promise;
    EXPECT_FALSE(wasClosed.pullRequest);
    // With the branch kept, a later pass can find another pull request opened from it.
    EXPECT_EQ(wasClosed.pushedBranch, closed.promise->pushedBranch);

    const Loop& m = w.card(QStringLiteral("merged"));
    ASSERT_TRUE(m.promise->mergedAt);
    EXPECT_EQ(isoTime(m.promise->mergedAt->seconds), QByteArray("2027-01-15T08:00:00Z"));
    // The card stays open after the merge, since Dana still has to be told.
    EXPECT_EQ(m.status, Loop::Status::open);
    EXPECT_FALSE(m.draft);
    EXPECT_FALSE(m.snoozedUntil);
    EXPECT_FALSE(m.promise->dueDate);
    // The card counts as added at the time of the pass, not at the time it was first seen.
    EXPECT_EQ(m.addedAt, Timestamp{kNow});

    EXPECT_FALSE(w.card(QStringLiteral("done")).promise->mergedAt);
    EXPECT_FALSE(w.card(QStringLiteral("replaced")).promise->mergedAt);
    // Three of the answers said merged, but two of those cards had changed meanwhile, so a single
    // notification is left. It carries the card's id.
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(w.posted[0].identifier, QStringLiteral("merged"));
    EXPECT_EQ(w.posted[0].title, Notifier::loopText(merged));
    EXPECT_EQ(w.posted[0].body, QStringLiteral("Merged. Tell Dana it's done?"));

    // Merged is final: the next pass reads nothing of it.
    w.server.clearRequests();
    w.pass();
    EXPECT_EQ(w.server.count(QStringLiteral("/github/repos/acme/tools/pulls/3")), 0);
    EXPECT_EQ(w.posted.size(), 1u);
}

// The merge of a fix clears its reporters' unsent notes and has them drafted
// again, once; the promise's own merged note is not asked for.
TEST(PromisedWork, AMergedFixsNotesAreDraftedAgainOnce) {
    World w;
    // The wiring is shared by the whole process. It is saved here and put back after the passes,
    // because the hooks below hold references to locals of this test.
    const AppWiring saved = appWiring();
    std::vector<QString> redrafted;
    int promiseNotes = 0;
    // Holds the unsent draft as it was when redrafting was asked for. Looking only after the pass
    // wouldn't show whether the clearing came first.
    std::optional<QString> untoldDraftThen;
    AppWiring wiring = saved;
    // The id is taken by value, so the coroutine keeps its own copy.
    wiring.redraftFixNotes = [&](AppModel& model, QString id) -> QCoro::Task<> {
        redrafted.push_back(id);
        untoldDraftThen = (*findLoop(model, id)->promise->reporters)[0].draft;
        co_return;
    };
    wiring.draftMergedPromiseNote = [&](AppModel&, QString) -> QCoro::Task<> {
        ++promiseNotes;
        co_return;
    };
    setAppWiring(wiring);

    Loop fix = promiseCard(QStringLiteral("fix:t1"));
    // This is what makes the card a fix, so that its merge goes to the reporters' notes and not to
    // the promise's own.
    fix.promise->fixes = CustomerReport::bug;
    fix.promise->pullRequest = pullRef(kRepo, 3);
    // No toldAt, so this note is still unsent and its text is out of date once the fix is merged.
    FixReporter untold;
    untold.name = QStringLiteral("Bo Park");
    untold.draft = QStringLiteral("We're on it, Bo.");
    FixReporter told;
    told.name = QStringLiteral("Cy");
    told.draft = QStringLiteral("Fixed, Cy.");
    // Already told: this draft is a record of what was said and has to survive the merge.
    told.toldAt = Timestamp{kNow - 60};
    fix.promise->reporters = FixReporterList{untold, told};
    coreState(*w.model).setLoops({fix});
    w.server.on("GET", QStringLiteral("/github/repos/acme/tools/pulls/3"),
                Reply::json(200, R"({"state":"closed","merged_at":"2027-01-15T08:00:00Z"})"));
    w.pass();
    // The second pass would add a second id to redrafted if a merged card were handled again.
    w.pass();
    setAppWiring(saved);

    EXPECT_EQ(redrafted, std::vector<QString>{QStringLiteral("fix:t1")});
    EXPECT_EQ(promiseNotes, 0);
    EXPECT_FALSE(untoldDraftThen) << "the note said it was in hand: it goes before the drafting";
    EXPECT_EQ((*w.card(QStringLiteral("fix:t1")).promise->reporters)[1].draft, told.draft);
}

// A pull request reported beside a pushed branch that is another head of the
// branch's repository is never taken for merged.
TEST(PromisedWork, AReportedPullRequestOfAnotherHeadIsNotTakenForTheBranchs) {
    // The card has both a branch and a pull request, and the answer's head "other" isn't
    // "fix-dates". Here merged_at alone isn't enough, while a card without a branch is marked
    // merged by an answer that names no head.
    World w;
    Loop card = promiseCard(QStringLiteral("p"));
    card.promise->pushedBranch = PushedBranch{kRepo, QStringLiteral("fix-dates"), Timestamp{kNow - 60}};
    card.promise->pullRequest = pullRef(kRepo, 40);
    coreState(*w.model).setLoops({card});
    w.server.on("GET", QStringLiteral("/github/repos/acme/tools/pulls/40"),
                Reply::json(200, R"({"state":"closed","merged_at":"2027-01-15T08:00:00Z","head":{"ref":"other"}})"));
    w.pass();
    EXPECT_FALSE(w.card(QStringLiteral("p")).promise->mergedAt);
    EXPECT_TRUE(w.posted.empty());
}

// What the bridge's reports record on the card bound to the session.
TEST(PromisedWork, TheBridgesReportsAreRecordedOnTheSessionsCard) {
    const QString session = QStringLiteral("s-1");
    // Ties a card to the session, which is how a report finds it. The card comes in by value and
    // the changed copy is returned.
    const auto bound = [&](Loop l) {
        AgentSessionRef ref;
        ref.agent = LoopSource::claudeCode;
        ref.sessionId = session;
        l.promise->agentSession = ref;
        return l;
    };
    // Its time is 500 seconds back, so a kept branch can be told from one noted again at kNow.
    const PushedBranch first{kRepo, QStringLiteral("fix-dates"), Timestamp{kNow - 500}};
    struct Row {
        const char* why;
        std::function<void(Loop&)> before;
        // before shapes the card and report is the single call under test. pull and branch are
        // what the card must hold afterwards, with nullopt for nothing.
        std::function<void(AppModel&)> report;
        std::optional<PullRequestRef> pull;
        std::optional<PushedBranch> branch;
    };
    // The first valid report wins for a pull request, and it has to agree with the repository of a
    // known branch. A branch can be replaced by another one, but a repeat of the same one keeps
    // its first time; otherwise each report would start its week anew.
    const Row rows[] = {
        {"a pull request keeps the branch", [&](Loop& l) { l.promise->pushedBranch = first; },
         [&](AppModel& m) { trackers::agentOpenedPullRequest(m, Url(pullPage(kRepo, 7)), session); },
         pullRef(kRepo, 7), first},
        {"a second pull request is ignored", [&](Loop& l) { l.promise->pullRequest = pullRef(kRepo, 7); },
         [&](AppModel& m) { trackers::agentOpenedPullRequest(m, Url(pullPage(kRepo, 8)), session); },
         pullRef(kRepo, 7), std::nullopt},
        {"a pull request of another repository than the branch's is ignored",
         [&](Loop& l) { l.promise->pushedBranch = first; },
         [&](AppModel& m) { trackers::agentOpenedPullRequest(m, Url(pullPage(QStringLiteral("x/y"), 7)), session); },
         std::nullopt, first},
        {"a page that is no pull request is ignored", [](Loop&) {},
         [&](AppModel& m) {
             // The repository and number look right, but this is the page of an issue.
             trackers::agentOpenedPullRequest(m, Url(QStringLiteral("https://github.com/acme/tools/issues/7")), session);
         },
         std::nullopt, std::nullopt},
        {"another session's report is ignored", [](Loop&) {},
         [&](AppModel& m) { trackers::agentOpenedPullRequest(m, Url(pullPage(kRepo, 7)), QStringLiteral("s-2")); },
         std::nullopt, std::nullopt},
        {"the same branch keeps its first time", [&](Loop& l) { l.promise->pushedBranch = first; },
         [&](AppModel& m) {
             // The report has no time, and the time already on the card must not be lost to it.
             trackers::agentPushedBranch(m, PushedBranch{kRepo, QStringLiteral("fix-dates"), std::nullopt}, session);
         },
         std::nullopt, first},
        {"another branch replaces it, noted now", [&](Loop& l) { l.promise->pushedBranch = first; },
         [&](AppModel& m) {
             // The time in the report, Timestamp{1}, is ignored for the model's own clock, so the
             // row expects kNow.
             trackers::agentPushedBranch(m, PushedBranch{kRepo, QStringLiteral("fix-2"), Timestamp{1}}, session);
         },
         std::nullopt, PushedBranch{kRepo, QStringLiteral("fix-2"), Timestamp{kNow}}},
        {"a merged card takes no branch", [](Loop& l) { l.promise->mergedAt = Timestamp{kNow - 5}; },
         [&](AppModel& m) { trackers::agentPushedBranch(m, first, session); }, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A new World for each row, so no report carries over to the next one.
        World w;
        Loop card = bound(promiseCard(QStringLiteral("p")));
        row.before(card);
        coreState(*w.model).setLoops({card});
        // The reports need no pass and no answer from the server: the card is read straight after
        // the call.
        row.report(*w.model);
        const PromiseRef& promise = *w.card(QStringLiteral("p")).promise;
        EXPECT_EQ(promise.pullRequest, row.pull);
        EXPECT_EQ(promise.pushedBranch, row.branch);
    }
}

} // namespace promised_work
} // namespace
} // namespace brx
