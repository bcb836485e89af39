/*
 * Exercises the context index of a model: queued writes, batched mail, gate withdrawals, daily
 * prunes, sleep saves and the passes that write items. The fixture provides a model, its index
 * state, a store and a clock the tests advance. A test usually sets fields of the state by hand,
 * calls a function of the context namespace, then lets queued work run through settle, finish or
 * processEvents. The outcome is read from two places that must agree: the rows in the store, and
 * the indexed map by which a pass decides what it may skip. Several checks sit deliberately before
 * the event loop turns, because they tell what happens at once from what is deferred.
 */
#include "context/ContextIndexing.h"
#include "context/ClearChats.h"
#include "context/ContextIndexSearch.h"
#include "context/ContextIndexState.h"
#include "context/ContextLayer.h"
#include "context/ContextStore.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "meetings/GranolaConnect.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/EmailMessage.h"
#include "model/records/MeetingFindings.h"
#include "model/MailRefs.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/context/IndexedModel.h"
#include "tests/support/Async.h"
#include "tests/support/FakePower.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::finish;
using test::item;
using test::message;
using ContextIndexingTest = test::IndexedModel;

TEST_F(ContextIndexingTest, AnEraseDropsTheConditionalWritesQueuedBeforeItOnly) {
    index_->running = true;
    // The first argument of record makes a write unconditional. A is conditional and queued before
    // the erase, so it is dropped, while "forget" runs in spite of the erase. B is conditional
    // too, but comes after the erase and so belongs to the new generation.
    record(false, QStringLiteral("A"));
    record(true, QStringLiteral("forget"));
    finish(context::stopIndexRun(*model_, true));
    wait(record(false, QStringLiteral("B")));
    EXPECT_EQ(ran_, (std::vector<QString>{QStringLiteral("forget"), QStringLiteral("B")}));
    EXPECT_EQ(index_->generation, 1);
}

TEST_F(ContextIndexingTest, OnlyUnconditionalWritesRunOnceTheModelIsGone) {
    record(false, QStringLiteral("pass"));
    record(true, QStringLiteral("forget"));
    // Both writes are still waiting when the model is destroyed, since their turn comes in settle.
    // The unconditional one has to run without touching the model.
    model_.reset();
    settle();
    EXPECT_EQ(ran_, (std::vector<QString>{QStringLiteral("forget")}));
}

TEST_F(ContextIndexingTest, WithoutAStoreAWriteEndsAtOnceUnrun) {
    index_->store = nullptr;
    // Even an unconditional write is given up when there is no store. The caller still gets a
    // handle, already finished, so waiting on it cannot hang.
    const TaskHandle done = record(true, QStringLiteral("x"));
    EXPECT_FALSE(done.isRunning());
    EXPECT_FALSE(index_->writes);
    // Turning the event loop once would expose a write that had merely been postponed instead of
    // given up.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran_.empty());
}

TEST_F(ContextIndexingTest, LeavingTheApplicationSavesAtMostOnceAMinute) {
    // The two rows sit on either side of the limit: 59 seconds after a save none is due, at
    // exactly 60 seconds one is.
    struct Case {
        double apart;
        bool savesAgain;
    };
    for (const Case c : {Case{59, false}, Case{60, true}}) {
        SCOPED_TRACE(c.apart);
        index_->running = true;
        // Both rows start at the same moment. Without this reset the second row would find a save
        // made zero seconds ago, and its first save would not be due.
        index_->lastFlush.reset();
        const Timestamp start = Timestamp::fromUnixSeconds(1.7e9);
        coreState(*model_).exactNow = start;
        std::optional<TaskHandle> first = context::saveContextIndexIfDue(*model_);
        ASSERT_TRUE(first);
        wait(*first);
        coreState(*model_).exactNow = start + c.apart;
        EXPECT_EQ(context::saveContextIndexIfDue(*model_).has_value(), c.savesAgain);
    }
    // With no earlier save on record the minute cannot be what holds this back: the index has to
    // be running for a save to happen.
    index_->running = false;
    index_->lastFlush.reset();
    EXPECT_FALSE(context::saveContextIndexIfDue(*model_));
}

