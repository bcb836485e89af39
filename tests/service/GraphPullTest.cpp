// The pull of what the user's other computers wrote: where a pull starts,
// its pages, what it leaves behind, the facts it takes into the list, and
// two computers kept in step through one fake service.

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"
#include "platform/UserDefaults.h"
#include "service/CrossMacSync.h"
#include "service/GraphPullApply.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/PrepStepsChanges.h"
#include "model/records/Person.h"
#include "model/records/PrepStepsFact.h"
#include "model/records/GraphOneList.h"
#include "model/records/GraphPreferences.h"
#include "model/records/WritingMemory.h"
#include "model/records/Interaction.h"
#include "service/GraphCards.h"
#include "service/GraphDevice.h"
#include "service/GraphFacts.h"
#include "service/GraphFactBodies.h"
#include "service/GraphKeys.h"
#include "service/GraphPulled.h"

#include "tests/support/Async.h"
#include "tests/support/GraphWorld.h"
#include "tests/support/ModelEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeGraphService;
using test::FakeHttpServer;
using test::kGraphEndpoint;
using test::SignedInComputer;
using test::syncCard;

// The `since` of every page asked for, in order.
std::vector<qint64> pullSinces(const FakeHttpServer& server) {
    // The server's request log is filtered to GETs on the graph endpoint, so pushes do not count.
    // A request with no readable since would show up as 0, the same as a read from the beginning.
    std::vector<qint64> out;
    for (const auto& r : server.requests())
        if (r.path == kGraphEndpoint && r.method == "GET")
            out.push_back(r.query.queryItemValue(QStringLiteral("since")).toLongLong());
    return out;
}

// A computer that pulled before: a cursor at 3, in step for me@x.com.
struct PulledBefore : SignedInComputer {
    // The state is written directly and no pull runs, so the server's log is still empty. A cursor
    // of 3 lets a test tell a pull that goes on (3) from one that starts over (0).
    PulledBefore() {
        GraphSyncState& graph = syncState(model).graph;
        graph.cursor = 3;
        graph.keepsInStep = true;
        graph.cardAccounts = TextList{QStringLiteral("me@x.com")};
    }
};

// The default device stands for another computer, since facts carrying this computer's own device
// are passed over. Account and deletion are not parameters: the account stays empty, and a test
// sets the deleted flag on the result.
GraphFact pulledFact(const char* kind, const QString& id, const JSONValue& body, Timestamp at,
                     const char* device = "DESK") {
    return GraphFact{QString::fromLatin1(kind), id, std::nullopt, body, std::nullopt, at, QString::fromLatin1(device)};
}
// The encoded body is dereferenced unchecked, so the card given must be one that can be written as
// JSON.
GraphFact pulledCardFact(const Loop& card, Timestamp at) { return pulledFact("loop", card.id, *service::jsonValueOf(card), at); }

// A pull goes on from next while more is true, so these two values steer the paging in the tests.
QByteArray pageAnswer(qint64 next, bool more, const QJsonArray& facts = {}) {
    return QJsonDocument(QJsonObject{{"facts", facts}, {"next", next}, {"more", more}}).toJson(QJsonDocument::Compact);
}

// The held cursor is used when the computer is in step and, on a shared list, has also read in
// turn and checked the whole. If one of these is missing, the pull asks from 0.
TEST(GraphPull, WhereAPullStarts) {
    struct Row {
        const char* name;
        bool shared;
        bool inStep;
        // This sets two flags together. The case with just the first of them set is in
        // TheFirstSharedPullChecksWhatThePushedStillHolds, where the pull also starts at 0.
        bool readsAndChecked;
        qint64 since;
    };
    const Row rows[] = {
        {"shared, in step, read in turn", true, true, true, 3},
        {"shared, in step, not read in turn", true, true, false, 0},
        {"shared, not in step", true, false, true, 0},
        {"own list, in step", false, true, false, 3},
        {"own list, not in step", false, false, true, 0},
    };
    for (const Row& row : rows) {
        // A new computer and service for each row keep the request log and the flags of one row
        // out of the next.
        PulledBefore c;
        FakeGraphService service(c.w.server);
        if (row.shared)
            c.shareTheList();
        // Not in step is stored as an absent value, not as false.
        if (!row.inStep) syncState(c.model).graph.keepsInStep.reset();
        if (row.readsAndChecked) {
            syncState(c.model).graph.readsInTurn = true;
            syncState(c.model).graph.checkedWhole = true;
        }
        c.pull();
        // Comparing the whole list also proves that the pull asked for one page and no more.
        EXPECT_EQ(pullSinces(c.w.server), std::vector<qint64>{row.since}) << row.name;
        EXPECT_EQ(syncState(c.model).graph.keepsInStep, true) << row.name;
        // The last row starts with the flag set on an own list, so the pull must remove it, not
        // just leave it alone.
        EXPECT_EQ(syncState(c.model).graph.readsInTurn, row.shared ? std::optional<bool>(true) : std::nullopt)
            << row.name;
    }
}

