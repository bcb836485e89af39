// The Linear read of the cycle and moving promises to Linear, against a fake
// Linear: the notification and wait cards through several runs, answers that
// must close nothing, the keychain's answers, the due line, and the move with
// its team choice, its one create per press and its undo.

#include "trackers/LinearSync.h"
#include "ai/DraftingBlocks.h"
#include "day/DaySummary.h"
#include "foundation/APIError.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentWorkID.h"
#include "model/AgentsState.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/PeopleBook.h"
#include "trackers/GitHubIssues.h"
#include "trackers/LinearCards.h"
#include "trackers/LinearIssues.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::linearsync {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// The same name is the slot in the fake keychain and the key in the model's own secrets map, so a
// test can replace the key the model holds without touching the store.
const QString kKeyName = QStringLiteral("linear_api_key");
const QByteArray kKey = "lin_api_k1";
// Noon UTC on a Tuesday. The ages, due days and "Tuesday, Mar 10" in the expected texts below are
// counted from this instant, so moving it changes many expectations. Tests that turn it into a
// calendar day pin the time zone as well.
const Timestamp kNow = *parseISO8601Date(u"2026-03-10T12:00:00Z");

// An unread, unsnoozed notification: it has neither readAt nor snoozedUntilAt, and tests insert
// those to change its state. The id runs through everything, so "n1" gives the card "linear:n1",
// the issue ENG-n1 and its URL. The email has capitals so that a test can see it arrive in lower
// case.
QJsonObject notification(const QString& id, const QString& type = "issueMention") {
    return QJsonObject{{"id", id},
                       {"type", type},
                       {"createdAt", "2026-03-10T12:00:00Z"},
                       {"actor", QJsonObject{{"name", "Ana"}, {"email", "Ana@X.com"}}},
                       {"issue", QJsonObject{{"identifier", "ENG-" + id}, {"title", "Title " + id},
                                             {"url", "https://linear.app/acme/issue/" + id}}}};
}

// With complete set to false the answer says that another page follows. A notification absent from
// such an answer may still be on a later page, so its absence proves nothing.
QByteArray inboxAnswer(const QJsonArray& nodes, bool complete = true) {
    QJsonObject pageInfo{{"hasNextPage", !complete}};
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"notifications", QJsonObject{{"nodes", nodes},
                                                                                       {"pageInfo", pageInfo}}}}}})
        .toJson(QJsonDocument::Compact);
}

// A model on a fake keychain and a fake Linear that answers each document
// from its own slot.
struct LinearWorld {
    FakeHttpServer server;
    HttpClient http;
    test::FakeSecretStore store;
    test::ModelWorld world;
    // Declared after the server, client, store and world that its environment points into. Members
    // are destroyed in reverse order, so the model goes before the things it uses; keep it below
    // them.
    ModelHolder model;
    // This default is a whole read of an empty inbox, not a neutral answer: a run against it
    // closes an open notification card as read. Tests that want a card to stay open must keep its
    // notification in here.
    QByteArray inbox = inboxAnswer({});
    QByteArray due = R"({"data":{"viewer":{"assignedIssues":{"nodes":[]}}}})";
    QByteArray delegated = R"({"data":{"viewer":{"createdIssues":{"nodes":[]}}}})";
    QByteArray states = R"({"data":{"issues":{"nodes":[]}}})";
    QByteArray teams = R"({"data":{"viewer":{"id":"v1","teams":{"nodes":[{"id":"t1","name":"Eng","key":"ENG"}]}}}})";
    Reply create = Reply::json(
        200, R"({"data":{"issueCreate":{"success":true,"issue":{"id":"i9","identifier":"ENG-9","url":"https://linear.app/acme/issue/ENG-9"}}}})");
    Reply trash = Reply::json(200, R"({"data":{"issueDelete":{"success":true}}})");
    // The answers to the searches by a card's mark, in turn; the last one
    // answers every later search.
    std::deque<Reply> marked{Reply::json(200, R"({"data":{"issues":{"nodes":[]}}})")};
    // Runs inside the fake's handler, after the inbox request has arrived and before its answer
    // leaves. That is how a test changes the model while a read is under way.
    std::function<void()> duringInbox;

    explicit LinearWorld(bool withKey = true, bool lockedAtLaunch = false, QString folder = {})
        : world(std::move(folder)) {
        // The key is stored and the keychain's lock state set before makeModel, so the model meets
        // both from its first look. Locking the store after construction would test a different
        // case: a key already read.
        if (withKey)
            store.put(kKeyName, kKey);
        AppModelEnv env = world.env();
        env.secrets = &store;
        env.http = &http;
        env.endpoints = Endpoints::under(server.baseUrl());
        store.setUnavailable(lockedAtLaunch);
        model = makeModel(env);
        // The tests need the real list, not the sample one. The case that wants demo mode has to
        // switch it on after construction, because this line would undo an earlier setting.
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        test::setNow(*model, kNow);
        // Requests are told apart by the text of the GraphQL document, since they all go to one
        // path. Named documents are matched by their start and the unnamed viewer ones by a field
        // they contain. A test that calls on() again for this path puts its own handler in place
        // of this one and must then answer the teams query itself.
        server.on("POST", QStringLiteral("/linear/graphql"), [this](const FakeHttpServer::Request& r) {
            const QString query = r.json().value("query").toString();
            if (query.startsWith("query Inbox")) {
                if (duringInbox)
                    duringInbox();
                return Reply::json(200, inbox);
            }
            if (query.contains("assignedIssues"))
                return Reply::json(200, due);
            if (query.contains("createdIssues"))
                return Reply::json(200, delegated);
            if (query.startsWith("query States"))
                return Reply::json(200, states);
            if (query.contains("teams("))
                return Reply::json(200, teams);
            if (query.startsWith("mutation Add"))
                return create;
            if (query.startsWith("mutation Trash"))
                return trash;
            if (query.startsWith("query Marked")) {
                // Copied before the pop, which would otherwise destroy the reply being returned.
                // The queue must hold at least one reply, because front() on an empty deque is
                // undefined; the size check keeps the last one in place.
                const Reply next = marked.front();
                if (marked.size() > 1)
                    marked.pop_front();
                return next;
            }
            // A document without a slot gets a 400, so the model sees a failed request instead of
            // an empty success. The query for a delegated fix ends here, which is why its test
            // only counts that it was sent.
            return Reply::json(400, "{}");
        });
    }
    void run() { test::finish(trackers::syncLinear(*model)); }
    // The pointer leads into the model's own list and is null when no card has the id. Look the
    // card up again after each run rather than keeping the pointer, as a run may change the list.
    const Loop* card(const QString& id) const { return findLoop(*model, id); }
    // Counts over the whole life of the server, not since the last run, so expectations after a
    // second run include the first. The match is on the exact start of the document, spaces
    // included: rewording a query in the product code turns these counts to zero.
    int sent(const QString& start) const {
        int n = 0;
        for (const FakeHttpServer::Request& r : server.requests())
            n += r.json().value("query").toString().startsWith(start);
        return n;
    }
    std::optional<QString> problem() const { return currentProblem(*model); }
};

TEST(LinearSync, NotificationCardClosesWhenReadAndOpensWhenUnreadAgain) {
    LinearWorld w;
    w.inbox = inboxAnswer({notification("n1")});
    w.run();
    const Loop* card = w.card("linear:n1");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, Loop::Kind::review);
    EXPECT_EQ(card->status, Loop::Status::open);
    EXPECT_EQ(card->why, QStringLiteral("Mentioned you · ENG-n1"));
    EXPECT_EQ(card->counterpartEmail, std::optional<QString>("ana@x.com"));
    // The notification was created at kNow, so its age adds nothing and this is the bare rank of a
    // mention.
    EXPECT_DOUBLE_EQ(card->rank, 1.5);

