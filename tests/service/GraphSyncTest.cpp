// The graph sync against a fake service: the whole download and adoption of
// a computer without a cursor, and the push of what changed.

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/PeopleBook.h"
#include "service/CrossMacSync.h"
#include "service/GraphAdoption.h"

#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/PrepStepsChanges.h"
#include "model/records/Person.h"
#include "model/records/PrepStepsFact.h"
#include "model/records/Interaction.h"
#include "service/GraphDevice.h"
#include "service/GraphFactBodies.h"
#include "service/GraphKeys.h"
#include "service/ServiceSession.h"

#include "tests/support/Async.h"
#include "tests/support/GraphWorld.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/SealedSecrets.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;

using test::FakeGraphService;
using test::SignedInComputer;
using test::kGraphEndpoint;
using test::syncCard;

// The tests run push() and pull() on a signed-in computer and compare two sides: the requests that
// reached the fake server, and what the model recorded in its graph state, namely the cursor, the
// pushed keys and the accounts to forget. A model without a cursor downloads the whole graph
// before it pushes, so tests that are only about pushing set the cursor to 0 first. Pushes are
// held to one a minute and failures start a pause, so advance() has to come between two pushes
// that should both go out. The computer is a base class, so its server exists before the service
// member is built on it.
struct GraphSync : ::testing::Test, SignedInComputer {
    FakeGraphService service{w.server};
};

TEST_F(GraphSync, APushNeedsTheGateAndAMinute) {
    struct Row {
        const char* name;
        std::function<void(AppModel&)> change;
    };
    // Each of these alone must stop a push before it reaches the network. The loop below uses a
    // new computer per row, so one closed condition cannot hide another.
    const Row closed[] = {
        {"no session", [](AppModel& m) { saveSecret(m, QString(), Keychain::brenvixSession); }},
        {"the samples on",
         [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = true; }); }},
        {"no consent",
         [](AppModel& m) {
             coreState(m).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); });
         }},
        {"paused", [](AppModel& m) { syncState(m).graphOffUntil = coreState(m).exactNow + 1; }},
    };
    for (const Row& row : closed) {
        SignedInComputer other;
        row.change(other.model);
        other.push();
        // A push stopped at the gate leaves no sync time behind, as well as no request.
        EXPECT_FALSE(syncState(other.model).graphSyncedAt) << row.name;
        EXPECT_TRUE(other.w.server.requests().empty()) << row.name;
    }

    coreState(model).setLoops({syncCard("a")});
    push();
    // Without a cursor the whole graph comes first, then the push.
    ASSERT_GE(w.server.requests().size(), 2u);
    EXPECT_EQ(w.server.requests()[0].method, "GET");
    EXPECT_EQ(w.server.requests()[1].method, "POST");
    // Zero is a real position in the service's graph, here that of an empty one. It is not the
    // same as having no cursor, which asks for the whole download.
    EXPECT_EQ(syncState(model).graph.cursor, 0);
    EXPECT_FALSE(syncState(model).graph.keepsInStep); // a card here: not fresh
    EXPECT_EQ(syncState(model).graph.cardAccounts, TextList{"me@x.com"});
    const int posts = service.count("POST");
    coreState(model).setLoops({syncCard("a"), syncCard("b")});
    // At 59 seconds the new card has to wait; one second later the minute is full and the push
    // goes. The limit is therefore inclusive at 60.
    advance(59);
    push();
    EXPECT_EQ(service.count("POST"), posts);
    advance(1);
    push();
    EXPECT_EQ(service.count("POST"), posts + 1);
    // Only what changed went.
    const std::vector<QJsonObject> facts = service.pushed();
    EXPECT_EQ(facts.back().value("id").toString(), "b");
    // Counted over both pushes: "a" went with the first and must not be repeated when "b" is
    // added.
    EXPECT_EQ(std::count_if(facts.begin(), facts.end(), [](const QJsonObject& f) { return f.value("id") == "a"; }), 1);
    EXPECT_FALSE(syncState(model).syncProblem());
}