// Consent at version 2 passes the gate but reads nothing since the cursor;
// a newly connected account skips the minute's pacing and reads from the
// beginning.
TEST(GraphPull, VersionAndNewAccounts) {
    PulledBefore c;
    FakeGraphService service(c.w.server);
    coreState(c.model).mutatePrefs([](Preferences& p) { p.dataSharingVersion = 2; });
    c.pull();
    // The pull time is stamped although no request went out, so this pull counts for the pacing
    // too. That is why the clock moves a minute before the next one.
    EXPECT_EQ(syncState(c.model).graphPulledAt, c.start);
    EXPECT_TRUE(pullSinces(c.w.server).empty());

    coreState(c.model).mutatePrefs([](Preferences& p) { p.dataSharingVersion = 3; });
    c.advance(60);
    c.pull();
    // Ten seconds is inside the minute, so this pull adds no request and the list below still
    // holds a single 3.
    c.advance(10);
    c.pull(); // paced
    EXPECT_EQ(pullSinces(c.w.server), std::vector<qint64>{3});
    // The second account is not among those recorded for the cursor. Its older facts may lie
    // before 3, so going on from there would miss them.
    sourcesState(c.model).setGoogleAccounts(
        {test::googleAccount(QStringLiteral("me@x.com")), test::googleAccount(QStringLiteral("new@x.com"))});
    // No time has passed since the paced call, so the new account alone lets this pull through,
    // and it asks from 0.
    c.pull();
    EXPECT_EQ(pullSinces(c.w.server), (std::vector<qint64>{3, 0}));
    // Both accounts are now recorded as covered by the cursor.
    EXPECT_EQ(syncState(c.model).graph.cardAccounts, (TextList{"me@x.com", "new@x.com"}));
}

// Pages are read while one says more follows, each from the last one's
// cursor; the cursor becomes the last page's, never one behind the cursor
// held. An error on any page, or a page that does not move on, takes
// nothing and moves nothing.
TEST(GraphPull, PagesAndTheCursor) {
    // This is a fact as the service sends it, with the body as a nested object and not as text.
    const QJsonObject card = QJsonObject{{"kind", "loop"},
                                         {"id", "new"},
                                         {"account", "me@x.com"},
                                         {"body", QJsonDocument::fromJson(*encodeJson(syncCard("new"))).object()},
                                         {"updatedAt", "2026-01-01T00:00:00.000Z"},
                                         {"device", "DESK"}};
    struct Row {
        const char* name;
        // The reply depends on the since asked for, so a pull that followed the wrong cursor would
        // get a different page and fail the row.
        std::function<FakeHttpServer::Reply(qint64 since)> answer;
        std::vector<qint64> sinces;
        qint64 cursor;
        bool failed;
        std::size_t cards;
    };
    const Row rows[] = {
        {"three pages",
         [&](qint64 since) {
             // The pull asks from 3 and is told 10, asks from 10 and is told 20, asks from 20 and
             // is told 25 with nothing more. The cursor ends at 25, and the card from the first
             // page is in the list.
             return FakeHttpServer::Reply::json(200, since == 3    ? pageAnswer(10, true, {card})
                                                     : since == 10 ? pageAnswer(20, true)
                                                                   : pageAnswer(25, false));
         },
         {3, 10, 20}, 25, false, 1},
        {"a last cursor behind the one held",
         [](qint64 since) { return FakeHttpServer::Reply::json(200, since == 3 ? pageAnswer(10, true) : pageAnswer(2, false)); },
         {3, 10}, 3, false, 0},
        {"an error on the second page",
         [&](qint64 since) {
             // The first page was good and carried a card, yet the expected card count is 0: facts
             // wait until the last page has arrived.
             return since == 3 ? FakeHttpServer::Reply::json(200, pageAnswer(10, true, {card}))
                               : FakeHttpServer::Reply::json(500, "{}");
         },
         {3, 10}, 3, true, 0},
        {"a page that does not move on",
         [&](qint64) { return FakeHttpServer::Reply::json(200, pageAnswer(3, true, {card})); }, {3}, 3, true, 0},
    };
    for (const Row& row : rows) {
        PulledBefore c;
        c.w.server.on("GET", kGraphEndpoint, [&](const FakeHttpServer::Request& r) {
            return row.answer(r.query.queryItemValue(QStringLiteral("since")).toLongLong());
        });
        c.pull();
        EXPECT_EQ(pullSinces(c.w.server), row.sinces) << row.name;
        EXPECT_EQ(syncState(c.model).graph.cursor, row.cursor) << row.name;
        EXPECT_EQ(syncState(c.model).syncProblem().has_value(), row.failed) << row.name;
        EXPECT_EQ(coreState(c.model).loops().size(), row.cards) << row.name;
        if (row.failed) {
            // With no earlier failures the pause is 60 seconds. SyncNowDuringABackOff expects 480
            // after three earlier ones, which is 60 doubled three times.
            EXPECT_EQ(syncState(c.model).graphOffUntil, c.start + 60) << row.name;
        }
    }
}