TEST_F(ContextIndexingTest, TheFiftiethMailIsWrittenAtOnceFewerWaitThreeSeconds) {
    struct Case {
        int mails;
        bool writtenAtOnce;
    };
    for (const Case c : {Case{49, false}, Case{50, true}}) {
        SCOPED_TRACE(c.mails);
        // Both rows use the thread keys from t0 upwards, so a t0 left by the first row would
        // satisfy the second row's check without anything being written.
        finish(store_->erase());
        index_->running = true;
        for (int n = 0; n < c.mails; ++n)
            context::indexMailForContext(*model_, message(n), QStringLiteral("Me@Example.com"));
        settle();
        const QString last = QStringLiteral("gmail:me@example.com:t%1").arg(c.mails - 1);
        EXPECT_EQ(holds(last), c.writtenAtOnce);
        // A waiting batch is known by its timer in mailFlush. The 49 mails leave it set and
        // nothing stored, whereas the fiftieth writes the batch and leaves no timer behind.
        EXPECT_EQ(index_->mailFlush.has_value(), !c.writtenAtOnce);
        // The wait is split into 2.9 and 0.1 seconds to show that the batch of 49 is still
        // unwritten just before three seconds and written once they are reached.
        world_.clock.advance(2.9);
        settle();
        EXPECT_EQ(holds(last), c.writtenAtOnce);
        world_.clock.advance(0.1);
        settle();
        EXPECT_TRUE(holds(QStringLiteral("gmail:me@example.com:t0")));
        EXPECT_TRUE(holds(last));
        EXPECT_TRUE(index_->pendingMail.empty());
    }
}

TEST_F(ContextIndexingTest, StoppingDropsTheWaitingMail) {
    index_->running = true;
    context::indexMailForContext(*model_, message(1), QStringLiteral("me@example.com"));
    finish(context::stopIndexRun(*model_, false));
    // Three seconds is the full wait of a mail batch, so a timer that had survived the stop would
    // write the mail here. The stop was asked not to erase, hence the missing item was dropped
    // from the waiting list and not deleted from the store.
    world_.clock.advance(3);
    settle();
    EXPECT_FALSE(holds(QStringLiteral("gmail:me@example.com:t1")));
    EXPECT_TRUE(index_->pendingMail.empty());
}

TEST_F(ContextIndexingTest, TheGateGoingOffClearsAtOnceAndErasesOnlyWhenStillOff) {
    struct Case {
        const char* name;
        std::optional<bool> before; // the gate as last applied
        bool onAgainFirst;          // switched back on before the withdrawal ran
        int erases;
    };
    for (const Case c : {Case{"switched off", true, false, 1}, Case{"off and on again", true, true, 0},
                         Case{"off at the first application", std::nullopt, false, 1}}) {
        SCOPED_TRACE(c.name);
        // The store needs something in it, because withdrawing an empty index does not erase and
        // the generation would then stay the same.
        finish(store_->write({item(QStringLiteral("card:1"))}));
        const qint64 generation = index_->generation;
        // An empty value means that no gate was applied yet. Finding the gate off at that first
        // application counts as a change, just like going from on to off.
        index_->gateWasOn = c.before;
        agentsState(*model_).contextLayer->remember({ContextResult{QStringLiteral("slack:x")}});
        const int cleared = context::chatsClearedCount();
        index_->gateOverride = false;
        context::applyContextIndexGate(*model_);
        // These two checks come before the event loop turns: the chats and the remembered results
        // are cleared inside the call, while the erase of the store is left for later.
        EXPECT_EQ(context::chatsClearedCount(), cleared + 1);
        EXPECT_FALSE(agentsState(*model_).contextLayer->remembered(QStringLiteral("slack:x")));
        // The deferred withdrawal looks at the gate again when its turn comes. Switched on in
        // between, it leaves card:1 and the generation alone, though the chats are already
        // cleared.
        if (c.onAgainFirst) index_->gateOverride = true;
        QCoreApplication::processEvents();
        settle();
        // The erase is counted by the rise of the generation since the start of the row, as the
        // rows share one index state.
        EXPECT_EQ(index_->generation - generation, c.erases);
        EXPECT_EQ(holds(QStringLiteral("card:1")), c.erases == 0);
        index_->gateOverride = true;
    }
}