TEST_F(GraphSync, NothingChangedSendsNothing) {
    coreState(model).setLoops({syncCard("a"), syncCard("b", LoopStatus::done)});
    push();
    const int posts = service.count("POST");
    // The minute has to pass here, or the time limit rather than the unchanged list would be what
    // holds the second push back.
    advance(60);
    push();
    EXPECT_EQ(service.count("POST"), posts);
}

TEST_F(GraphSync, RejectedAndUnlistedFacts) {
    // With a cursor in place there is no download first, so only the answers to the POST decide
    // what gets recorded.
    syncState(model).graph.cursor = 0;
    coreState(model).setLoops({syncCard("a"), syncCard("b")});
    struct Row {
        const char* name;
        QByteArray answer;
        std::vector<QString> recorded; // the card keys recorded
    };
    // A fact named as rejected is left out of the record and the rest are kept. When the count is
    // higher than the list, as with 3 rejected and 1 named, it is unknown which others failed, so
    // no card is recorded. A 200 whose body is not the expected object counts as everything taken.
    const Row rows[] = {
        {"one rejected", R"({"rejected":1,"rejectedFacts":[{"kind":"loop","id":"a","reason":"too big"}]})",
         {"loop|b"}},
        {"more rejected than listed", R"({"rejected":3,"rejectedFacts":[{"kind":"loop","id":"a","reason":"x"}]})", {}},
        {"an answer that does not read", "[1,2]", {"loop|a", "loop|b"}},
    };
    for (const Row& row : rows) {
        // Emptying the record makes both cards count as unsent again, and dropping the sync time
        // lets this push go without waiting a minute.
        syncState(model).graph.pushed.clear();
        syncState(model).graphSyncedAt.reset();
        w.server.on("POST", kGraphEndpoint, FakeHttpServer::Reply::json(200, row.answer));
        push();
        std::vector<QString> recorded;
        // Keys have the form kind|id. The record can hold other kinds besides cards, so only the
        // loop keys are compared.
        for (const auto& [key, _] : syncState(model).graph.pushed)
            if (key.startsWith(u"loop|"))
                recorded.push_back(key);
        EXPECT_EQ(recorded, row.recorded) << row.name;
    }
}

TEST_F(GraphSync, AFailedSecondBatchKeepsTheFirst) {
    syncState(model).graph.cursor = 0;
    std::vector<Loop> cards;
    // The ids are padded to three digits, c000 to c599. A batch holds 500 facts, so 600 cards are
    // enough to need a second one.
    for (int i = 0; i < 600; ++i)
        cards.push_back(syncCard(QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData()));
    coreState(model).setLoops(cards);
    int posts = 0;
    // The first batch is accepted and every later one fails.
    w.server.on("POST", kGraphEndpoint, [&](const FakeHttpServer::Request&) {
        return ++posts == 1 ? FakeHttpServer::Reply::json(200, R"({"rejected":0})")
                            : FakeHttpServer::Reply::json(500, "down");
    });
    push();
    // The push stops at the failed batch. What the first one delivered stays recorded, so the next
    // push need not send those 500 cards again.
    EXPECT_EQ(posts, 2);
    qint64 recorded = 0;
    for (const auto& [key, _] : syncState(model).graph.pushed)
        recorded += key.startsWith(u"loop|");
    EXPECT_EQ(recorded, 500);
    EXPECT_EQ(syncState(model).graphFailures, 1);
    // Sixty seconds is the pause after a first failure, so the failed batch counted once even
    // though an earlier batch had gone through.
    EXPECT_EQ(syncState(model).graphOffUntil, coreState(model).exactNow + 60);
    EXPECT_TRUE(syncState(model).syncProblem());
}