// While shared, the first pull reads from the beginning and forgets the
// pushed cards and endings the service no longer holds; the next reads from
// the cursor. A pull of the own list leaves "reads in turn" absent.
TEST(GraphPull, TheFirstSharedPullChecksWhatThePushedStillHolds) {
    PulledBefore c;
    FakeGraphService service(c.w.server);
    c.shareTheList();
    syncState(c.model).graph.readsInTurn = true; // from an unshared time: still checked once
    // The service holds two facts, one of them the ending named in the pushed map below. The other
    // shares no key with that map.
    service.keep(QJsonObject{{"kind", "preference"},
                             {"id", "elsewhere"},
                             {"body", QJsonObject{}},
                             {"updatedAt", "2026-01-01T00:00:00.000Z"},
                             {"device", "DESK"}});
    service.keep(QJsonObject{{"kind", "interaction"},
                             {"id", "kept"},
                             {"body", QJsonObject{}},
                             {"updatedAt", "2026-01-01T00:00:00.000Z"},
                             {"device", "DESK"}});
    // The two entries named gone are a card and an ending the service lacks, so they are dropped.
    // The preference entry is missing there too but stays, since the check covers just cards and
    // endings.
    syncState(c.model).graph.pushed = {
        {"loop|gone", "1"}, {"interaction|gone", "2"}, {"interaction|kept", "3"}, {"preference|mine", "4"}};
    c.pull();
    EXPECT_EQ(syncState(c.model).graph.pushed,
              (GraphTextMap{{"interaction|kept", "3"}, {"preference|mine", "4"}}));
    EXPECT_EQ(syncState(c.model).graph.checkedWhole, true);
    EXPECT_EQ(syncState(c.model).graph.cursor, 3) << "the service's 2 is behind the cursor held";
    // The minute's pacing has to pass, or the second pull would send no request. With the whole
    // checked once, it goes on from 3.
    c.advance(60);
    c.pull();
    EXPECT_EQ(pullSinces(c.w.server), (std::vector<qint64>{0, 3}));

    // The own-list half starts with the flag set, so its absence afterwards is the work of the
    // pull.
    PulledBefore own;
    FakeGraphService ownService(own.w.server);
    syncState(own.model).graph.readsInTurn = true;
    own.pull();
    EXPECT_FALSE(syncState(own.model).graph.readsInTurn);
}

// "Sync now" during an hour's back-off runs one pull and then one push at
// once; a failure again pauses longer than the last.
TEST(GraphPull, SyncNowDuringABackOff) {
    for (const bool fails : {false, true}) {
        PulledBefore c;
        FakeGraphService service(c.w.server);
        if (fails) {
            c.w.server.on("GET", kGraphEndpoint, FakeHttpServer::Reply::json(500, "{}"));
        }
        // The card gives the push something to send, so that a POST can be counted.
        coreState(c.model).setLoops({syncCard("a")});
        SyncState& sync = syncState(c.model);
        sync.graphOffUntil = c.start + 3600;
        sync.graphFailures = 3;
        // Both times are set to now, so the usual pacing would hold back a pull and a push as well
        // as the pause does. "Sync now" has to get past all three.
        sync.graphPulledAt = sync.graphSyncedAt = c.start;
        service::syncNow(c.model);
        // The first half of the condition waits for a new pause after a failure, the second for a
        // finished push. It relies on syncNow dropping the old pause before it returns, or the
        // wait would be over at once.
        ASSERT_TRUE(test::spinUntil([&] { return sync.graphOffUntil || (sync.graphSyncedAt && service.count("POST") > 0); }))
            << fails;
        // A little more time in the event loop lets an unwanted second pull or push show up in the
        // counts below.
        QTest::qWait(20);
        EXPECT_EQ(service.count("GET"), 1) << fails;
        // A failed pull is not followed by a push.
        EXPECT_EQ(service.count("POST"), fails ? 0 : 1) << fails;
        EXPECT_EQ(sync.graphOffUntil, fails ? std::optional<Timestamp>(c.start + 480) : std::nullopt) << fails;
    }
}

// What a pull takes into the list, fact by fact.
struct GraphApply : ::testing::Test, SignedInComputer {
    const Timestamp at = start - 600;
    // Records the card's present digest as the one last pushed, which makes the card count as
    // having no unsent change. Without the record, or after a later edit, the card's own state
    // wins over a pulled one. Call it once the card is in its final form.
    void markPushed(const Loop& card) {
        syncState(model).graph.pushed[QStringLiteral("loop|") + card.id] =
            service::factBody(service::sharedCard(model, card, coreState(model).exactNow))->digest;
    }
    // The last argument says whether the pull read from the beginning, which changes what is
    // taken: writing is skipped, and cards that came in too long ago are not restored.
    void apply(const std::vector<GraphFact>& facts, bool whole = false) { service::takePulledFacts(model, facts, whole); }
    const Loop& card(std::size_t i = 0) const { return coreState(model).loops().at(i); }
};

TEST_F(GraphApply, FactsThisComputerWroteOrRetired) {
    const Loop mine = syncCard("c");
    coreState(model).setLoops({mine});
    markPushed(mine);
    // A full copy of the sync state lets the test show at the end that not even a digest was
    // touched.
    const GraphSyncState before = syncState(model).graph;
    Loop closed = mine;
    closed.status = LoopStatus::done;
    closed.closedAt = at;
    Interaction ending;
    ending.loopID = QStringLiteral("c");
    ending.closedAt = at;
    // The byte array must stay alive while the facts are built, because constData points into it.
    // The facts hold their own copy of the text.
    const QByteArray device = service::graphDevice(model).toLatin1();
    std::vector<GraphFact> facts = {
        pulledFact("loop", "c", *service::jsonValueOf(closed), at, device.constData()),
        pulledFact("interaction", service::endingID(ending), *service::jsonValueOf(ending), at, device.constData()),
        pulledFact("loop", "c", *service::jsonValueOf(closed), at),
        pulledFact("loop", "other", *service::jsonValueOf(syncCard("other")), at),
    };
    // The third fact retires a card that is here and was pushed, the fourth one that was never
    // here. Neither may remove or add anything.
    facts[2].deleted = true;
    facts[3].deleted = true;
    apply(facts);
    // The first fact says done, so a card that is still open shows that a fact from this
    // computer's own device was passed over.
    EXPECT_EQ(coreState(model).loops(), std::vector<Loop>{mine});
    EXPECT_TRUE(listState(model).interactions().empty());
    EXPECT_EQ(syncState(model).graph, before);
}