// A chat or a search while the gate stays off may fill what a withdrawal
// emptied: each tick withdraws again.
TEST_F(ContextIndexingTest, EveryTickWithTheGateOffWithdrawsWhatCameMeanwhile) {
    index_->gateOverride = false;
    const std::shared_ptr<ContextLayer>& layer = agentsState(*model_).contextLayer;
    for (int tick = 1; tick <= 3; ++tick) {
        SCOPED_TRACE(tick);
        // Everything is filled in anew for each round, because the tick before took it away. A
        // tick that acted just on the change from on to off would pass the first round and fail
        // the second.
        layer->remember({ContextResult{QStringLiteral("slack:x")}});
        layer->addNotice(QStringLiteral("Connect Slack again"), ContextItem::Source::slack);
        finish(store_->write({item(QStringLiteral("card:1"))}));
        const int cleared = context::chatsClearedCount();
        finish(context::tickContextIndex(*model_));
        settle();
        EXPECT_EQ(context::chatsClearedCount(), cleared + 1);
        EXPECT_FALSE(layer->remembered(QStringLiteral("slack:x")));
        EXPECT_TRUE(layer->notices().empty());
        EXPECT_FALSE(holds(QStringLiteral("card:1")));
    }
}

TEST_F(ContextIndexingTest, ApplyingAnUnchangedGateTouchesNothing) {
    // The gate as last applied equals the gate in force, so applying it again must not cost the
    // user a chat.
    index_->gateWasOn = true;
    const int cleared = context::chatsClearedCount();
    context::applyContextIndexGate(*model_);
    EXPECT_EQ(context::chatsClearedCount(), cleared);
}

TEST_F(ContextIndexingTest, AnEmptyIndexIsNotErasedWhenTheGateGoesOff) {
    index_->gateOverride = false;
    finish(context::withdrawContextIndex(*model_));
    // With nothing stored there is no reason to start a new generation, which would drop the
    // conditional writes waiting in the queue. The gate is still recorded as off.
    EXPECT_EQ(index_->generation, 0);
    EXPECT_EQ(index_->gateWasOn, std::optional(false));
}

TEST_F(ContextIndexingTest, ThePruneIsQueuedOnceADay) {
    struct Case {
        double later;
        bool prunesAgain;
    };
    for (const Case c : {Case{86399, false}, Case{86400, true}}) {
        SCOPED_TRACE(c.later);
        // Without the reset the second row would begin with the prune time left by the first, and
        // its first tick would not count as due.
        index_->lastPrune.reset();
        const Timestamp start = Timestamp::fromUnixSeconds(1.7e9);
        coreState(*model_).exactNow = start;
        finish(context::tickContextIndex(*model_));
        ASSERT_TRUE(index_->running);
        EXPECT_EQ(index_->lastPrune, std::optional(start));
        coreState(*model_).exactNow = start + c.later;
        finish(context::tickContextIndex(*model_));
        // lastPrune moves when a prune is queued, so it tells whether the second tick queued one:
        // 86399 seconds later it still reads start, at 86400 it reads the new time.
        EXPECT_EQ(index_->lastPrune, std::optional(c.prunesAgain ? start + c.later : start));
        settle();
    }
}

TEST_F(ContextIndexingTest, DemoModeStopsARunWithoutErasingIt) {
    finish(context::tickContextIndex(*model_));
    ASSERT_TRUE(index_->running);
    // This entry is put in by hand to show whether the stop clears the record of what was written.
    // Unlike the gate going off, demo mode keeps both the record and the generation, so indexing
    // can go on from there later.
    index_->indexed[QStringLiteral("card:1")] = 7;
    coreState(*model_).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    finish(context::tickContextIndex(*model_));
    EXPECT_FALSE(index_->running);
    EXPECT_EQ(index_->generation, 0);
    EXPECT_EQ(index_->indexed.size(), 1u);
}