// A push changes what the service holds: when the connection goes once the
// request was read, it is not sent again by the same push, the failure is
// noted, and the next push after the pause sends the same facts again.
TEST_F(GraphSync, APushWhoseAnswerWasLostGoesOnceAndAgainNextTime) {
    syncState(model).graph.cursor = 0;
    coreState(model).setLoops({syncCard("a")});
    // The server reads the request and then closes the connection, so this computer cannot tell
    // whether the facts were taken.
    w.server.on("POST", kGraphEndpoint, FakeHttpServer::Reply::close());
    push();
    EXPECT_EQ(service.count("POST"), 1);
    // A fact is recorded only once an answer has come. Recording it on sending would lose the card
    // if the service never stored it.
    EXPECT_FALSE(syncState(model).graph.pushed.contains(QStringLiteral("loop|a")));
    EXPECT_EQ(syncState(model).graphFailures, 1);
    // Kept now, because the next push adds a request and back() will then be a different one.
    const QJsonArray first = w.server.requests().back().json().value("facts").toArray();

    // Building the fake service on the same server replaces the closing reply with working ones.
    FakeGraphService again(w.server);
    // Exactly the length of the pause after one failure, and a pause that ends now no longer holds
    // the sync.
    advance(60);
    push();
    EXPECT_EQ(service.count("POST"), 2);
    const QJsonArray second = w.server.requests().back().json().value("facts").toArray();
    ASSERT_EQ(first.size(), second.size());
    for (qsizetype i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].toObject().value("id"), second[i].toObject().value("id"));
    EXPECT_TRUE(syncState(model).graph.pushed.contains(QStringLiteral("loop|a")));
    EXPECT_EQ(syncState(model).graphFailures, 0);
}

// The same across a restart: what the service may have taken is not
// recorded as taken, so the next run sends the same facts.
TEST(GraphPushRestart, AnAnswerLostBeforeAQuitIsSentAgainAfter) {
    // The folder and the secret store are declared outside the inner scope because both runs use
    // them: the first computer is destroyed at the end of that scope, and the second opens the
    // same data.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    test::SealedSecrets sealed;
    test::FakeSecretStore& secrets = sealed.store;
    {
        SignedInComputer first(folder.path(), &secrets);
        syncState(first.model).graph.cursor = 0;
        coreState(first.model).setLoops({syncCard("a")});
        first.w.server.on("POST", kGraphEndpoint, FakeHttpServer::Reply::close());
        first.push();
        EXPECT_EQ(first.w.server.count(kGraphEndpoint), 1);
        // The state is written before the first computer goes, so the second run starts from what
        // was on disk and not from an empty model.
        scheduleSave(first.model);
        saveNow(first.model);
    }
    SignedInComputer again(folder.path(), &secrets);
    FakeGraphService service(again.w.server);
    ASSERT_EQ(coreState(again.model).loops().size(), 1u);
    // The cursor came through the restart, so the push below goes straight to sending. Without it
    // a whole download would run first and could adopt cards.
    EXPECT_EQ(syncState(again.model).graph.cursor, 0);
    EXPECT_FALSE(syncState(again.model).graph.pushed.contains(QStringLiteral("loop|a")));
    again.push();
    // The push may also carry facts of other kinds, such as the settings, so only the cards are
    // collected.
    std::vector<QString> sent;
    for (const QJsonObject& f : service.pushed())
        if (f.value("kind") == "loop")
            sent.push_back(f.value("id").toString());
    EXPECT_EQ(sent, std::vector<QString>{"a"});
    EXPECT_TRUE(syncState(again.model).graph.pushed.contains(QStringLiteral("loop|a")));
}