TEST_F(GraphApply, EndingsWritingAndSettings) {
    Interaction ending;
    ending.loopID = QStringLiteral("c");
    ending.closedAt = at;
    WritingMemory writing;
    writing.emailRules = {QStringLiteral("Sign off with Best")};
    SyncedPreferences prefs = service::syncedPreferences(model);
    // The pulled settings carry no morning summary while this computer has chosen one. The digest
    // of the pulled settings must then not be recorded, or the local choice would look as if
    // already sent.
    prefs.morningSummary.reset();
    coreState(model).mutatePrefs(
        [](Preferences& p) { p.morningSummaryChoice = MorningSummaryChannel::slack; });
    // The same ending is given twice and must be stored once. The second apply below brings it
    // again and the count still stays at 1.
    const std::vector<GraphFact> facts = {
        pulledFact("interaction", service::endingID(ending), *service::jsonValueOf(ending), at),
        pulledFact("interaction", service::endingID(ending), *service::jsonValueOf(ending), at),
        pulledFact("writing", "rules", *service::jsonValueOf(writing), at),
        pulledFact("preference", "settings", *service::jsonValueOf(prefs), at),
    };
    apply(facts, true);
    EXPECT_EQ(listState(model).interactions().size(), 1u);
    EXPECT_TRUE(listState(model).writing().emailRules.empty())
        << "a pull from the beginning takes no writing";
    EXPECT_FALSE(syncState(model).graph.pushed.contains(QStringLiteral("writing|rules")));

    apply(facts, false);
    EXPECT_EQ(listState(model).interactions().size(), 1u);
    EXPECT_EQ(listState(model).writing().emailRules, writing.emailRules);
    // Writing that was taken is recorded under its key, so it counts as held by the service and is
    // not sent back.
    EXPECT_TRUE(syncState(model).graph.pushed.contains(QStringLiteral("writing|rules")));
    // This computer's morning summary choice goes back to the service; a
    // pulled choice is taken and counts as what the service holds.
    EXPECT_FALSE(syncState(model).graph.pushed.contains(QStringLiteral("preference|settings")));
    prefs.morningSummary = QStringLiteral("email");
    apply({pulledFact("preference", "settings", *service::jsonValueOf(prefs), at)});
    EXPECT_EQ(coreState(model).prefs().morningSummaryChoice, MorningSummaryChannel::email);
    EXPECT_TRUE(syncState(model).graph.pushed.contains(QStringLiteral("preference|settings")));
}

// Prep steps go out as "person" facts under their graph id with no account,
// and come back in only under their owner's id and when newer than this
// computer's; the about-me note is never taken.
TEST_F(GraphApply, PrepStepsOutAndIn) {
    const Person ann{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"), std::nullopt};
    ASSERT_TRUE(prep::setPrepSteps(model, QStringLiteral("Ask about the pilot"), ann));
    // The id comes from the person's key, so each computer reaches the same id for the same
    // person.
    const QString id = PrepStepsFact::graphID(ann.key());
    const QString key = QStringLiteral("person|") + id;
    const std::vector<service::OfferedFact> offered = service::graphFacts(model, coreState(model).exactNow);
    const auto sent = std::find_if(offered.begin(), offered.end(), [&](const service::OfferedFact& f) {
        return f.fact.kind == u"person" && f.fact.id == id;
    });
    // The search result is dereferenced below, so the test has to stop here if the steps were not
    // offered.
    ASSERT_NE(sent, offered.end());
    EXPECT_FALSE(sent->fact.account);
    const std::optional<PrepStepsFact> mine = service::decodeFactBody<PrepStepsFact>(sent->fact);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->text, "Ask about the pilot");
    // Asked for this one key, graphDigests must agree with the digest in the offer, or unchanged
    // steps would look changed to one of the two.
    EXPECT_EQ(service::graphDigests(model, coreState(model).exactNow, TextSet{key}).at(key), sent->digest);

    const PrepStepsFact older{ann.key(), QStringLiteral("Older steps"), mine->updatedAt - 60};
    const PrepStepsFact newer{ann.key(), QStringLiteral("Newer steps"), mine->updatedAt + 60};
    // This one is sent under Ann's id with a time 120 seconds after the local steps, so age cannot
    // be the reason it is refused. What remains is the owner inside the body.
    const PrepStepsFact otherOwner{QStringLiteral("kim@example.com"), QStringLiteral("Not Ann's"), newer.updatedAt + 60};
    apply({pulledFact("person", id, *service::jsonValueOf(older), at),
           pulledFact("person", id, *service::jsonValueOf(otherOwner), at),
           pulledFact("person", QStringLiteral("about:note"),
                      JSONValue::object({{QStringLiteral("text"), JSONValue::string("me")}}), at)});
    EXPECT_EQ(prep::prepStepsText(model, ann), "Ask about the pilot");
    // Refused facts leave no digest behind, so this computer's own steps still count as unsent.
    EXPECT_FALSE(syncState(model).graph.pushed.contains(key));
    EXPECT_FALSE(syncState(model).graph.pushed.contains(QStringLiteral("person|about:note")));

    apply({pulledFact("person", id, *service::jsonValueOf(newer), at)});
    EXPECT_EQ(prep::prepStepsText(model, ann), "Newer steps");
    // The recorded digest is that of the pulled body, so the steps just taken are not pushed back
    // as a change.
    EXPECT_EQ(syncState(model).graph.pushed.at(key), service::factBody(newer)->digest);
}