TEST_F(ContextIndexingTest, ARunHoldsBackSleepUntilTheIndexIsSaved) {
    test::FakeSleepDelays delays;
    index_->sleepDelays = &delays;
    context::startContextIndexing(*model_);
    settle();
    ASSERT_TRUE(index_->running);
    // One delay is taken as the run starts and is kept for as long as the run lasts, ready for a
    // sleep that may come at any moment.
    EXPECT_EQ(delays.held().size(), 1u);
    // Something to save, a minute on from whatever the run saved as it
    // started: this sleep's save goes to the store's thread.
    ASSERT_EQ(finish(index_->store->write({item(QStringLiteral("gmail:a@x.com:sleep"))})), 1);
    coreState(*model_).exactNow = coreState(*model_).exactNow + 61;
    delays.sleep(true);
    // The save has been handed over but its answer needs a turn of the event loop, so the delay
    // must still be held here. Letting it go earlier could suspend the machine in the middle of
    // the save.
    EXPECT_EQ(delays.held().size(), 1u);
    // The save's answer comes back from the store's thread.
    EXPECT_TRUE(test::spinUntil([&] { return delays.held().empty(); }));
    // Waking takes a fresh delay for the next sleep, which makes two takes in all: one at the
    // start of the run and one here.
    delays.sleep(false);
    EXPECT_EQ(delays.held().size(), 1u);
    EXPECT_EQ(delays.takes(), 2);
    finish(context::stopIndexRun(*model_, false));
    EXPECT_TRUE(delays.held().empty());
    index_->watch->cancel();
}

// A sleep saves as leaving the application does, at most once a minute; a
// sleep that saves nothing lets the delay go all the same.
TEST_F(ContextIndexingTest, ASleepWithinAMinuteOfTheLastSaveLetsTheDelayGoUnsaved) {
    test::FakeSleepDelays delays;
    index_->sleepDelays = &delays;
    context::startContextIndexing(*model_);
    settle();
    ASSERT_TRUE(index_->running);
    const Timestamp start = Timestamp::fromUnixSeconds(1.7e9);
    coreState(*model_).exactNow = start;
    // This save sets lastFlush to start, the moment from which the two sleeps below are measured:
    // 59 seconds is too soon, 60 is due.
    ASSERT_TRUE(context::saveContextIndexIfDue(*model_));
    coreState(*model_).exactNow = start + 59;
    delays.sleep(true);
    EXPECT_TRUE(test::spinUntil([&] { return delays.held().empty(); }));
    EXPECT_EQ(index_->lastFlush, std::optional(start));
    delays.sleep(false);
    coreState(*model_).exactNow = start + 60;
    delays.sleep(true);
    // Read before the event loop turns: the time of a save is noted as the save begins, not when
    // its answer arrives.
    EXPECT_EQ(index_->lastFlush, std::optional(start + 60));
    EXPECT_TRUE(test::spinUntil([&] { return delays.held().empty(); }));
    delays.sleep(false);
    finish(context::stopIndexRun(*model_, false));
    index_->watch->cancel();
}

TEST_F(ContextIndexingTest, WakingBeforeTheSleepSaveReturnedTakesTheDelayAgainAfterIt) {
    test::FakeSleepDelays delays;
    index_->sleepDelays = &delays;
    context::startContextIndexing(*model_);
    settle();
    ASSERT_EQ(delays.held().size(), 1u);
    // Sleep and wake follow each other with no turn of the event loop between them, so the save's
    // answer cannot have been handled yet. The new delay is taken once that answer is in, and the
    // count of held delays ends at one, not two.
    delays.sleep(true);
    delays.sleep(false);
    EXPECT_TRUE(test::spinUntil([&] { return delays.takes() == 2; }));
    EXPECT_EQ(delays.held().size(), 1u);
    finish(context::stopIndexRun(*model_, false));
    EXPECT_TRUE(delays.held().empty());
    index_->watch->cancel();
}