TEST_F(GraphSync, GoneDraftsAndTheGoneAboutNote) {
    syncState(model).graph.cursor = 0;
    Loop open = syncCard("open");
    Loop sent = syncCard("sent", LoopStatus::done);
    coreState(model).setLoops({open, sent});
    // These keys say what the service took earlier. The two cards differ only in status: the open
    // one keeps its draft, while the finished one's draft is to be deleted. There is no about note
    // here any more, and no card called "gone".
    syncState(model).graph.pushed = {{QStringLiteral("draft|open"), QStringLiteral("1")},
                                     {QStringLiteral("draft|sent"), QStringLiteral("2")},
                                     {QStringLiteral("person|about:note"), QStringLiteral("3")},
                                     {QStringLiteral("loop|gone"), QStringLiteral("4")}};
    push();
    std::vector<QString> deletions;
    for (const QJsonObject& f : service.pushed())
        if (f.value("deleted").toBool())
            deletions.push_back(f.value("kind").toString() + u':' + f.value("id").toString());
    // The missing card is absent from the deletions although its key leaves the record below. A
    // card that is gone from this computer is forgotten locally, but the service is not told to
    // delete it, unlike the draft and the note.
    EXPECT_EQ(deletions, (std::vector<QString>{"draft:sent", "person:about:note"}));
    const GraphTextMap& pushed = syncState(model).graph.pushed;
    EXPECT_TRUE(pushed.contains(QStringLiteral("draft|open")));
    EXPECT_FALSE(pushed.contains(QStringLiteral("draft|sent")));
    EXPECT_FALSE(pushed.contains(QStringLiteral("person|about:note")));
    EXPECT_FALSE(pushed.contains(QStringLiteral("loop|gone")));
}

TEST_F(GraphSync, ForgottenAccounts) {
    struct Row {
        const char* name;
        bool shared;
        std::vector<QByteArray> calls; // method and, for a push, the first fact's id
    };
    // The order of the calls matters here. When the list is shared, a "forgotten:" fact is pushed
    // before the account's data is deleted; in both cases the ordinary push, starting with the
    // settings, comes last.
    const Row rows[] = {
        {"not shared", false, {"DELETE", "POST settings"}},
        {"shared", true, {"POST forgotten:old@x.com", "DELETE", "POST settings"}},
    };
    for (const Row& row : rows) {
        SignedInComputer other;
        FakeGraphService fake(other.w.server);
        syncState(other.model).graph.cursor = 0;
        // The account is listed twice on purpose. The expected calls hold a single DELETE followed
        // directly by a POST, so a duplicate entry must not cause a second request.
        syncState(other.model).graph.forgets = {QStringLiteral("old@x.com"), QStringLiteral("old@x.com")};
        if (row.shared)
            other.shareTheList();
        other.push();
        std::vector<QByteArray> calls;
        for (const auto& r : other.w.server.requests()) {
            QByteArray call = r.method;
            if (r.method == "POST")
                call += ' ' + r.json().value("facts").toArray().first().toObject().value("id").toString().toUtf8();
            if (r.method == "DELETE") {
                // The account is compared fully decoded, because the @ may travel percent-encoded
                // in the query.
                EXPECT_EQ(r.query.queryItemValue(QStringLiteral("account"), QUrl::FullyDecoded), "old@x.com");
            }
            calls.push_back(call);
        }
        // Only the leading calls are compared, since later ones do not matter here. Taking the
        // smaller size keeps a list that is too short from being padded with empty entries.
        calls.resize(std::min(calls.size(), row.calls.size()));
        EXPECT_EQ(calls, row.calls) << row.name;
        EXPECT_TRUE(syncState(other.model).graph.forgets.empty()) << row.name;
    }
}