// The shared list: a draft and its new card in the same pull, the draft
// first, gives the card with the draft.
TEST_F(GraphApply, ADraftComesAfterItsNewCard) {
    shareTheList();
    Loop theirs = syncCard("c");
    theirs.receivedAt = at;
    // The draft is put on a copy, so the card fact itself carries none and the text can reach the
    // list through the draft fact alone.
    Loop edited = theirs;
    edited.draft = QStringLiteral("Friday works");
    edited.draftEditedAt = at + 60;
    // Taken strictly in this order, the draft would find no card to go on. It has to be held until
    // the cards are in.
    apply({pulledFact("draft", "c", *service::jsonValueOf(*draftFactOf(edited)), at), pulledCardFact(theirs, at)});
    ASSERT_EQ(coreState(model).loops().size(), 1u);
    EXPECT_EQ(card().draft, QStringLiteral("Friday works"));
}

// The card step while each computer keeps its own list.
TEST_F(GraphApply, PulledCardsOnAnOwnList) {
    const Timestamp ten = start - 3600; // "10:00"
    struct Row {
        // Each row starts from two equal cards, changes the local one, the pulled one or both, and
        // then looks at the card after the pull. The second argument of expect tells whether the
        // pushed digest is still recorded: if it is gone, the card goes out again with this
        // computer's state.
        const char* name;
        std::function<void(Loop& local, Loop& pulled, AppModel&)> setUp;
        std::function<void(const Loop& after, bool digestKept)> expect;
    };
    const auto closes = [&](Loop&, Loop& p, AppModel&) {
        p.status = LoopStatus::done;
        p.closedAt = ten;
        p.resolution = QStringLiteral("Replied");
    };
    const Row rows[] = {
        {"closed elsewhere",
         [&](Loop& l, Loop& p, AppModel& m) {
             closes(l, p, m);
             // The local snooze and the set-aside time are both still to come, so their absence
             // afterwards comes from taking the close.
             l.snoozedUntil = start + 3600;
             l.setAsideForThem = start + 7200;
         },
         [&](const Loop& r, bool) {
             EXPECT_EQ(r.status, LoopStatus::done);
             EXPECT_EQ(r.closedAt, ten);
             EXPECT_EQ(r.resolution, QStringLiteral("Replied"));
             EXPECT_FALSE(r.snoozedUntil || r.setAsideForThem);
         }},
        {"closed elsewhere before it came in here",
         [&](Loop& l, Loop& p, AppModel& m) {
             closes(l, p, m);
             // The card came in here at 10:30, after the close at 10:00, so the close is about an
             // earlier time. The card stays open, and its digest is dropped so that the open state
             // is sent.
             l.receivedAt = ten + 1800;
         },
         [](const Loop& r, bool kept) {
             EXPECT_EQ(r.status, LoopStatus::open);
             EXPECT_FALSE(kept);
         }},
        {"reopened elsewhere before the close here",
         [&](Loop& l, Loop& p, AppModel&) {
             l.status = LoopStatus::done;
             l.closedAt = ten;
             // The reopening at 9:30 is older than the close at 10:00, so the close stands and
             // goes back to the service.
             p.reopenedAt = ten - 1800;
         },
         [](const Loop& r, bool kept) {
             EXPECT_EQ(r.status, LoopStatus::done);
             EXPECT_FALSE(kept);
         }},
        {"reopened elsewhere after the close here",
         [&](Loop& l, Loop& p, AppModel&) {
             l.status = LoopStatus::done;
             l.closedAt = ten;
             // Now the reopening is at 10:30, after the close at 10:00, so it wins. The digest
             // stays, as there is nothing here to send.
             p.reopenedAt = ten + 1800;
         },
         [](const Loop& r, bool kept) {
             EXPECT_EQ(r.status, LoopStatus::open);
             EXPECT_TRUE(kept);
         }},
        {"a snooze elsewhere that ended", [&](Loop&, Loop& p, AppModel&) { p.snoozedUntil = start - 60; },
         [](const Loop& r, bool kept) {
             EXPECT_FALSE(r.snoozedUntil);
             EXPECT_TRUE(kept);
         }},
        {"a later snooze here goes back",
         [&](Loop& l, Loop& p, AppModel&) {
             // Both snoozes are still to come, two hours here and one hour there. The later one is
             // kept, and the dropped digest makes it go out.
             l.snoozedUntil = start + 7200;
             p.snoozedUntil = start + 3600;
         },
         [&](const Loop& r, bool kept) {
             EXPECT_EQ(r.snoozedUntil, start + 7200);
             EXPECT_FALSE(kept);
         }},
        {"a snooze elsewhere still to come",
         [&](Loop&, Loop& p, AppModel&) {
             p.snoozedUntil = start + 3600;
             p.setAsideForThem = start + 600;
         },
         [&](const Loop& r, bool) {
             EXPECT_EQ(r.snoozedUntil, start + 3600);
             EXPECT_EQ(r.setAsideForThem, start + 600);
         }},
        {"a meeting's promise of another title",
         [&](Loop& l, Loop& p, AppModel& m) {
             // The two cards share an id but not a title, so they count as different promises. The
             // pulled close must not touch the local card, and nothing is sent in return.
             l.id = p.id = QStringLiteral("promise:meet-1:0");
             p.title = QStringLiteral("Another promise");
             closes(l, p, m);
         },
         [](const Loop& r, bool kept) {
             EXPECT_EQ(r.status, LoopStatus::open);
             EXPECT_TRUE(kept);
         }},
        {"being edited here",
         [&](Loop& l, Loop& p, AppModel& m) {
             closes(l, p, m);
             // The pulled close would otherwise be taken as in the first row, so the open editor
             // is what holds it back.
             coreState(m).setEditingLoopID(l.id);
         },
         [](const Loop& r, bool) { EXPECT_EQ(r.status, LoopStatus::open); }},
    };
    for (const Row& row : rows) {
        SignedInComputer c;
        Loop local = syncCard("c");
        // The card came in at 9:00, before the close at 10:00 that several rows use. Rows that
        // need another order set their own time.
        local.receivedAt = ten - 3600;
        // The copy is made before setUp runs, so the two cards differ just where the row says.
        Loop pulled = local;
        row.setUp(local, pulled, c.model);
        coreState(c.model).setLoops({local});
        // The key is built after setUp because the promise row changes the id.
        const QString key = QStringLiteral("loop|") + local.id;
        // The digest is taken from the local card as the row left it, so local changes count as
        // already pushed and do not shield the card from the pull.
        syncState(c.model).graph.pushed[key] =
            service::factBody(service::sharedCard(c.model, local, coreState(c.model).exactNow))->digest;
        service::takePulledFacts(c.model, {pulledCardFact(pulled, c.start)}, false);
        SCOPED_TRACE(row.name);
        ASSERT_EQ(coreState(c.model).loops().size(), 1u);
        row.expect(coreState(c.model).loops()[0], syncState(c.model).graph.pushed.contains(key));
    }
}