    QJsonObject read = notification("n1");
    read.insert("readAt", "2026-03-10T12:30:00Z");
    w.inbox = inboxAnswer({read});
    w.run();
    EXPECT_EQ(w.card("linear:n1")->status, Loop::Status::done);
    EXPECT_EQ(w.card("linear:n1")->resolution, std::optional<QString>("Read in Linear"));

    // The third answer has the same id and no readAt, so the run reopens the card it closed before
    // instead of making a second one.
    w.inbox = inboxAnswer({notification("n1")});
    w.run();
    EXPECT_EQ(w.card("linear:n1")->status, Loop::Status::open);
    EXPECT_FALSE(w.problem());
}

TEST(LinearSync, AssignmentRankAgesAndLongCommentsAreCut) {
    LinearWorld w;
    QJsonObject assigned = notification("a1", "issueAssignedToYou");
    assigned.insert("createdAt", "2026-03-05T12:00:00Z");
    QJsonObject comment = notification("c1", "issueCommentMention");
    // The body is 1999 letters, two spaces and a y, 2002 characters in all. Cutting at 2000 leaves
    // one space at the end, and the expected text shows that it is dropped before the ellipsis:
    // 1999 letters and "…".
    comment.insert("comment", QJsonObject{{"body", QString(1999, 'x') + "  y"}});
    // Characters as a person sees them: 2000 faces are whole, 2001 are cut.
    const QString face = QStringLiteral("\U0001F600");
    QJsonObject faces = notification("c2", "issueCommentMention");
    // Each face takes two UTF-16 units, so this body has a QString size of 4000 yet only 2000
    // visible characters. A limit measured with size() would cut it, and could split a face in
    // two.
    faces.insert("comment", QJsonObject{{"body", face.repeated(2000)}});
    QJsonObject moreFaces = notification("c3", "issueCommentMention");
    moreFaces.insert("comment", QJsonObject{{"body", face.repeated(2001)}});
    w.inbox = inboxAnswer({assigned, comment, faces, moreFaces});
    w.run();
    // The assignment is five days old, from 5 to 10 March, but only three steps of 0.3 are added
    // to the base of 1.2, which gives 2.1 and not 2.7.
    EXPECT_DOUBLE_EQ(w.card("linear:a1")->rank, 1.2 + 0.3 * 3);
    EXPECT_EQ(w.card("linear:c1")->message, std::optional<QString>(QString(1999, 'x') + QStringLiteral("…")));
    EXPECT_EQ(w.card("linear:c2")->message, std::optional<QString>(face.repeated(2000)));
    EXPECT_EQ(w.card("linear:c3")->message, std::optional<QString>(face.repeated(2000) + QStringLiteral("…")));
}

// Answers that say nothing about the inbox, and a read that did not reach
// its end, close nothing.
TEST(LinearSync, IncompleteOrMalformedInboxesCloseNothing) {
    for (const QByteArray& answer : {QByteArray(R"({"data":{}})"), QByteArray(R"({"data":{"notifications":null}})"),
                                     inboxAnswer({}, /*complete=*/false)}) {
        SCOPED_TRACE(answer.toStdString());
        LinearWorld w;
        w.inbox = inboxAnswer({notification("n1")});
        w.run();
        w.inbox = answer;
        w.run();
        EXPECT_EQ(w.card("linear:n1")->status, Loop::Status::open);
    }
    // The counterpart to the loop above: the same card, but now an empty answer that says it is
    // complete. Only this one may close the card, which shows that the cases above stay open
    // because of their answers and not because closing never happens.
    LinearWorld w;
    w.inbox = inboxAnswer({notification("n1")});
    w.run();
    w.inbox = inboxAnswer({});
    w.run();
    EXPECT_EQ(w.card("linear:n1")->resolution, std::optional<QString>("Read in Linear"));
}

TEST(LinearSync, SnoozedInLinearStaysOpenUntilThen) {
    LinearWorld w;
    w.inbox = inboxAnswer({notification("n1")});
    w.run();
    QJsonObject snoozed = notification("n1");
    // The notification is still unread but put off until the next morning. The card takes over
    // that time in snoozedUntil and its status stays open, so a snooze in Linear is not mistaken
    // for the notification being read.
    snoozed.insert("snoozedUntilAt", "2026-03-11T09:00:00Z");
    w.inbox = inboxAnswer({snoozed});
    w.run();
    EXPECT_EQ(w.card("linear:n1")->status, Loop::Status::open);
    EXPECT_EQ(w.card("linear:n1")->snoozedUntil, parseISO8601Date(u"2026-03-11T09:00:00Z"));
}