// "Sync now" while a push waits on the service: the second sync waits for
// the first, so no account is deleted twice.
TEST_F(GraphSync, SyncNowWhileAPushWaits) {
    syncState(model).graph.cursor = 0;
    syncState(model).graph.forgets = {QStringLiteral("a@x.com"), QStringLiteral("b@x.com")};
    int deletes = 0;
    // The first DELETE never gets an answer; later ones succeed at once.
    w.server.on("DELETE", kGraphEndpoint, [&](const FakeHttpServer::Request&) {
        return deletes++ == 0 ? FakeHttpServer::Reply::hang() : FakeHttpServer::Reply::json(200, "{}");
    });
    // The push is started and held, not run to its end, because the second sync has to arrive
    // while this one is still waiting on the server.
    auto first = service::pushGraph(model);
    ASSERT_TRUE(test::spinUntil([&] { return deletes == 1; }));
    service::syncNow(model);
    QTest::qWait(50); // the sync now goes as far as it may
    EXPECT_EQ(deletes, 1);
    w.world.clock.advance(31); // the stalled request runs out
    test::finish(std::move(first));
    QTest::qWait(50);
    EXPECT_EQ(deletes, 1); // the sync now met the pause the failure began
    // Neither account has left the list: the first one's deletion was never confirmed, and the
    // second one's turn never came. An account is dropped only after the service has answered.
    EXPECT_EQ(syncState(model).graph.forgets, (TextList{"a@x.com", "b@x.com"}));

    advance(60);
    push();
    std::vector<QString> deleted;
    for (const auto& r : w.server.requests())
        if (r.method == "DELETE")
            deleted.push_back(r.query.queryItemValue(QStringLiteral("account"), QUrl::FullyDecoded));
    // The first entry is the request that stalled. After the pause the push starts over with the
    // same account and then goes on to the next.
    EXPECT_EQ(deleted, (std::vector<QString>{"a@x.com", "a@x.com", "b@x.com"}));
    EXPECT_TRUE(syncState(model).graph.forgets.empty());
}

TEST_F(GraphSync, SharedReadMarksAndJudgments) {
    syncState(model).graph.cursor = 0;
    shareTheList();
    // One mail that has been read and judged gives the push both a read mark to send and a
    // judgment to hand over.
    sourcesState(model).processedIDs.insert(QStringLiteral("m1"));
    sourcesState(model).mailJudged[QStringLiteral("m1")] = MailJudged{};
    int posts = 0;
    // Only a batch that begins with a "read" fact is refused. The refusal is a 200 with a rejected
    // count, so the push itself does not fail and no pause starts.
    w.server.on("POST", kGraphEndpoint, [&](const FakeHttpServer::Request& r) {
        ++posts;
        const bool reads = r.json().value("facts").toArray().first().toObject().value("kind") == "read";
        return FakeHttpServer::Reply::json(200, reads ? R"({"rejected":1})" : R"({"rejected":0})");
    });
    push();
    // While the read facts are refused, the mark is not recorded and the judgment stays, so both
    // are still there for the next push. They change only after the accepting service below has
    // answered.
    EXPECT_FALSE(syncState(model).graph.readMarks);
    EXPECT_EQ(sourcesState(model).mailJudged.size(), 1u);
    // Takes over the server's replies from the refusing handler above.
    FakeGraphService accepting(w.server);
    advance(60);
    push();
    EXPECT_EQ(syncState(model).graph.readMarks->at(QStringLiteral("mail")), "m1");
    EXPECT_TRUE(sourcesState(model).mailJudged.empty());
}

// H1: a page that says more follows without moving on ends the download.
TEST_F(GraphSync, AWholeDownloadThatDoesNotMoveOn) {
    w.server.on("GET", kGraphEndpoint, FakeHttpServer::Reply::json(200, R"({"facts":[],"next":5,"more":true})"));
    pull();
    // The first page moves the position from nothing to 5. The second says 5 again and still
    // promises more, so the download ends there instead of asking forever.
    EXPECT_EQ(service.count("GET"), 2);
    // The cursor stays unset, so the next attempt begins with the whole download again. The stop
    // counts as a failure, with the usual 60-second pause and a problem on show.
    EXPECT_FALSE(syncState(model).graph.cursor);
    EXPECT_EQ(syncState(model).graphOffUntil, coreState(model).exactNow + 60);
    ASSERT_TRUE(syncState(model).syncProblem());
}