// New cards: which are in scope of an own list, how old a card a pull from
// the beginning restores, and the mail a closed card marks as handled.
TEST_F(GraphApply, NewCards) {
    Loop foreign = syncCard("foreign");
    foreign.gmail->account = QStringLiteral("other@x.com");
    Loop quick = syncCard("quick:1");
    // A card added by hand has no mail account to match. It stays out at first and comes in once
    // to-do mode is on.
    quick.source = LoopSource::added;
    quick.gmail.reset();
    quick.receivedAt = at;
    Loop oldest = syncCard("oldest");
    // The limit is two days, 172800 seconds. A card exactly that old is restored, and the next
    // one, a single second older, is not.
    oldest.receivedAt = start - 172800;
    Loop older = syncCard("older");
    older.receivedAt = start - 172801;
    Loop done = syncCard("done", LoopStatus::done);
    done.closedAt = start - 5 * 86400;
    const std::vector<GraphFact> facts = {pulledCardFact(foreign, at), pulledCardFact(quick, at), pulledCardFact(oldest, at),
                                          pulledCardFact(older, at), pulledCardFact(done, at)};
    apply(facts, true);
    std::vector<QString> ids;
    for (const Loop& l : coreState(model).loops())
        ids.push_back(l.id);
    EXPECT_EQ(ids, std::vector<QString>{"oldest"});
    // The closed card does not enter the list, but its mail is marked as handled so that it does
    // not give a new card here.
    EXPECT_TRUE(sourcesState(model).processedIDs.contains(QStringLiteral("msg-done")));
    EXPECT_TRUE(syncState(model).graph.pushed.contains(QStringLiteral("loop|oldest")));

    coreState(model).mutatePrefs([](Preferences& p) { p.todoMode = true; });
    apply(facts, true);
    // The second pull brings the same facts again: the card already here is not doubled, and the
    // hand-added one comes after it.
    EXPECT_EQ(coreState(model).loops().size(), 2u);
    EXPECT_EQ(card(1).id, QStringLiteral("quick:1"));
}

// The shared list: an open card that an ending here shows closed after it
// came in is not restored.
TEST_F(GraphApply, ASharedCardClosedHereStaysClosed) {
    shareTheList();
    Loop theirs = syncCard("c");
    theirs.receivedAt = at;
    Interaction ending;
    ending.loopID = QStringLiteral("c");
    // The ending and the card's arrival have the same time, and that tie counts as closed. One
    // second later, below, the card is newer than the ending and is taken.
    ending.closedAt = at;
    listState(model).setInteractions({ending});
    apply({pulledCardFact(theirs, at)});
    EXPECT_TRUE(coreState(model).loops().empty());
    theirs.receivedAt = at + 1;
    apply({pulledCardFact(theirs, at)});
    EXPECT_EQ(coreState(model).loops().size(), 1u);
}