TEST_F(ContextIndexingTest, ItemsOfOneKeyAreMergedTheLaterWinningTheirTexts) {
    ContextItem first = item(QStringLiteral("k"), QStringLiteral("first"));
    first.participants = {{QStringLiteral("Ann"), QStringLiteral("ann@x.com"), {}, false}};
    first.relations = {{ContextItem::Relation::Kind::sameThread, QStringLiteral("a")}};
    ContextItem later = item(QStringLiteral("k"), QStringLiteral("later"));
    later.at = first.at + 1;
    // The first Ann differs from the earlier item's Ann by her Slack identity and is kept as a
    // person of her own. The second is an exact copy and is dropped, which leaves two
    // participants.
    later.participants = {{QStringLiteral("Ann"), QStringLiteral("ann@x.com"), {QStringLiteral("slack:T:U")}, false},
                          first.participants[0]};
    // Relations are compared by kind and key together: sameThread to "a" is already there, recapOf
    // to "a" is new, so two remain.
    later.relations = {{ContextItem::Relation::Kind::sameThread, QStringLiteral("a")},
                       {ContextItem::Relation::Kind::recapOf, QStringLiteral("a")}};
    ContextItem same = item(QStringLiteral("k"), QStringLiteral("same time"));
    // An item of equal time does not displace the one before it: the title stays "later", as
    // replacing it takes a time that is strictly later.
    same.at = later.at;

    const std::vector<ContextItem> merged =
        context::mergeItemsByKey({first, item(QStringLiteral("other")), later, same});
    ASSERT_EQ(merged.size(), 2u);
    // The merged item keeps the place where its key first appeared, so "k" stays ahead of "other"
    // although its winning text came third.
    EXPECT_EQ(merged[0].title, QStringLiteral("later"));
    EXPECT_EQ(merged[1].key, QStringLiteral("other"));
    ASSERT_EQ(merged[0].participants.size(), 2u);
    EXPECT_EQ(merged[0].participants[0], first.participants[0]);
    EXPECT_EQ(merged[0].participants[1].identities, TextList{QStringLiteral("slack:T:U")});
    EXPECT_EQ(merged[0].relations.size(), 2u);
    EXPECT_TRUE(context::mergeItemsByKey({}).empty());
}

TEST_F(ContextIndexingTest, ForgettingByPrefixKeepsKeysThatOnlyLookAlike) {
    // "slackx" starts with the same five letters but lacks the colon. The prefix has to include
    // the separator, or forgetting one source would take keys of another along.
    index_->indexed = {{QStringLiteral("slack:T:C:1"), 1}, {QStringLiteral("slackx"), 2}, {QStringLiteral("card:1"), 3}};
    // An empty list of prefixes forgets nothing; it is not a request to forget everything.
    index_->forgetIndexed({});
    EXPECT_EQ(index_->indexed.size(), 3u);
    index_->forgetIndexed({QStringLiteral("slack:")});
    EXPECT_EQ(index_->indexed.size(), 2u);
    EXPECT_FALSE(index_->indexed.count(QStringLiteral("slack:T:C:1")));
}

// The disconnect takes the notes out of the index before anything else can
// search it; the other sources' items stay.
TEST_F(ContextIndexingTest, DisconnectedMeetingNotesAreNotFoundRightAfter) {
    const AppWiring before = appWiring();
    AppWiring wiring = before;
    // The disconnect reaches the index through this hook in the application's wiring. The wiring
    // is shared by the whole process, so the former one is kept and set again at the end.
    wiring.forgetMeetingNotesInContext = context::forgetMeetingNotesInContext;
    setAppWiring(wiring);
    std::vector<ContextItem> items;
    for (const char* key : {"granola:n1", "granola:n2", "card:1"}) {
        ContextItem one = item(QString::fromLatin1(key), QStringLiteral("Roadmap review"));
        if (one.key.startsWith(u"granola:"))
            one.source = ContextItem::Source::granola;
        items.push_back(one);
        index_->indexed[one.key] = 1;
    }
    ASSERT_EQ(finish(store_->write(items)), 3);
    // The meeting notes keep no texts of their own in the index: the search
    // lists the latest items.
    context::ContextSearch query;
    ASSERT_EQ(finish(store_->search(query)).size(), 3u);

    // Signed out of the service already: the disconnect asks no keyring.
    dayState(*model_).granola.reset();
    finish(meetings::disconnectMeetingNotes(*model_));
    // The palette's next search comes from a later event.
    QCoreApplication::processEvents();
    const std::vector<ContextHit> hits = finish(store_->search(query));
    // Put back ahead of the ASSERT below, which leaves the test on failure and would otherwise
    // hand this wiring on to later tests.
    setAppWiring(before);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front().key, QStringLiteral("card:1"));
    EXPECT_EQ(index_->indexed, (std::map<QString, std::uint64_t>{{QStringLiteral("card:1"), 1}}));
}