TEST(LinearSync, KeyReplacedDuringTheReadAppliesNothing) {
    LinearWorld w;
    w.inbox = inboxAnswer({notification("n1")});
    // The key changes while the inbox request is being answered, so the answer that comes back
    // belongs to the old key. It may be another account's inbox, so no card may come of it.
    w.duringInbox = [&] {
        sourcesState(*w.model).mutateSecrets(
            [](TextMap<QString>& s) { s[kKeyName] = QStringLiteral("lin_api_other"); });
    };
    w.run();
    EXPECT_FALSE(w.card("linear:n1"));
    EXPECT_EQ(w.sent("query Inbox"), 1);
    // Both unnamed viewer documents, the assigned and the created issues, start with this text.
    // None being sent shows that the run stops after the inbox instead of going on with a key that
    // has changed.
    EXPECT_EQ(w.sent("query {"), 0);
}

TEST(LinearSync, FailedReadIsRecordedAndChangesNothing) {
    LinearWorld w;
    w.inbox = inboxAnswer({notification("n1")});
    w.run();
    // The fake sends this body with status 200, as GraphQL servers do for errors in a query. The
    // read has to notice the errors field; going by the status alone it would see an inbox without
    // notifications.
    w.inbox = R"({"errors":[{"message":"Rate limited"}]})";
    w.run();
    EXPECT_EQ(w.card("linear:n1")->status, Loop::Status::open);
    EXPECT_TRUE(w.problem());
}

// A fix handed to a Linear agent is looked at in every run, also when the
// due read after it fails.
TEST(LinearSync, DelegatedFixIsWatchedWhenTheDueReadFails) {
    LinearWorld w;
    Loop card;
    card.id = QStringLiteral("fix:t1");
    card.kind = Loop::Kind::promise;
    card.status = Loop::Status::open;
    card.title = QStringLiteral("Fix export");
    PromiseRef promise;
    promise.fixes = CustomerReport::bug;
    promise.issue = FiledIssue{FiledIssue::Tracker::linear, QStringLiteral("ENG-4"),
                               Url(QStringLiteral("https://linear.app/acme/issue/ENG-4")), QStringLiteral("i4"),
                               std::nullopt};
    CloudRun run;
    run.lane = CloudLane::linearDelegation;
    run.agentName = QStringLiteral("Cursor");
    run.startedAt = Timestamp{kNow.seconds - 3600};
    run.repo = QStringLiteral("acme/app");
    promise.cloudRun = run;
    card.promise = promise;
    addLoop(*w.model, card);
    // The inbox keeps its default answer, so the run gets past it and fails at the due list. The
    // error must be recorded as a problem without costing the delegated fix its look in the same
    // run.
    w.due = R"({"errors":[{"message":"Rate limited"}]})";
    w.run();
    EXPECT_EQ(w.sent("query Attached"), 1);
    EXPECT_TRUE(w.problem());
}

// Without a key the Linear cards and the due list go, but only when the
// keychain answered that there is none, and never on the sample list.
TEST(LinearSync, CardsGoOnlyWhenTheKeyIsKnownMissing) {
    // Of the two conditions, either is enough to keep the cards: a locked keychain can't say
    // whether a key exists, and the sample list is not Linear's to clear. Only the row with both
    // false loses them.
    const struct {
        bool locked;
        bool demo;
        bool gone;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "locked " << c.locked << " demo " << c.demo);
        LinearWorld w(/*withKey=*/false, /*lockedAtLaunch=*/c.locked);
        coreState(*w.model).mutatePrefs([&](Preferences& p) { p.demoMode = c.demo; });
        Loop card = test::loop(QStringLiteral("linear:n1"), Loop::Kind::review, Loop::Source::linear);
        // The card and the due issue are put in by hand, as a run without a key can't fetch them.
        // Both are checked afterwards because they live in different parts of the state and must
        // go or stay together.
        coreState(*w.model).setLoops({card});
        LinearDueIssue due;
        due.identifier = QStringLiteral("ENG-2");
        agentsState(*w.model).setLinearDue({due});
        w.run();
        EXPECT_EQ(w.card("linear:n1") == nullptr, c.gone);
        EXPECT_EQ(agentsState(*w.model).linearDue().empty(), c.gone);
        // Holds for the locked keychain too: without a key in hand, no request goes out at all.
        EXPECT_TRUE(w.server.requests().empty());
    }
}

// The Linear id i1 names the card, "linear-wait:i1", while ENG-1 appears only in its title. Calls
// with different due dates therefore describe one issue whose date moved, not several issues.
QJsonObject delegatedIssue(const QString& due) {
    return QJsonObject{{"id", "i1"},      {"identifier", "ENG-1"},
                       {"title", "Ship"}, {"url", "https://linear.app/acme/issue/ENG-1"},
                       {"dueDate", due},  {"assignee", QJsonObject{{"displayName", "Bo"}, {"email", "Bo@X.com"}}}};
}

QByteArray delegatedAnswer(const QJsonArray& nodes) {
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"viewer", QJsonObject{{"createdIssues",
                                                                                  QJsonObject{{"nodes", nodes}}}}}}}})
        .toJson(QJsonDocument::Compact);
}

TEST(LinearSync, WaitCardsFollowOverdueIssuesAndDueListIsReadHourly) {
    // A due date is a bare day and is read as the start of that day in the user's zone. The
    // expected midnights end in Z, so they hold only with the zone set to UTC.
    test::ScopedTimeZone zone("UTC");
    LinearWorld w;
    // Due on the 9th with today the 10th, so the issue is overdue by a day and gets a wait card.
    // The card's receivedAt is the start of the due day, not the time of the read.
    w.delegated = delegatedAnswer({delegatedIssue("2026-03-09")});
    w.due = R"({"data":{"viewer":{"assignedIssues":{"nodes":[{"identifier":"ENG-2","title":"Mine","url":"https://linear.app/acme/issue/ENG-2","dueDate":"2026-03-10"}]}}}})";
    w.run();
    const Loop* wait = w.card("linear-wait:i1");
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->kind, Loop::Kind::followUp);
    EXPECT_EQ(wait->title, QStringLiteral("ENG-1 Ship"));
    EXPECT_EQ(wait->receivedAt, *parseISO8601Date(u"2026-03-09T00:00:00Z"));
    ASSERT_EQ(agentsState(*w.model).linearDue().size(), 1u);
    EXPECT_EQ(w.sent("query { viewer { assignedIssues"), 1);

    // Two minutes later the due list is not asked for again; after midnight
    // it is.
    test::setNow(*w.model, kNow + 120);
    w.run();
    EXPECT_EQ(w.sent("query { viewer { assignedIssues"), 1);
    // The created issues are held back together with the due list: both are still at one request
    // after the second run.
    EXPECT_EQ(w.sent("query { viewer { createdIssues"), 1);
    w.delegated = delegatedAnswer({});
    // Twelve hours and a minute after the first read, on the next calendar day. The emptied answer
    // set just before is seen only because this run asks again, and it closes the wait card.
    test::setNow(*w.model, *parseISO8601Date(u"2026-03-11T00:01:00Z"));
    w.run();
    EXPECT_EQ(w.sent("query { viewer { assignedIssues"), 2);
    EXPECT_EQ(w.card("linear-wait:i1")->resolution, std::optional<QString>("Done in Linear, or not due yet"));

    // Stopped waiting on: it does not come back while the issue stays overdue.
    changeLoop(*w.model, "linear-wait:i1", [](Loop& l) { l.resolution = QStringLiteral("Stopped waiting"); });
    // The due date also differs from the first one, the 9th. A card that was stopped stays done
    // even so, unlike one marked done, which a moved date brings back in the next test.
    w.delegated = delegatedAnswer({delegatedIssue("2026-03-08")});
    // Forgetting the time of the last read makes the next run ask again at once, without moving
    // the clock and so without changing which issues are overdue.
    agentsState(*w.model).linearDueReadAt.reset();
    w.run();
    EXPECT_EQ(w.card("linear-wait:i1")->status, Loop::Status::done);
    EXPECT_FALSE(w.problem());
}