// The body memo stays after a pull that changed nothing and is emptied after
// one that changed a card.
TEST_F(GraphApply, TheBodyMemo) {
    coreState(model).setLoops({syncCard("c")});
    syncState(model).graph.cursor = 0;
    FakeGraphService service(w.server);
    push();
    // The memo has to be filled by the push first, or the later checks that it stayed would mean
    // nothing.
    ASSERT_FALSE(syncState(model).graphBodies.cards.empty());
    apply({});
    EXPECT_FALSE(syncState(model).graphBodies.cards.empty());
    apply({pulledCardFact(coreState(model).loops().front(), at)}); // the same card from another computer
    EXPECT_FALSE(syncState(model).graphBodies.cards.empty());
    apply({pulledCardFact(syncCard("d"), at)});
    EXPECT_TRUE(syncState(model).graphBodies.cards.empty());
}

// A pull taken a fact per slice ends as one taken at once; a card the user
// removes or edits between slices moves the others without losing their
// changes, and the edit stays to be pushed.
TEST_F(GraphApply, TakenInSlices) {
    std::vector<Loop> cards;
    std::vector<GraphFact> facts;
    for (int i = 0; i < 12; ++i) {
        Loop card = syncCard("c");
        card.id = QStringLiteral("c%1").arg(i);
        card.gmail->messageId = QStringLiteral("msg-") + card.id;
        cards.push_back(card);
        // The local copy was stored before this line, so the cards here have no snooze and the
        // facts do. A taken fact can then be seen on the card.
        card.snoozedUntil = start + 3600;
        facts.push_back(pulledCardFact(card, at));
    }
    Interaction ending;
    ending.loopID = QStringLiteral("c3");
    ending.closedAt = at;
    facts.push_back(pulledFact("interaction", service::endingID(ending), *service::jsonValueOf(ending), at));
    // The same start is used on three computers, so differences at the end can come just from how
    // the facts were taken.
    const auto setUp = [&](AppModel& m) {
        coreState(m).setLoops(cards);
        for (const Loop& card : cards)
            syncState(m).graph.pushed[QStringLiteral("loop|") + card.id] =
                service::factBody(service::sharedCard(m, card, coreState(m).exactNow))->digest;
    };

    setUp(model);
    service::takePulledFacts(model, facts, false);
    SignedInComputer sliced;
    setUp(sliced.model);
    {
        // With a time budget of zero each step stops as early as it can, which gives the finest
        // slicing.
        service::PulledFactsTaking taking(sliced.model, facts, false, std::chrono::nanoseconds(0));
        // The count starts at 1 because the step that returns true ends the loop without being
        // counted. With 12 cards and one ending, more than 13 steps are expected.
        int steps = 1;
        while (!taking.step())
            ++steps;
        EXPECT_GT(steps, int(facts.size())) << "a fact a slice, after the digests here";
    }
    EXPECT_EQ(coreState(sliced.model).loops(), coreState(model).loops());
    // The digests are compared too, since a sliced pull that left other records would push
    // different cards afterwards.
    EXPECT_EQ(syncState(sliced.model).graph.pushed, syncState(model).graph.pushed);
    EXPECT_EQ(listState(sliced.model).interactions(), listState(model).interactions());

    SignedInComputer busy;
    setUp(busy.model);
    const QString edited = QStringLiteral("c7");
    const QString beforeEdit = syncState(busy.model).graph.pushed.at(QStringLiteral("loop|") + edited);
    {
        service::PulledFactsTaking taking(busy.model, facts, false, std::chrono::nanoseconds(0));
        // Two unfinished steps bring the pull past the digests and the first card, so the change
        // below falls in the middle of the work.
        ASSERT_FALSE(taking.step());
        ASSERT_FALSE(taking.step());
        coreState(busy.model).mutateLoops([&](std::vector<Loop>& loops) {
            // Removing the first card moves the others down by one, c1 from place 1 to place 0.
            // Places remembered from before would now put a fact on the wrong card.
            loops.erase(loops.begin()); // c0, already taken
            for (Loop& l : loops)
                if (l.id == edited)
                    l.title = QStringLiteral("Lunch on Saturday?");
        });
        while (!taking.step()) {
        }
    }
    const std::vector<Loop>& after = coreState(busy.model).loops();
    ASSERT_EQ(after.size(), cards.size() - 1);
    for (std::size_t i = 0; i < after.size(); ++i) {
        const Loop& l = after[i];
        // With c0 gone, place i holds c(i + 1), so the order is unchanged and the removed card did
        // not come back.
        EXPECT_EQ(l.id, QStringLiteral("c%1").arg(i + 1));
        if (l.id == edited) {
            EXPECT_EQ(l.title, QStringLiteral("Lunch on Saturday?"));
            EXPECT_FALSE(l.snoozedUntil) << "a card with a change not yet pushed keeps its own state";
            // The record still holds the digest from before the edit. It no longer matches the
            // card, and that mismatch gets the new title pushed.
            EXPECT_EQ(syncState(busy.model).graph.pushed.at(QStringLiteral("loop|") + edited), beforeEdit);
        } else {
            EXPECT_EQ(l.title, cards[i + 1].title) << l.id.toStdString();
            EXPECT_EQ(l.snoozedUntil, start + 3600) << l.id.toStdString();
        }
    }
    EXPECT_EQ(listState(busy.model).interactions().size(), 1u);
}