// A forget that comes while a pass is writing: the pass still records what
// it wrote as it ends, before the forget's turn takes those items out of the
// store. The forget takes that record back too, so that once the source is
// connected again the next pass writes every item anew, and none stays
// unfindable until a restart. While it stays disconnected, a pass writes
// none of it back.
TEST_F(ContextIndexingTest, AForgetDuringAPassLeavesEveryItemToTheNextPass) {
    const Timestamp old = coreState(*model_).exactNow - 5 * 86400;
    // Builds n cards that share a time and differ by id; fill then adds the reference of the
    // source under test, from which the item's key is made.
    const auto cards = [old](int n, const std::function<void(Loop&, int)>& fill) {
        std::vector<Loop> list;
        for (int i = 0; i < n; ++i) {
            Loop card = test::loop(QStringLiteral("c%1").arg(i), Loop::Kind::reply, Loop::Source::slack);
            card.receivedAt = old;
            fill(card, i);
            list.push_back(std::move(card));
        }
        return list;
    };
    // One source that can be disconnected. connect is called twice, before the first pass and
    // again at the end, so it must set up all the state that disconnect takes away. items is the
    // number of keys under prefix that a full pass writes.
    struct Row {
        const char* name;
        std::function<void(AppModel&)> connect;
        std::function<void(AppModel&)> disconnect;
        QString prefix;
        qint64 items;
    };
    const Row rows[] = {
        {"the meeting notes",
         [old](AppModel& m) {
             dayState(m).setGranolaConnected(true);
             for (int i = 0; i < 3000; ++i)
                 syncState(m).meetingFindings[QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0'))] =
                     MeetingFindings{QStringLiteral("Notes %1").arg(i), old, old + 1800, {}, {}};
         },
         [](AppModel& m) {
             // Signed out of the service already: the disconnect asks no keyring.
             dayState(m).granola.reset();
             finish(meetings::disconnectMeetingNotes(m));
         },
         QStringLiteral("granola:"), 3000},
        {"Slack",
         [&](AppModel& m) {
             sourcesState(m).slackIdentity =
                 SlackIdentity{QStringLiteral("U1"), QStringLiteral("T1"), QStringLiteral("https://t1.slack.com/")};
             coreState(m).setLoops(cards(1000, [](Loop& card, int i) {
                 card.slack = SlackRef{};
                 card.slack->channel = QStringLiteral("C1");
                 // The fraction is padded to six digits, so card 7 gets 1700000000.000007 and each
                 // card points at a message of its own.
                 card.slack->ts = QStringLiteral("1700000000.%1").arg(i, 6, 10, QLatin1Char('0'));
             }));
         },
         [](AppModel& m) {
             // The connection ends first, and with it the workspace known.
             sourcesState(m).slackIdentity.reset();
             context::forgetSlackInContext(m);
         },
         QStringLiteral("slack:T1:"), 1000},
        {"a Google account",
         [&](AppModel& m) {
             sourcesState(m).setGoogleAccounts({test::googleAccount(QStringLiteral("ann@example.com"))});
             coreState(m).setLoops(cards(1000, [](Loop& card, int i) {
                 card.source = Loop::Source::gmail;
                 card.gmail = GmailRef{};
                 card.gmail->threadId = QStringLiteral("t%1").arg(i);
                 card.gmail->account = QStringLiteral("ann@example.com");
             }));
         },
         [](AppModel& m) {
             sourcesState(m).setGoogleAccounts({});
             context::forgetGoogleAccountInContext(m, QStringLiteral("Ann@Example.com"));
         },
         QStringLiteral("gmail:ann@example.com:"), 1000},
    };
    const AppWiring before = appWiring();
    AppWiring wiring = before;
    wiring.forgetMeetingNotesInContext = context::forgetMeetingNotesInContext;
    setAppWiring(wiring);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Called by hand to give each row a new model, index and store; passesMade is expected to
        // be 1 below, which counts on a fresh state.
        SetUp();
        index_->running = true;
        row.connect(*model_);
        const QString prefix = row.prefix;
        // Counts the stored keys under the prefix. Comparing with substr keeps characters that
        // LIKE would read as wildcards literal, and -1 stands for a read that gave no answer, so a
        // failed read cannot pass for an empty store.
        const auto written = [&] {
            return finish(store_->read<qint64>(-1, [prefix](ContextDatabase& db) {
                qint64 n = -1;
                db.rows("SELECT count(*) FROM item WHERE substr(key, 1, ?2) = ?1",
                        {prefix, qint64(prefix.size())},
                        [&](sqlite3_stmt* s) { n = sqlite3_column_int64(s, 0); });
                return n;
            }));
        };

        // The store's worker is held, so the pass stops at its first store
        // call, its snapshot taken; the disconnect comes then.
        QCoro::Task<> passing = context::refreshContextIndex(*model_);
        QSemaphore held;
        QCoro::Task<bool> holding = store_->read<bool>(false, [&held](ContextDatabase&) {
            held.acquire();
            return true;
        });
        // Waits until the pass has begun. Disconnecting sooner would let it take its snapshot
        // without the source, and there would be nothing to forget.
        ASSERT_TRUE(test::spinUntil([&] { return index_->passesMade == 1; }));
        row.disconnect(*model_);
        // Guards the setup: had the pass already ended, the row would test an ordinary forget
        // after a pass and not the overlap.
        EXPECT_FALSE(passing.isReady());
        // Has to come before the two finish calls, which wait for work that the blocked worker
        // cannot do until then.
        held.release();
        finish(std::move(holding));
        finish(std::move(passing));
        settle();
        EXPECT_EQ(written(), 0) << "the forget ran after the pass";
        // The record must be empty of these keys as well. A key left in it would make a later pass
        // take the item for written and skip it, though the store no longer has it.
        EXPECT_TRUE(std::none_of(index_->indexed.begin(), index_->indexed.end(),
                                 [&](const auto& entry) { return entry.first.startsWith(prefix); }));
        finish(context::refreshContextIndex(*model_));
        settle();
        EXPECT_EQ(written(), 0) << "a pass while it stays disconnected brings none back";

        row.connect(*model_);
        finish(context::refreshContextIndex(*model_));
        settle();
        EXPECT_EQ(written(), row.items) << "every item is found again";
    }
    setAppWiring(before);
}