// An open wait card keeps its first date; one the user marked done comes
// back open when the issue's due date moves.
TEST(LinearSync, WaitCardDatesAsTheDueDateMoves) {
    test::ScopedTimeZone zone("UTC");
    LinearWorld w;
    // Each call is one fresh read with the issue's due date changed. The clock stays at kNow, so
    // the time of the last read has to be cleared or the second call would reuse the earlier
    // answer.
    const auto runWith = [&](const QString& due) {
        w.delegated = delegatedAnswer({delegatedIssue(due)});
        agentsState(*w.model).linearDueReadAt.reset();
        w.run();
    };
    // All three dates used here are before the 10th, so the issue is overdue throughout and only
    // the move of the date is under test. The second read says the 8th, but the open card keeps
    // the 7th.
    runWith("2026-03-07");
    runWith("2026-03-08");
    EXPECT_EQ(w.card("linear-wait:i1")->receivedAt, *parseISO8601Date(u"2026-03-07T00:00:00Z"));
    closeLoop(*w.model, "linear-wait:i1", QStringLiteral("Marked done"), false, false);
    ASSERT_EQ(w.card("linear-wait:i1")->status, Loop::Status::done);
    runWith("2026-03-09");
    EXPECT_EQ(w.card("linear-wait:i1")->status, Loop::Status::open);
    // A reopened card starts from the new date, the 9th, and does not go back to the 7th it
    // carried while it was first open.
    EXPECT_EQ(w.card("linear-wait:i1")->receivedAt, *parseISO8601Date(u"2026-03-09T00:00:00Z"));
}

TEST(LinearDays, GregorianInTheUsersZoneAndStartOfDayPastAGap) {
    {
        test::ScopedLocale thai(QLocale(QLocale::Thai, QLocale::Thailand));
        test::ScopedTimeZone zone("Asia/Bangkok");
        // Two things could go wrong here. 20:00 UTC is already 03:00 on the 6th in Bangkok, so
        // taking the UTC day would give the 5th. Thailand's customary calendar counts 2026 as
        // 2569, so formatting by the user's locale could send Linear a year it doesn't mean.
        EXPECT_EQ(trackers::linearDay(*parseISO8601Date(u"2026-03-05T20:00:00Z")), QStringLiteral("2026-03-06"));
    }
    // Chile's clocks skip from midnight to one on 6 September 2026.
    test::ScopedTimeZone chile("America/Santiago");
    // That day has no 00:00. Its first instant is 01:00 at UTC-3, the same moment as midnight at
    // the old UTC-4, which is 04:00 UTC. The March date below is an ordinary midnight at UTC-3,
    // hence 03:00 UTC.
    EXPECT_EQ(trackers::parseLinearDay("2026-09-06"), parseISO8601Date(u"2026-09-06T04:00:00Z"));
    EXPECT_EQ(trackers::parseLinearDay("2026-03-09"), parseISO8601Date(u"2026-03-09T03:00:00Z"));
    // The form is strict: a one-digit month, a day that doesn't exist, a time after the date and
    // an empty string each give no value instead of a nearby date.
    for (const char* bad : {"2026-3-09", "2026-02-30", "2026-03-09T00:00", ""})
        EXPECT_FALSE(trackers::parseLinearDay(QString::fromLatin1(bad))) << bad;
}

TEST(LinearDueLine, FirstThreeOverdueMarkedAndTheRestCounted) {
    test::ScopedLocale english;
    test::ScopedTimeZone zone("UTC");
    LinearWorld w;
    // With nothing due there is no line at all, not an empty sentence.
    EXPECT_FALSE(day::linearDueLine(*w.model));
    std::vector<LinearDueIssue> due;
    // Only E-1 is due before today and gets the mark; an issue due on the 10th itself is not
    // overdue. Three are named and the other two of the five become "and 2 more".
    for (int i = 1; i <= 5; ++i)
        due.push_back(LinearDueIssue{QStringLiteral("E-%1").arg(i), QStringLiteral("T%1").arg(i),
                                     Url("https://linear.app/e"), i == 1 ? "2026-03-09" : "2026-03-10"});
    agentsState(*w.model).setLinearDue(due);
    EXPECT_EQ(day::linearDueLine(*w.model),
              std::optional<QString>("Due in Linear: E-1 T1 (overdue), E-2 T2, E-3 T3, and 2 more."));
}