// Two computers against one service, one list shared: what one does shows
// on the other within one cycle each, work in progress stays, and nothing
// echoes.
TEST(GraphTwoComputers, OneListKeptInStep) {
    QTemporaryDir folder;
    // Separate settings files keep the two computers apart, including the device name each one
    // signs its facts with.
    UserDefaults oneDefaults(folder.filePath(QStringLiteral("one.json")));
    UserDefaults twoDefaults(folder.filePath(QStringLiteral("two.json")));
    SignedInComputer one({}, nullptr, &oneDefaults);
    FakeGraphService service(one.w.server);
    SignedInComputer two({}, nullptr, &twoDefaults);
    // The fake service runs on the first computer's server, so the second is pointed there as
    // well.
    sourcesState(two.model).brenvixServer = sourcesState(one.model).brenvixServer;
    // With the same device name each would take the other's facts for its own and skip them, and
    // the test could show nothing.
    ASSERT_NE(service::graphDevice(one.model), service::graphDevice(two.model));
    one.shareTheList();
    two.shareTheList();
    // The pull comes first, so a computer takes what the other did before it sends its own state.
    const auto cycle = [&](SignedInComputer& c) {
        c.pull();
        c.push();
    };
    // A minute gets both past the pacing, and moving the two clocks together keeps their times
    // comparable.
    const auto bothAdvance = [&] {
        one.advance(60);
        two.advance(60);
    };
    coreState(one.model).setLoops({syncCard("a"), syncCard("b"), syncCard("c")});
    cycle(one);
    cycle(two);
    ASSERT_EQ(coreState(two.model).loops().size(), 3u);
    bothAdvance();

    coreState(one.model).mutateLoops([&](std::vector<Loop>& loops) {
        loops[0].status = LoopStatus::done;
        // The first computer closes a and snoozes c for a day, while the second finishes a draft
        // on b and is still typing on c. Just c is changed on both sides.
        loops[0].closedAt = coreState(one.model).exactNow;
        loops[2].snoozedUntil = coreState(one.model).exactNow + 86400;
    });
    coreState(two.model).mutateLoops([&](std::vector<Loop>& loops) {
        loops[1].draft = QStringLiteral("See you Friday");
        loops[1].draftEditedAt = coreState(two.model).exactNow;
        // This draft gets no edit time, unlike the one on b, because it stands for text still
        // being typed.
        loops[2].draft = QStringLiteral("Half-typed");
    });
    coreState(two.model).setEditingLoopID(QStringLiteral("c"));
    cycle(one);
    cycle(two);
    bothAdvance();
    // The second computer's draft was pushed after the first had already pulled, so the first
    // needs another cycle to see it.
    cycle(one);
    EXPECT_EQ(coreState(two.model).loops()[0].status, LoopStatus::done);
    EXPECT_EQ(coreState(one.model).loops()[1].draft, QStringLiteral("See you Friday"));
    EXPECT_EQ(coreState(two.model).loops()[2].draft, QStringLiteral("Half-typed"));
    EXPECT_FALSE(coreState(two.model).loops()[2].snoozedUntil) << "a card being typed into is left alone";

    bothAdvance();
    cycle(two);
    bothAdvance();
    // The count is taken after the clocks moved, so the pacing cannot be what keeps the next two
    // cycles quiet. An equal count means that neither computer sends back what it took.
    const std::size_t before = service.pushed().size();
    cycle(one);
    cycle(two);
    EXPECT_EQ(service.pushed().size(), before) << "the third push of each sends nothing";
}

// A pass places only the ids it pulled; any other id is found by a look
// through the list, and a place past the end is no place.
TEST(GraphPull, APassPlacesThePulledCardsAndFindsAnyOther) {
    std::vector<Loop> cards(6);
    for (std::size_t i = 0; i < cards.size(); ++i)
        cards[i].id = QStringLiteral("c%1").arg(i % 5); // c0 twice: the first counts
    service::PulledFactsPass pass;
    // Two ids are asked for and one of them is not in the list, so one position comes back. The
    // other is known to be absent.
    pass.placed = {QStringLiteral("c3"), QStringLiteral("gone")};
    pass.positions = service::cardPlaces(cards, &pass.placed);
    EXPECT_EQ(pass.positions.size(), 1u);
    struct Row {
        const char* id;
        std::optional<std::size_t> place;
    };
    // c3 is answered from the stored positions. c0 and c4 were not asked for, so they are looked
    // up in the list, and c0 gives its first place, 0, not 5.
    for (const Row& row : std::vector<Row>{{"c3", 3}, {"gone", std::nullopt}, {"c0", 0}, {"c4", 4},
                                           {"never", std::nullopt}})
        EXPECT_EQ(service::cardPlace(pass, cards, QString::fromLatin1(row.id)), row.place) << row.id;
    // The list has 6 cards, so a stored place of 9 must give no place instead of an index past the
    // end.
    pass.positions[QStringLiteral("gone")] = 9;
    EXPECT_EQ(service::cardPlace(pass, cards, QStringLiteral("gone")), std::nullopt);
    // Asked for most of the list, every card is placed.
    const TextSet most{QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2")};
    // Three ids against six cards are enough for all five distinct ids to be placed, while the two
    // asked for above were not. A caller may therefore get more places than it asked for.
    EXPECT_EQ(service::cardPlaces(cards, &most).size(), 5u);
}

} // namespace
} // namespace brx