// A Google account's keys are in its mail, its calendar and the Drive files
// live searches kept: removing the account takes all three out of the store.
TEST_F(ContextIndexingTest, RemovingAGoogleAccountForgetsItsMailCalendarAndDriveItems) {
    const auto of = [](const char* key, ContextItem::Source source) {
        ContextItem one = item(QString::fromLatin1(key));
        one.source = source;
        return one;
    };
    finish(store_->write({of("gmail:ann@example.com:t1", ContextItem::Source::gmail),
                          of("cal:ann@example.com:e1", ContextItem::Source::calendar),
                          of("drive:ann@example.com:f1", ContextItem::Source::drive),
                          of("drive:bob@example.com:f2", ContextItem::Source::drive)}));
    // The address is given in mixed case while the keys hold it in lower case, so the forget has
    // to lower it first. Bob's Drive file shows that the match is by source and account, not by
    // source alone.
    context::forgetGoogleAccountInContext(*model_, QStringLiteral("Ann@Example.com"));
    settle();
    EXPECT_FALSE(holds(QStringLiteral("gmail:ann@example.com:t1")));
    EXPECT_FALSE(holds(QStringLiteral("cal:ann@example.com:e1")));
    EXPECT_FALSE(holds(QStringLiteral("drive:ann@example.com:f1")));
    EXPECT_TRUE(holds(QStringLiteral("drive:bob@example.com:f2")));
}

// Runs writeChangedItems directly against the store, without a whole pass around it. Keys are
// padded to four digits, so the number in a key is the item's position in the list and tells which
// slice it falls in.
class ChangedItemsTest : public ContextIndexingTest {
  protected:
    std::vector<ContextItem> items(int n) {
        std::vector<ContextItem> out;
        for (int i = 0; i < n; ++i)
            out.push_back(item(QStringLiteral("card:%1").arg(i, 4, 10, QLatin1Char('0'))));
        return out;
    }
    void write(std::vector<ContextItem> list) { finish(context::writeChangedItems(*model_, std::move(list), store_)); }
    // Makes the insert of one key fail with a constraint error. A temporary trigger is visible to
    // its own connection alone, so this works because read hands out the same connection that the
    // store writes with.
    void failOn(const char* key, const char* raise) {
        const QString sql = QStringLiteral("CREATE TEMP TRIGGER fail BEFORE INSERT ON item WHEN new.key = '%1' "
                                           "BEGIN SELECT RAISE(ABORT, '%2'); END")
                                .arg(QLatin1String(key), QLatin1String(raise));
        finish(store_->read<bool>(false, [sql](ContextDatabase& db) {
            db.execute(sql.toUtf8().constData());
            return true;
        }));
    }
};