TEST(LinearDueLabel, TheCardsIssueByTheLastPartOfItsWhy) {
    test::ScopedTimeZone zone("UTC");
    LinearWorld w;
    // E-2 is in the list twice with different dates. The entry of 10 March comes first and decides
    // the label; the later one, of 1 March, would have made it overdue.
    agentsState(*w.model).setLinearDue(
        {LinearDueIssue{"E-1", "T1", Url("https://linear.app/e"), "2026-03-09"},
         LinearDueIssue{"E-2", "T2", Url("https://linear.app/e"), "2026-03-10"},
         LinearDueIssue{"E-3", "T3", Url("https://linear.app/e"), "2026-03-12"},
         LinearDueIssue{"E-2", "Again", Url("https://linear.app/e"), "2026-03-01"}});
    struct Row {
        const char* why;
        std::optional<QString> label;
    } const rows[] = {
        {"Waiting on Ana \u00B7 E-1", "Overdue"},
        {"E-1", "Overdue"},
        {"Waiting on Ana \u00B7 E-2", "Due today"}, // the first issue of that identifier
        {"Waiting \u00B7 on Ana \u00B7 E-3", "Due today"},
        {"Waiting on Ana \u00B7 E-1 \u00B7 later", std::nullopt},
        {"Waiting on Ana E-1", std::nullopt},
        {"", std::nullopt},
    };
    // The identifier is what follows the last " · ", or the whole text when there is no separator.
    // "E-1" alone therefore matches, while "Waiting on Ana E-1" is looked up as one long
    // identifier and finds nothing, as does a text that ends in "later".
    for (const Row& row : rows) {
        Loop card = test::loop("linear-wait:x");
        card.why = QString::fromUtf8(row.why);
        EXPECT_EQ(trackers::linearDueLabel(*w.model, card), row.label) << row.why;
    }
}

// The fields here are the raw material of the issue's description: the counterpart, the meeting,
// its end and the words used for the deadline. "Friday" is only what was said; the promise has no
// dueDate, so a test that wants a real date adds it.
Loop promiseCard(const QString& id = QStringLiteral("p1")) {
    Loop card = test::loop(id, Loop::Kind::promise, Loop::Source::gmail);
    card.title = QStringLiteral("Send the deck");
    card.counterpart = QStringLiteral("Dana");
    PromiseRef promise;
    promise.meeting = QStringLiteral("Weekly sync");
    promise.meetingEnd = kNow;
    promise.due = QStringLiteral("Friday");
    card.promise = promise;
    return card;
}

struct MoveWorld : LinearWorld {
    explicit MoveWorld(QString folder = {}) : LinearWorld(true, false, std::move(folder)) {
        // Replaces whatever list the model has loaded with one open card. In the restart test this
        // means that the second world starts with p1 open whatever the folder holds, and only the
        // record of the earlier create can tell the model to look first.
        coreState(*model).setLoops({promiseCard()});
    }
    // Pressing without a team is the ordinary first press. It succeeds only if Linear reports
    // exactly one team, as the fake does by default.
    void press(std::optional<LinearTeam> team = std::nullopt) {
        test::finish(trackers::moveToLinear(ModelPointer(model.get()), "p1", team));
    }
    QString toast() const { return coreState(*model).toast() ? coreState(*model).toast()->text : QString(); }
    // Searches from the newest request back, so after several presses it gives the latest create.
    // Without one it returns an empty object, whose values read as empty strings.
    QJsonObject lastInput() const {
        for (auto r = server.requests().rbegin(); r != server.requests().rend(); ++r)
            if (r->json().value("query").toString().startsWith("mutation Add"))
                return r->json().value("variables").toObject().value("input").toObject();
        return {};
    }
};

// The mark every issue added from the card "p1" ends with.
QString cardMark() { return QString::fromUtf8(trackers::kFiledIssueMark) + agentWorkID(QStringLiteral("p1")); }

// Linear's answer to the search by that mark: the issue ENG-7, made by an
// earlier create whose answer was lost.
Reply markedAnswer() {
    // The id and number differ from the i9 and ENG-9 that a normal create answers with. The toast
    // therefore tells whether the card was linked to the issue that was found or to a new one.
    const QJsonObject issue{{"id", "i7"},
                            {"identifier", "ENG-7"},
                            {"url", "https://linear.app/acme/issue/ENG-7"},
                            {"description", "Added from Brenvix.\n\n" + cardMark()}};
    return Reply::json(200, QJsonDocument(QJsonObject{{"data", QJsonObject{{"issues", QJsonObject{{"nodes",
                                                                                                  QJsonArray{issue}}}}}}})
                                .toJson(QJsonDocument::Compact));
}

struct Row2 {
    const char* what;
    Reply marked;
    int creates; // after the restart
    const char* toast;
};

TEST(MoveToLinear, OneTeamTakesTheIssueAndTheCardCloses) {
    test::ScopedLocale english;
    test::ScopedTimeZone zone("UTC");
    MoveWorld w;
    w.press();
    const QJsonObject input = w.lastInput();
    EXPECT_EQ(input.value("teamId").toString(), QStringLiteral("t1"));
    EXPECT_EQ(input.value("assigneeId").toString(), QStringLiteral("v1"));
    EXPECT_EQ(input.value("title").toString(), QStringLiteral("Send the deck"));
    // The text has four parts: to whom and where it was promised, the deadline in the words used,
    // the origin line and the card's mark. The mark must be in the issue from its creation,
    // because the search after a lost answer has nothing else to go by.
    EXPECT_EQ(input.value("description").toString(),
              QStringLiteral("You told Dana you'd do this in “Weekly sync” on Tuesday, Mar 10.\n\nBy Friday, as it was "
                             "said.\n\nAdded from Brenvix.\n\n") +
                  cardMark());
    // The spoken "Friday" stays in the description. Linear's date field is filled only from a real
    // dueDate on the promise.
    EXPECT_FALSE(input.contains("dueDate"));
    const Loop* card = w.card("p1");
    EXPECT_EQ(card->status, Loop::Status::done);
    EXPECT_EQ(card->resolution, std::optional<QString>("Moved to Linear as ENG-9"));
    ASSERT_TRUE(card->promise->linearIssue);
    EXPECT_EQ(card->promise->linearIssue->id, QStringLiteral("i9"));
    ASSERT_TRUE(coreState(*w.model).toast());
    // The undo acts on the reference kept in the toast, so it has to be the very issue the card is
    // linked to.
    EXPECT_EQ(coreState(*w.model).toast()->undoLinear, card->promise->linearIssue);
    // The entry for a move in progress must be gone once the press ends. The refusals in the next
    // test check the same, since an entry left behind would make the card look busy after a
    // failure.
    EXPECT_TRUE(agentsState(*w.model).addingToLinear().empty());
}