// Most of these tests build the facts by hand and pass them to the adoption directly, with no
// server involved. The facts carry the device name "DESK", as if another computer had written
// them, and the computer's start time as their update time.
struct Adoption : ::testing::Test, SignedInComputer {
    GraphFact fact(const char* kind, const QString& id, const JSONValue& body) {
        return GraphFact{QString::fromLatin1(kind), id, std::nullopt, body, std::nullopt, start, QStringLiteral("DESK")};
    }
    GraphFact cardFact(const Loop& l) { return fact("loop", l.id, *service::jsonValueOf(l)); }
};

TEST_F(Adoption, WelcomeTexts) {
    // With no open cards the count is left out altogether, and a single card takes the singular.
    EXPECT_EQ(service::welcomeBackText(0), "Welcome back. Your list came over from your Brenvix account.");
    EXPECT_EQ(service::welcomeBackText(1), "Welcome back. Your list came over from your Brenvix account, with 1 open card.");
    EXPECT_EQ(service::welcomeBackText(3),
              "Welcome back. Your list came over from your Brenvix account, with 3 open cards.");
}

TEST_F(Adoption, AFreshComputerRestoresItsList) {
    const Person ann{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"), std::nullopt};
    Loop demo = syncCard("demo");
    // A sample card does not make the computer a used one: the adoption below still treats it as
    // fresh, and the sample keeps its place at the front of the list.
    demo.isDemo = true;
    coreState(model).setLoops({demo});
    Loop recent = syncCard("recent", LoopStatus::done);
    // The two finished cards sit on either side of 48 hours: the one closed 47 hours ago is
    // restored, the one closed 49 hours ago is not.
    recent.closedAt = start - 47 * 3600;
    Loop old = syncCard("old", LoopStatus::done);
    old.closedAt = start - 49 * 3600;
    // The next two cards must both stay out: one comes from Slack and has no mail account, the
    // other belongs to a mail account this computer does not have.
    Loop slack = syncCard("slack");
    slack.source = LoopSource::slack;
    slack.gmail = std::nullopt;
    Loop foreign = syncCard("foreign");
    foreign.gmail->account = QStringLiteral("other@x.com");
    // Card "a" appears twice and must come in once.
    const std::vector<GraphFact> facts = {
        cardFact(syncCard("a")), cardFact(syncCard("b")), cardFact(syncCard("a")), cardFact(recent), cardFact(old),
        cardFact(slack),     cardFact(foreign),
        fact("person", QStringLiteral("about:note"), JSONValue::object({{QStringLiteral("text"), JSONValue::string("me")}})),
        fact("preference", QStringLiteral("habits"), JSONValue::object({})),
        fact("person", PrepStepsFact::graphID(ann.key()),
             *service::jsonValueOf(PrepStepsFact{ann.key(), QStringLiteral("Ask about the pilot"), start - 60})),
    };
    // True means that the computer was fresh and its list was restored. The number passed in
    // becomes the cursor.
    EXPECT_TRUE(service::adoptWholeGraph(model, facts, 42));
    EXPECT_EQ(prep::prepStepsText(model, ann), "Ask about the pilot");
    std::vector<QString> ids;
    for (const Loop& l : coreState(model).loops())
        ids.push_back(l.id);
    EXPECT_EQ(ids, (std::vector<QString>{"demo", "a", "b", "recent"}));
    ASSERT_TRUE(coreState(model).toast());
    // Two, because only "a" and "b" are both adopted and open: "recent" is finished, and the
    // sample was here already.
    EXPECT_EQ(coreState(model).toast()->text,
              "Welcome back. Your list came over from your Brenvix account, with 2 open cards.");
    const GraphSyncState& graph = syncState(model).graph;
    EXPECT_EQ(graph.cursor, 42);
    EXPECT_EQ(graph.readsInTurn, true);
    EXPECT_EQ(graph.checkedWhole, true);
    // Only what was taken over counts as pushed. The card that was too old is not recorded, and
    // neither is the about note, while the habits are, although their body is empty.
    EXPECT_TRUE(graph.pushed.contains(QStringLiteral("loop|recent")));
    EXPECT_FALSE(graph.pushed.contains(QStringLiteral("loop|old")));
    EXPECT_FALSE(graph.pushed.contains(QStringLiteral("person|about:note")));
    EXPECT_TRUE(graph.pushed.contains(QStringLiteral("preference|habits")));
    // The mail behind a restored card is marked as processed, even for a finished card, so the
    // card's mail is not treated as new here.
    EXPECT_TRUE(sourcesState(model).processedIDs.contains(QStringLiteral("msg-recent")));
}

TEST_F(Adoption, AUsedComputerTakesOnlyWhatCannotOverwrite) {
    // One real card is enough to make this a used computer, so the cards from the service are not
    // added to its list.
    coreState(model).setLoops({syncCard("mine")});
    Loop followUp = syncCard("f", LoopStatus::done);
    followUp.kind = LoopKind::followUp;
    Interaction ending;
    ending.loopID = QStringLiteral("x");
    ending.closedAt = start - 60;
    const QString endingID = service::endingID(ending);
    const std::vector<GraphFact> facts = {cardFact(syncCard("theirs")), cardFact(followUp),
                                          fact("interaction", endingID, *service::jsonValueOf(ending))};
    // False means that the list was left alone. Facts that cannot clash are still used: the
    // follow-up marks its sent mail as processed without becoming a card, and the ending joins the
    // history.
    EXPECT_FALSE(service::adoptWholeGraph(model, facts, 7));
    EXPECT_EQ(coreState(model).loops().size(), 1u);
    EXPECT_TRUE(sourcesState(model).processedIDs.contains(QStringLiteral("sent:msg-f")));
    EXPECT_EQ(listState(model).interactions().size(), 1u);
    EXPECT_TRUE(syncState(model).graph.pushed.contains(QStringLiteral("interaction|") + endingID));
    // The card that was not taken is not recorded as pushed, while the ending that was taken is.
    // Recording both would claim something this computer does not hold.
    EXPECT_FALSE(syncState(model).graph.pushed.contains(QStringLiteral("loop|theirs")));
    EXPECT_FALSE(coreState(model).toast());
    EXPECT_FALSE(syncState(model).graph.readsInTurn);
}

// An adoption read a fact at a time, other work running between the
// slices: the list changes once, at the end, and a card or an ending that
// came here meanwhile is neither doubled nor counted as pushed.
TEST_F(Adoption, ASlicedAdoptionLeavesWhatCameMeanwhile) {
    Interaction ending;
    ending.loopID = QStringLiteral("x");
    ending.closedAt = start - 60;
    const QString endingID = service::endingID(ending);
    const std::vector<GraphFact> facts = {cardFact(syncCard("a")), cardFact(syncCard("b")), cardFact(syncCard("c")),
                                          fact("interaction", endingID, *service::jsonValueOf(ending))};
    // A time budget of zero ends each step after a single fact, so four facts take four steps and
    // a fifth finishes the adoption.
    service::WholeGraphAdoption adoption(model, facts, 9, std::chrono::nanoseconds(0));
    EXPECT_FALSE(adoption.step());
    EXPECT_FALSE(adoption.step());
    // Two cards have been read by now, but the list is still untouched.
    EXPECT_TRUE(coreState(model).loops().empty());
    // Card "c" and the ending turn up here by another way while the same two are still waiting
    // among the facts.
    coreState(model).setLoops({syncCard("c")});
    listState(model).setInteractions({ending});
    int steps = 0;
    while (!adoption.step())
        ++steps;
    EXPECT_EQ(steps, 2); // the third card and the ending; the last step puts them in
    // Whether the computer is fresh was settled when the adoption began, so the card that arrived
    // in between does not turn it into a used one.
    EXPECT_TRUE(adoption.fresh());
    std::vector<QString> ids;
    for (const Loop& l : coreState(model).loops())
        ids.push_back(l.id);
    // The card that came meanwhile keeps its place, and the adopted ones follow in the order of
    // the facts.
    EXPECT_EQ(ids, (std::vector<QString>{"c", "a", "b"}));
    EXPECT_EQ(listState(model).interactions().size(), 1u);
    const GraphSyncState& graph = syncState(model).graph;
    EXPECT_EQ(graph.cursor, 9);
    EXPECT_TRUE(graph.pushed.contains(QStringLiteral("loop|a")));
    // The copies of "c" and of the ending held here did not come from the service, so they are not
    // marked as pushed and can still be sent.
    EXPECT_FALSE(graph.pushed.contains(QStringLiteral("loop|c")));
    EXPECT_FALSE(graph.pushed.contains(QStringLiteral("interaction|") + endingID));
    ASSERT_TRUE(coreState(model).toast());
    // Three open cards are in the list, but only the two the adoption brought are counted.
    EXPECT_EQ(coreState(model).toast()->text,
              "Welcome back. Your list came over from your Brenvix account, with 2 open cards.");
}

// A body that carries a key this computer does not know is recorded as this
// computer encodes it, so the first push does not send it back.
TEST_F(Adoption, AnUnknownKeyIsNotSentBack) {
    FakeGraphService service(w.server);
    QJsonObject body = QJsonDocument::fromJson(*encodeJson(syncCard("a"))).object();
    // The extra key exists only in the body the service holds. Decoding the card drops it, so the
    // card encoded here differs from the stored body, and comparing against that body would make
    // the card look changed.
    body.insert(QStringLiteral("fromANewerVersion"), 1);
    service.keep(QJsonObject{{"kind", "loop"},          {"id", "a"},
                             {"account", "me@x.com"},   {"body", body},
                             {"updatedAt", "2026-01-01T00:00:00.000Z"}, {"device", "DESK"}});
    // There is no cursor yet, so this one call downloads and adopts the card before it pushes.
    push();
    for (const QJsonObject& f : service.pushed())
        EXPECT_NE(f.value("kind"), "loop") << f.value("id").toString().toStdString();
    // Shows that the card really was adopted. Without this, the check above would also pass if
    // nothing had come over.
    ASSERT_EQ(coreState(model).loops().size(), 1u);
}

// Two computers signed in to one service: the first pushes its list, the
// second, fresh, adopts it and says so.
TEST(GraphTwoComputers, AFreshComputerAdoptsTheList) {
    SignedInComputer first;
    FakeGraphService service(first.w.server);
    // A sample and a finished card go into the first list beside the three open ones; neither may
    // show up on the second computer.
    Loop sample = syncCard("sample");
    sample.isDemo = true;
    coreState(first.model)
        .setLoops({sample, syncCard("a"), syncCard("b"), syncCard("c"), syncCard("d", LoopStatus::done)});
    first.push();
    ASSERT_FALSE(syncState(first.model).syncProblem());

    SignedInComputer second;
    // Points the second computer at the first one's server, so both talk to the same service and
    // all requests are logged in one place.
    sourcesState(second.model).brenvixServer = sourcesState(first.model).brenvixServer;
    second.pull();
    std::vector<QString> ids;
    for (const Loop& l : coreState(second.model).loops())
        ids.push_back(l.id);
    EXPECT_EQ(ids, (std::vector<QString>{"a", "b", "c"}));
    ASSERT_TRUE(coreState(second.model).toast());
    EXPECT_EQ(coreState(second.model).toast()->text,
              "Welcome back. Your list came over from your Brenvix account, with 3 open cards.");
    // Nothing echoes back: the second computer's first push sends none of
    // the cards it took.
    const std::size_t before = first.w.server.requests().size();
    second.push();
    const auto& requests = first.w.server.requests();
    // Only requests made after the adoption are looked at. A request without facts gives an empty
    // array and is passed over; other kinds of fact may be sent, but no card.
    for (std::size_t i = before; i < requests.size(); ++i)
        for (const QJsonValue& f : requests[i].json().value("facts").toArray())
            EXPECT_NE(f.toObject().value("kind"), "loop") << f.toObject().value("id").toString().toStdString();
}

} // namespace
} // namespace brx