TEST_F(ChangedItemsTest, AFailingSliceIsRolledBackAloneAndLoggedOnce) {
    index_->running = true;
    failOn("card:0700", "marker");
    test::LogCapture log;
    write(items(1201));
    // 500, 500 and 201 to a transaction: the second one went back whole.
    EXPECT_EQ(count("SELECT count(*) FROM item"), 701);
    EXPECT_TRUE(holds(QStringLiteral("card:0499")));
    EXPECT_FALSE(holds(QStringLiteral("card:0500")));
    EXPECT_FALSE(holds(QStringLiteral("card:0999")));
    EXPECT_TRUE(holds(QStringLiteral("card:1000")));
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("context index failed") != std::string::npos; }),
              1);
    // A constraint failure counts as written: the next pass leaves it.
    EXPECT_EQ(index_->indexed.size(), 1201u);
}

TEST_F(ChangedItemsTest, ASliceLostToAFullIndexIsWrittenByTheNextPass) {
    index_->running = true;
    write(items(1));
    const qint64 pages = count("PRAGMA page_count");
    finish(store_->read<bool>(false, [pages](ContextDatabase& db) {
        // Caps the database at its present size, so that SQLite reports it full as soon as a write
        // needs another page.
        db.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages).toUtf8().constData());
        return true;
    }));
    // 400 items fit in one slice, and their long gists need far more pages than the cap leaves.
    // The whole slice goes back, its last item included.
    std::vector<ContextItem> many = items(400);
    for (ContextItem& i : many)
        i.gist = QString(2000, QLatin1Char('x'));
    {
        test::LogCapture log;
        write(many);
    }
    EXPECT_FALSE(holds(QStringLiteral("card:0399")));
    // Unlike a constraint failure, a full database may pass, so the lost items are not recorded as
    // written. That is what lets the same list be written again below.
    EXPECT_FALSE(index_->indexed.count(QStringLiteral("card:0399")));
    finish(store_->read<bool>(false, [](ContextDatabase& db) {
        db.execute("PRAGMA max_page_count = 1073741823");
        return true;
    }));
    write(many);
    EXPECT_TRUE(holds(QStringLiteral("card:0399")));
}

TEST_F(ChangedItemsTest, UnchangedItemsAndAStoppedRunWriteNothing) {
    // The run has not been started, so the list is neither written nor recorded; a record without
    // rows would make the next call skip the items.
    write(items(3));
    EXPECT_EQ(count("SELECT count(*) FROM item"), 0);
    EXPECT_TRUE(index_->indexed.empty());
    index_->running = true;
    write(items(3));
    EXPECT_EQ(index_->indexed.size(), 3u);
    // Erasing through the store alone leaves the indexed map as it was. The unchanged items are
    // then skipped although their rows are gone, which proves that the map decides and not the
    // store.
    finish(store_->erase());
    write(items(3));
    EXPECT_EQ(count("SELECT count(*) FROM item"), 0);
    std::vector<ContextItem> changed = items(3);
    // A changed title is enough to make an item differ from its record. It alone is written, hence
    // one row and not three.
    changed[1].title = QStringLiteral("new");
    write(changed);
    EXPECT_EQ(count("SELECT count(*) FROM item"), 1);
}

TEST_F(ChangedItemsTest, AnEraseBetweenSlicesEndsTheWriting) {
    index_->running = true;
    std::vector<ContextItem> list = items(1201);
    QCoro::Task<> writing = context::writeChangedItems(*model_, list, store_);
    // Raises the generation as an erase would, while the writing is under way. The first slice may
    // already be on its way to the store, so up to 500 rows are accepted, but the later slices
    // must not follow.
    ++index_->generation;
    finish(std::move(writing));
    EXPECT_LE(count("SELECT count(*) FROM item"), 500);
    // Rows written under the old generation are not recorded either, or the next pass would skip
    // items that the erase removed.
    EXPECT_TRUE(index_->indexed.empty());
}

} // namespace
} // namespace brx