TEST(MoveToLinear, TeamChoiceAndRefusalsLeaveTheCard) {
    struct Case {
        const char* why;
        QByteArray teams;
        std::optional<Reply> create;
        QString toast;
    };
    const QString permission = QStringLiteral("This Linear key can only read. Make one that can create issues in "
                                              "Linear's security settings, then paste it in Settings → Accounts → "
                                              "Linear.");
    const std::vector<Case> cases = {
        {"three teams", R"({"data":{"viewer":{"id":"v1","teams":{"nodes":[{"id":"a","name":"A"},{"id":"b","name":"B"},{"id":"c","name":"C"}]}}}})",
         std::nullopt, "Choose the team from Add to Linear"},
        {"no team", R"({"data":{"viewer":{"id":"v1","teams":{"nodes":[]}}}})", std::nullopt,
         "Join a team in Linear first: issues belong to a team"},
        {"read-only key", {}, Reply::json(200, R"({"errors":[{"message":"Invalid scope: write required"}]})"), permission},
        {"refused", {}, Reply::json(400, R"({"errors":[{"message":"Title is too long"}]})"),
         "Couldn't add it to Linear: Linear returned 400: Title is too long"},
    };
    // An empty teams value keeps the default single team, so the last two cases get as far as the
    // create. The first two stop before it: with several teams or none, no request may go out. A
    // 400 or a scope error says plainly that nothing was made, so those toasts don't speak of an
    // issue that may already exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MoveWorld w;
        if (!c.teams.isEmpty())
            w.teams = c.teams;
        if (c.create)
            w.create = *c.create;
        w.press();
        EXPECT_EQ(w.toast(), c.toast);
        EXPECT_EQ(w.card("p1")->status, Loop::Status::open);
        EXPECT_FALSE(w.card("p1")->promise->linearIssue);
        EXPECT_EQ(w.sent("mutation Add"), c.create ? 1 : 0);
        EXPECT_TRUE(agentsState(*w.model).addingToLinear().empty());
    }
}

// A create whose connection dropped after Linear read it may have made the
// issue: it is looked for by the card's mark at once and again at the next
// press. Found, the card closes linked to it; not found, the next press
// creates it once; unreadable, nothing is created.
TEST(MoveToLinear, AnUnansweredCreateIsLookedForByItsMark) {
    const Reply none = Reply::json(200, R"({"data":{"issues":{"nodes":[]}}})");
    struct Row {
        const char* what;
        std::deque<Reply> marked;
        int creates;
        int searches;
        Loop::Status status;
        const char* toast;
    };
    // In the third row the first press creates, loses the answer and searches in vain; the second
    // searches again, finds nothing and creates, which makes two creates and two searches. In the
    // last row the second search fails, and a failed search must not count as "not there", so the
    // create stays at one.
    const Row rows[] = {
        {"found at once", {markedAnswer()}, 1, 1, Loop::Status::done, "Moved to Linear as ENG-7"},
        {"found at the next press", {none, markedAnswer()}, 1, 2, Loop::Status::done, "Moved to Linear as ENG-7"},
        {"not there: the next press creates it once", {none}, 2, 2, Loop::Status::done, "Moved to Linear as ENG-9"},
        {"unreadable at the next press", {none, Reply::json(500, "{}")}, 1, 2, Loop::Status::open,
         "Linear couldn't be read to check"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MoveWorld w;
        w.marked = row.marked;
        // Whatever is neither the teams query nor the search is taken for a create. The counter
        // lives in the handler itself, so only the first create of each row loses its connection.
        w.server.on("POST", QStringLiteral("/linear/graphql"), [&, created = 0](const FakeHttpServer::Request& r) mutable {
            const QString query = r.json().value("query").toString();
            if (query.contains("teams("))
                return Reply::json(200, w.teams);
            if (query.startsWith("query Marked")) {
                const Reply next = w.marked.front();
                if (w.marked.size() > 1)
                    w.marked.pop_front();
                return next;
            }
            // The first create's connection drops after Linear read it.
            return created++ == 0 ? Reply::close() : w.create;
        });
        w.press();
        // True for every row but the first, where the search straight after the lost answer
        // already closes the card. The others must leave it open with a toast that says the issue
        // may be there, and need a second press.
        if (row.status == Loop::Status::open || row.creates == 2 || row.searches == 2) {
            EXPECT_EQ(w.card("p1")->status, Loop::Status::open);
            EXPECT_TRUE(w.toast().contains(QStringLiteral("may already be there"))) << w.toast().toStdString();
            w.press();
        }
        EXPECT_EQ(w.sent("mutation Add"), row.creates) << "one create per press at most";
        EXPECT_EQ(w.sent("query Marked"), row.searches);
        EXPECT_EQ(w.card("p1")->status, row.status);
        EXPECT_TRUE(w.toast().contains(QString::fromUtf8(row.toast))) << w.toast().toStdString();
        if (row.status == Loop::Status::done) {
            ASSERT_TRUE(w.card("p1")->promise->linearIssue);
            EXPECT_TRUE(w.toast().contains(w.card("p1")->promise->linearIssue->identifier));
            ASSERT_TRUE(coreState(*w.model).toast()->offer) << "the toast links the issue";
        }
    }
}

// A 5xx (a gateway's or Linear's own) or a 200 that can't be read may come
// after Linear made the issue: the record stays and the issue is looked for
// by the card's mark, at once and at the next press, before anything is made
// again. Against a Linear that keeps what it is asked to make; no toast
// promises a retry nothing makes.
TEST(MoveToLinear, AnUnsureAnswerToTheCreateIsLookedForNotRepeated) {
    struct Row {
        const char* what;
        int status;       // of the first create's answer
        bool made;        // whether Linear made the issue all the same
        int failedLooks;  // searches by the mark that fail first (504)
        int presses;
        int creates;
        std::size_t issues;
        Loop::Status after;
        const char* firstToast;
    };
    const char* mayBeThere = "Linear didn't answer, so the issue may already be there. Add to Linear looks for it "
                             "there before adding it again.";
    // Take the second row: the create makes ENG-1 but answers 504, the search right after it gets
    // a 504 too, and the toast says the issue may be there. The second press searches first, finds
    // ENG-1 and closes the card, so one create and one issue remain.
    const Row rows[] = {
        {"504, found at once", 504, true, 0, 1, 1, 1, Loop::Status::done, "Moved to Linear as ENG-1"},
        {"504, Linear unreadable at once, found at the next press", 504, true, 1, 2, 1, 1, Loop::Status::done,
         mayBeThere},
        {"502, unreadable at once, found at the next press", 502, true, 1, 2, 1, 1, Loop::Status::done, mayBeThere},
        {"503, unreadable at once, found at the next press", 503, true, 1, 2, 1, 1, Loop::Status::done, mayBeThere},
        {"504, not made: the next press makes it once", 504, false, 0, 2, 2, 1, Loop::Status::done, mayBeThere},
        // Linear's own 500 doesn't say the issue wasn't made: looked for too.
        {"500, not made: the next press makes it once", 500, false, 0, 2, 2, 1, Loop::Status::done, mayBeThere},
        {"500, made: found at once", 500, true, 0, 1, 1, 1, Loop::Status::done, "Moved to Linear as ENG-1"},
        // An answer that doesn't hold the issue says nothing sure of it.
        {"a 200 that is not JSON, found at once", 200, true, 0, 1, 1, 1, Loop::Status::done,
         "Moved to Linear as ENG-1"},
        {"a 200 that is not JSON, Linear unreadable at once, found at the next press", 200, true, 1, 2, 1, 1,
         Loop::Status::done, mayBeThere},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MoveWorld w;
        std::vector<QJsonObject> issues;
        int creates = 0;
        // A copy, because the handler counts it down while the row is const.
        int failedLooks = row.failedLooks;
        w.server.on("POST", QStringLiteral("/linear/graphql"), [&](const FakeHttpServer::Request& r) {
            const QString query = r.json().value("query").toString();
            if (query.contains("teams("))
                return Reply::json(200, w.teams);
            if (query.startsWith("query Marked")) {
                if (failedLooks > 0) {
                    --failedLooks;
                    return Reply::json(504, "<html>Gateway Timeout</html>");
                }
                // The fake really searches its issues by the mark it was sent. A create that left
                // the mark out of the description, or a search for a different mark, would find
                // nothing and show up as a second issue.
                const QString mark = r.json().value("variables").toObject().value("mark").toString();
                QJsonArray nodes;
                for (const QJsonObject& issue : issues)
                    if (issue.value("description").toString().contains(mark))
                        nodes.append(issue);
                return Reply::json(200, QJsonDocument(QJsonObject{{"data", QJsonObject{{"issues", QJsonObject{
                                                                                                {"nodes", nodes}}}}}})
                                            .toJson(QJsonDocument::Compact));
            }
            ++creates;
            // Only the first create can fail to make the issue; a later one succeeds. A needless
            // repeat is therefore visible as a second entry in the list.
            const bool makes = creates > 1 || row.made;
            QJsonObject issue;
            if (makes) {
                // Numbered by the issues that exist, not by the creates. When the first create
                // made nothing, the second one's issue is still ENG-1, so the final check can be
                // the same for every row.
                const QString n = QString::number(issues.size() + 1);
                issue = QJsonObject{{"id", "i" + n},
                                    {"identifier", "ENG-" + n},
                                    {"url", "https://linear.app/acme/issue/ENG-" + n},
                                    {"description", r.json()
                                                        .value("variables")
                                                        .toObject()
                                                        .value("input")
                                                        .toObject()
                                                        .value("description")}};
                issues.push_back(issue);
            }
            // The answer is the same whether or not the issue was made, so the model can't learn
            // it from here. The 500 has a readable GraphQL error, yet it must not be treated like
            // the 400 in the refusals above, which is a definite no.
            if (creates == 1)
                return Reply::json(row.status, row.status == 500 ? R"({"errors":[{"message":"Internal error"}]})"
                                                                 : "<html>Gateway error</html>");
            return Reply::json(200, QJsonDocument(QJsonObject{{"data", QJsonObject{{"issueCreate",
                                                                                    QJsonObject{{"success", true},
                                                                                                {"issue", issue}}}}}})
                                        .toJson(QJsonDocument::Compact));
        });
        w.press();
        EXPECT_EQ(w.toast(), QString::fromUtf8(row.firstToast));
        EXPECT_FALSE(w.toast().contains(QStringLiteral("try again"))) << "nothing tries again on its own";
        if (row.presses == 2) {
            EXPECT_EQ(w.card("p1")->status, Loop::Status::open);
            w.press();
        }
        EXPECT_EQ(creates, row.creates) << "one create per press at most";
        EXPECT_EQ(issues.size(), row.issues) << "one issue in Linear";
        EXPECT_EQ(w.card("p1")->status, row.after);
        ASSERT_TRUE(w.card("p1")->promise->linearIssue);
        EXPECT_EQ(w.card("p1")->promise->linearIssue->identifier, QStringLiteral("ENG-1"));
    }
}

// The record that the create may have gone is on disk before the request
// leaves: the program stopped while Linear read it and started again looks
// for the issue by its mark before it creates one.
TEST(MoveToLinear, TheRecordOfAnUnansweredCreateOutlivesARestart) {
    const Row2 rows[] = {
        {"there after all", markedAnswer(), 0, "Moved to Linear as ENG-7"},
        {"not there", Reply::json(200, R"({"data":{"issues":{"nodes":[]}}})"), 1, "Moved to Linear as ENG-9"},
    };
    for (const Row2& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // The key that seals the record on disk, the same after the restart.
        LocalCipher::resetKeyCacheForTesting();
        // Declared outside the inner block so that it outlives the first world and serves the
        // second. It is separate from each world's own store, which holds the Linear key.
        test::FakeSecretStore keyring;
        keyring.install();
        int creates = 0;
        {
            MoveWorld w(folder.path());
            w.server.on("POST", QStringLiteral("/linear/graphql"), [&](const FakeHttpServer::Request& r) {
                const QString query = r.json().value("query").toString();
                if (query.contains("teams("))
                    return Reply::json(200, w.teams);
                ++creates;
                // Stopped while the create was out: the model goes, the
                // connection drops unanswered.
                w.model.reset();
                return Reply::close();
            });
            // The task is held instead of finished at once, so that the test can wait until the
            // create has reached the server. By then the handler has destroyed the model, and the
            // task must still come to its end without it.
            QCoro::Task<> adding = trackers::moveToLinear(ModelPointer(w.model.get()), "p1", std::nullopt);
            ASSERT_TRUE(test::spinUntil([&] { return creates == 1; }));
            test::finish(std::move(adding));
            ASSERT_FALSE(w.model);
        }
        MoveWorld again(folder.path());
        again.marked = {row.marked};
        again.press();
        // The first press searches and, if nothing is there, creates in the same go, which closes
        // the card. The second must add nothing: one search in total shows that the record of the
        // old create is settled and not looked up again.
        again.press();
        // Counts the first world's creates only, as the second world answers with its own handler.
        // Those are counted by sent() below.
        EXPECT_EQ(creates, 1);
        EXPECT_EQ(again.sent("query Marked"), 1) << "looked for before anything is created";
        EXPECT_EQ(again.sent("mutation Add"), row.creates);
        EXPECT_EQ(again.card("p1")->status, Loop::Status::done);
        EXPECT_EQ(again.toast(), QString::fromUtf8(row.toast));
        // Drops the key cached from this row's keyring, so that nothing after it works with a key
        // whose store is gone.
        LocalCipher::resetKeyCacheForTesting();
    }
}

TEST(MoveToLinear, ClosedMeanwhileSaysAddedAndUndoDeletes) {
    MoveWorld w;
    w.server.on("POST", QStringLiteral("/linear/graphql"), [&](const FakeHttpServer::Request& r) {
        if (r.json().value("query").toString().contains("teams("))
            return Reply::json(200, w.teams);
        // The card is closed while the create is out, as if the user had finished it meanwhile.
        // The issue exists all the same, so the toast says "Added" and not "Moved", and the card,
        // no longer the one being moved, gets no link.
        changeLoop(*w.model, "p1", [](Loop& l) { l.status = Loop::Status::done; });
        return w.create;
    });
    w.press();
    EXPECT_EQ(w.toast(), QStringLiteral("Added to Linear as ENG-9"));
    EXPECT_FALSE(w.card("p1")->promise->linearIssue);

    MoveWorld u;
    u.trash = Reply::json(200, R"({"errors":[{"message":"You don't have permission to delete"}]})");
    // The undo needs only the reference, not a card that holds it: no card in this world is linked
    // to i9. The refusal comes as errors in a 200, and the toast must say that the issue is still
    // there.
    test::finish(trackers::undoLinear(
        ModelPointer(u.model.get()),
        LinearIssueRef{"i9", "ENG-9", Url("https://linear.app/acme/issue/ENG-9")}));
    EXPECT_EQ(u.sent("mutation Trash"), 1);
    EXPECT_EQ(u.toast(), QStringLiteral("ENG-9 is still in Linear: this key can add issues but not remove them. "
                                        "Delete it there."));
}

TEST(MoveToLinear, ADueDateGoesAsItsDayAndAConnectorsOwnNoteNamesNoOne) {
    test::ScopedLocale english;
    test::ScopedTimeZone zone("UTC");
    MoveWorld w;
    // Three days after noon on the 10th is noon on the 13th; Linear gets only the day. With the
    // date in its own field, the "By Friday" line is left out of the description.
    changeLoop(*w.model, "p1", [](Loop& l) { l.promise->dueDate = kNow + 3 * Timestamp::kDaySeconds; });
    w.press();
    EXPECT_EQ(w.lastInput().value("dueDate").toString(), QStringLiteral("2026-03-13"));
    EXPECT_FALSE(w.lastInput().value("description").toString().contains(QStringLiteral("By ")));

    Loop noted = promiseCard();
    noted.connector = ConnectorRef{};
    noted.connector->name = QStringLiteral("Tasks");
    // The card still has Dana as counterpart and a meeting, yet the text opens with the name of
    // the list. A note to oneself was not told to anyone, so the sentence about a promise would be
    // untrue.
    noted.promise->forMe = true;
    EXPECT_TRUE(trackers::linearIssueDescription(noted).startsWith(QStringLiteral("From your Tasks list.\n\n")));
}

// Only moved cards closed within 30 days, promised to someone, are watched,
// and at most 50 of them in list order are asked about in a run.
TEST(MoveToLinear, TheFirstFiftyRecentMovesToOthersAreAsked) {
    LinearWorld w;
    std::vector<Loop> cards;
    const auto moved = [](int n, double closedAgo) {
        Loop card = promiseCard(QStringLiteral("m%1").arg(n));
        card.status = Loop::Status::done;
        card.closedAt = kNow - closedAgo;
        card.promise->linearIssue =
            LinearIssueRef{QStringLiteral("i%1").arg(n), QStringLiteral("ENG-%1").arg(n),
                           Url(QStringLiteral("https://linear.app/acme/issue/ENG-%1").arg(n))};
        return card;
    };
    // Three cards that must be passed over come first: one closed 40 days ago, one promised to
    // oneself and one with no counterpart. If any of them were let through, the first id asked
    // about would not be i3.
    cards.push_back(moved(0, 40 * Timestamp::kDaySeconds));
    Loop mine = moved(1, 60);
    mine.promise->forMe = true;
    cards.push_back(mine);
    Loop nobody = moved(2, 60);
    nobody.counterpart.clear();
    cards.push_back(nobody);
    // Sixty cards qualify, m3 to m62. The limit of 50 counts only those, so the ids run from i3 to
    // i52 and the last ten are left out of this run.
    for (int n = 3; n < 63; ++n)
        cards.push_back(moved(n, 60));
    coreState(*w.model).setLoops(cards);
    w.run();
    QJsonArray asked;
    for (const FakeHttpServer::Request& r : w.server.requests())
        if (r.json().value("query").toString().startsWith("query States"))
            asked = r.json().value("variables").toObject().value("ids").toArray();
    ASSERT_EQ(asked.size(), 50);
    EXPECT_EQ(asked.first().toString(), QStringLiteral("i3"));
    EXPECT_EQ(asked.last().toString(), QStringLiteral("i52"));
}

TEST(MoveToLinear, CompletedIssueBringsTheCardBackCanceledDoesNot) {
    for (const char* state : {"completed", "canceled"}) {
        SCOPED_TRACE(state);
        MoveWorld w;
        w.press();
        ASSERT_EQ(w.card("p1")->status, Loop::Status::done);
        w.states = QStringLiteral(R"({"data":{"issues":{"nodes":[{"id":"i9","state":{"type":"%1"}}]}}})")
                       .arg(QLatin1String(state))
                       .toUtf8();
        // Ten days on, still within the 30 days in which a moved card is watched. A jump past that
        // would send no states query, and the card would stay done for the wrong reason.
        test::setNow(*w.model, kNow + 10 * Timestamp::kDaySeconds);
        w.run();
        EXPECT_EQ(w.sent("query States"), 1);
        // Completed work is worth telling the person it was promised to, so the card opens again.
        // A canceled issue leaves it done, although its state was asked for in the same way.
        EXPECT_EQ(w.card("p1")->status == Loop::Status::open, QByteArray(state) == "completed");
    }
}

} // namespace
} // namespace brx::linearsync
