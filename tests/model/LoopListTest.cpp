// The list operations: changes, incoming copies, closing, focus, the pill and
// the debounced save.

#include "foundation/APIError.h"
#include "foundation/Kept.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Pill.h"
#include "model/Toast.h"
#include "model/records/Interaction.h"
#include "state/StateFile.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::rankedReply;

// Gives each test a fresh model over a fake clock and a fake secret store, inside a temporary home
// directory. The model is built from the environment that world hands out, so world has to exist
// before it and outlive it.
class LoopList : public test::TempHome {
protected:
    // The order matters: the home must exist before ModelWorld takes its path, and the fake store
    // and the cleared key cache must be in place before the model is made, so that no key cached
    // by an earlier test is carried into this one.
    void SetUp() override {
        TempHome::SetUp();
        secrets.install();
        LocalCipher::resetKeyCacheForTesting();
        world = std::make_unique<test::ModelWorld>(home());
        model = makeModel(world->env());
        // A fixed time lets the tests compare addedAt and closedAt exactly and place bookings
        // before or after it.
        coreState(*model).exactNow = Timestamp{780000000};
        // The pill shows the bare count: the day is kept open (the time is
        // after the usual wind-down).
        dayState(*model).setShutdownOverride(false);
    }
    void TearDown() override {
        // The model goes first because it was made from the world's environment, and both go
        // before the base class tears the home down.
        model.reset();
        world.reset();
        TempHome::TearDown();
    }
    test::FakeSecretStore secrets;
    std::unique_ptr<test::ModelWorld> world;
    ModelHolder model;
};

// Four changes at the same clock instant must end in a single write. The file is then read back
// from disk, which proves that the write came after the last change and holds all of them.
TEST_F(LoopList, BurstOfChangesSavesOnceAfterHalfASecondWithEveryChange) {
    QSignalSpy pills(&coreState(*model.get()), &CoreState::pillChanged);
    addLoop(*model, rankedReply("a"));
    takeIncomingLoop(*model, rankedReply("b"));
    // A new title leaves the number of open loops alone, so this step adds nothing to the pill
    // count below.
    changeLoop(*model, "a", [](Loop& l) { l.title = "Changed"; });
    // The two flags ask for an undo and for a toast, in that order; both are checked further down.
    closeLoop(*model, "b", "Marked done", true, true);
    // One pill per real change of the count: 1, 2, then 1 again.
    EXPECT_EQ(pills.count(), 3);
    EXPECT_EQ(coreState(*model).pill().text, "1");
    EXPECT_TRUE(coreState(*model).saveScheduled);

    // 0.49 seconds is just short of the delay and the next 0.01 reaches 0.50, so the save has to
    // run at half a second and not before.
    world->clock.advance(0.49);
    EXPECT_EQ(coreState(*model).stateFile.writes, 0);
    world->clock.advance(0.01);
    EXPECT_EQ(coreState(*model).stateFile.writes, 1);
    EXPECT_FALSE(coreState(*model).saveScheduled);

    const Snapshot saved = StateFile::load(*coreState(*model).stateFile.url);
    // Closing keeps the loop in the list with status done, so both are saved, in the order they
    // were added.
    ASSERT_EQ(saved.loops.size(), 2u);
    EXPECT_EQ(saved.loops[0].title, "Changed");
    EXPECT_EQ(saved.loops[1].status, Loop::Status::done);
    ASSERT_TRUE(coreState(*model).toast());
    EXPECT_EQ(coreState(*model).toast()->text, "Marked done");
    EXPECT_TRUE(coreState(*model).toast()->canUndo());

    // Nothing more is pending.
    world->clock.advance(5);
    EXPECT_EQ(coreState(*model).stateFile.writes, 1);
}

TEST_F(LoopList, UnknownIdChangesNothingAndSchedulesNoSave) {
    addLoop(*model, rankedReply("a"));
    // The spy is attached after the add, so that only signals from the failed change would be
    // counted.
    QSignalSpy loops(&coreState(*model.get()), &CoreState::loopsChanged);
    changeLoop(*model, "nope", [](Loop& l) { l.title = "x"; });
    EXPECT_EQ(loops.count(), 0);
    EXPECT_FALSE(coreState(*model).saveScheduled);
}

TEST_F(LoopList, SavingStoppedWritesNothingAgain) {
    // With this flag set, changes still reach the loops in memory but none of them may queue a
    // save.
    coreState(*model).savingStopped = true;
    addLoop(*model, rankedReply("a"));
    changeLoop(*model, "a", [](Loop& l) { l.title = "x"; });
    // Two seconds is four times the half-second delay, so a queued save would have run by now.
    world->clock.advance(2);
    EXPECT_EQ(coreState(*model).stateFile.writes, 0);
    EXPECT_FALSE(coreState(*model).saveScheduled);
}

// A loop that arrives with its own addedAt keeps it, here 1, while one without gets the model's
// current time.
TEST_F(LoopList, AddLoopStampsAddedAtOnlyWhenAbsent) {
    Loop stamped = rankedReply("b");
    stamped.addedAt = Timestamp{1};
    addLoop(*model, rankedReply("a"));
    addLoop(*model, stamped);
    EXPECT_EQ(coreState(*model).loops()[0].addedAt, coreState(*model).exactNow);
    EXPECT_EQ(coreState(*model).loops()[1].addedAt, Timestamp{1});
}

// When a copy arrives for an id already in the list, title and status come from the copy, while
// addedAt, a coming booking, an agent run and a snooze can be carried over from the stored loop.
// Each case changes the stored loop, the copy or both, and then checks the merged result.
TEST_F(LoopList, IncomingCopyMergesTheLocalValues) {
    const Timestamp now = coreState(*model).exactNow;
    struct Case {
        const char* name;
        std::function<void(Loop& stored, Loop& copy)> setUp;
        std::function<void(const Loop& result)> check;
    };
    const std::vector<Case> cases = {
        {"same message keeps addedAt",
         [](Loop& s, Loop&) { s.addedAt = Timestamp{5}; },
         [](const Loop& r) { EXPECT_EQ(r.addedAt, Timestamp{5}); }},
        {"newer message is added now",
         [](Loop& s, Loop& c) {
             // The old stamp of 5 must give way here: the copy was received 60 seconds after the
             // stored loop, so it counts as a new message and is stamped with the current time.
             s.addedAt = Timestamp{5};
             c.receivedAt = s.receivedAt + 60;
         },
         [now](const Loop& r) { EXPECT_EQ(r.addedAt, now); }},
        {"booking ahead is carried",
         [now](Loop& s, Loop&) { s.booked = HoldRef{"e", "acc", now + 100, now + 200}; },
         [](const Loop& r) { EXPECT_TRUE(r.booked); }},
        {"booking passed is dropped",
         [now](Loop& s, Loop&) { s.booked = HoldRef{"e", "acc", now - 200, now - 100}; },
         [](const Loop& r) { EXPECT_FALSE(r.booked); }},
        {"agent run of an open loop is carried",
         [now](Loop& s, Loop&) { s.agentRun = AgentRun{"claude", "s1", "/w", now}; },
         [](const Loop& r) { EXPECT_TRUE(r.agentRun); }},
        {"agent run of a done loop is not",
         [now](Loop& s, Loop&) {
             // The run is the same as in the case before; the done status alone stops it from
             // being carried.
             s.agentRun = AgentRun{"claude", "s1", "/w", now};
             s.status = Loop::Status::done;
         },
         [](const Loop& r) { EXPECT_FALSE(r.agentRun); }},
        {"the copy's own run wins",
         [now](Loop& s, Loop& c) {
             // Both sides have a run, so the check on session s2 shows that the stored one fills a
             // gap but does not overwrite.
             s.agentRun = AgentRun{"claude", "s1", "/w", now};
             c.agentRun = AgentRun{"codex", "s2", "/v", now};
         },
         [](const Loop& r) { EXPECT_EQ(r.agentRun->sessionId, "s2"); }},
        {"snooze of an open loop is kept for the same message",
         [now](Loop& s, Loop&) { s.snoozedUntil = now + 3600; },
         [now](const Loop& r) { EXPECT_EQ(r.snoozedUntil, now + 3600); }},
        {"status comes from the copy",
         [](Loop& s, Loop&) { s.status = Loop::Status::done; },
         [](const Loop& r) { EXPECT_EQ(r.status, Loop::Status::open); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the id x, so each needs its own model or the loops would merge across
        // cases.
        OwnedModel mOwned(test::modelEnv());
        AppModel& m = *mOwned;
        coreState(m).exactNow = now;
        Loop stored = rankedReply("x");
        Loop copy = rankedReply("x");
        // A title that differs from the stored one proves that the copy was really taken in, and
        // not dropped as a duplicate.
        copy.title = "From the source";
        c.setUp(stored, copy);
        addLoop(m, stored);
        takeIncomingLoop(m, copy);
        // One loop means the copy was matched by id and not appended. The assertion also guards
        // the index used next.
        ASSERT_EQ(coreState(m).loops().size(), 1u);
        EXPECT_EQ(coreState(m).loops()[0].title, "From the source");
        c.check(coreState(m).loops()[0]);
    }
}

// A copy that arrives while its loop is being edited is put aside under the loop's id, and the
// list stays untouched until the editing ends. An edited draft has the same effect as long as the
// loop is open.
TEST_F(LoopList, CopyIsHeldWhileTheUserWorksOnTheLoopAndMergedAfter) {
    addLoop(*model, rankedReply("x"));
    coreState(*model).setEditingLoopID(QString("x"));
    QSignalSpy loops(&coreState(*model.get()), &CoreState::loopsChanged);

    Loop first = rankedReply("x");
    first.title = "First copy";
    // The later receivedAt makes this a newer message, which is why addedAt is expected to be
    // stamped afresh after the merge.
    Loop second = rankedReply("x", 0.5, Timestamp{760000100});
    second.title = "Second copy";
    takeIncomingLoop(*model, first);
    takeIncomingLoop(*model, second);
    EXPECT_EQ(loops.count(), 0);
    EXPECT_EQ(coreState(*model).loops()[0].title, "Lunch on Friday?");
    // Two copies came in but one is held: the later replaces the earlier, so the first is not
    // merged at all.
    ASSERT_EQ(coreState(*model).deferredIncoming().size(), 1u);
    EXPECT_EQ(coreState(*model).deferredIncoming().at("x").title, "Second copy");

    // Clearing the editing id merges the held copy at once; the clock is not advanced.
    coreState(*model).setEditingLoopID(std::nullopt);
    EXPECT_TRUE(coreState(*model).deferredIncoming().empty());
    EXPECT_EQ(coreState(*model).loops()[0].title, "Second copy");
    EXPECT_EQ(coreState(*model).loops()[0].addedAt, coreState(*model).exactNow); // a newer message

    // An edited draft holds a copy of an open loop, not of a done one.
    Loop edited = rankedReply("y");
    edited.draftEditedAt = coreState(*model).exactNow;
    addLoop(*model, edited);
    takeIncomingLoop(*model, rankedReply("y"));
    EXPECT_TRUE(coreState(*model).deferredIncoming().contains("y"));
    Loop done = rankedReply("z");
    done.draftEditedAt = coreState(*model).exactNow;
    // Done is the only difference in kind from y, which is held. This copy goes straight in, and
    // since status comes from the copy, the loop is open again.
    done.status = Loop::Status::done;
    addLoop(*model, done);
    takeIncomingLoop(*model, rankedReply("z"));
    EXPECT_FALSE(coreState(*model).deferredIncoming().contains("z"));
    EXPECT_EQ(findLoop(*model, "z")->status, Loop::Status::open);
}

// Closing ends the editing, which lets the held copy in. That copy is a newer message, so the loop
// ends up open with the new title, and the toast carries newerTookOver to tell this apart from a
// plain close.
TEST_F(LoopList, ClosingWithANewerCopyHeldBringsTheCardBack) {
    addLoop(*model, rankedReply("x"));
    coreState(*model).setEditingLoopID(QString("x"));
    Loop newer = rankedReply("x", 0.5, Timestamp{760000100});
    newer.title = "Newer";
    takeIncomingLoop(*model, newer);
    closeLoop(*model, "x", "Marked done", true, true);
    EXPECT_FALSE(coreState(*model).editingLoopID());
    ASSERT_TRUE(coreState(*model).toast());
    EXPECT_TRUE(coreState(*model).toast()->newerTookOver);
    EXPECT_EQ(findLoop(*model, "x")->title, "Newer");
    EXPECT_EQ(findLoop(*model, "x")->status, Loop::Status::open);
}

TEST_F(LoopList, CloseStampsTheLoopAndTheToastFollowsTheArguments) {
    addLoop(*model, rankedReply("a"));
    addLoop(*model, rankedReply("b"));
    // With both flags false the loop is still closed and stamped, but no toast appears.
    closeLoop(*model, "a", "Dismissed", false, false);
    const Loop* a = findLoop(*model, "a");
    EXPECT_EQ(a->status, Loop::Status::done);
    EXPECT_EQ(a->resolution, "Dismissed");
    EXPECT_EQ(a->closedAt, coreState(*model).exactNow);
    EXPECT_FALSE(a->closedByJudgment);
    EXPECT_FALSE(coreState(*model).toast());

    // The last argument replaces the toast's wording: the loop is closed as "Stopped waiting", yet
    // the toast reads "Stopped". The toast is shown without undo because the third argument is
    // false.
    closeLoop(*model, "b", "Stopped waiting", false, true, std::nullopt, true, false, QString("Stopped"));
    EXPECT_EQ(findLoop(*model, "b")->closedByJudgment, true);
    ASSERT_TRUE(coreState(*model).toast());
    EXPECT_EQ(coreState(*model).toast()->text, "Stopped");
    EXPECT_FALSE(coreState(*model).toast()->canUndo());

    // An unknown id still gets its toast, without undo.
    closeLoop(*model, "nope", "Marked done", true, true);
    // The text differs from the previous toast's "Stopped", which shows that a new toast took its
    // place. Undo was asked for, but there is no loop to bring back.
    EXPECT_EQ(coreState(*model).toast()->text, "Marked done");
    EXPECT_FALSE(coreState(*model).toast()->undo);
}

// While the refresh is held, the pill keeps its initial value although loops are added. Release
// brings it up to date with one signal for both adds, going straight to 2 without showing 1.
TEST_F(LoopList, HeldPillIsRefreshedOnceWhenGivenBack) {
    QSignalSpy pills(&coreState(*model.get()), &CoreState::pillChanged);
    setPillRefreshHeld(*model, true);
    addLoop(*model, rankedReply("a"));
    addLoop(*model, rankedReply("b"));
    EXPECT_EQ(pills.count(), 0);
    EXPECT_EQ(coreState(*model).pill(), Pill::initial());
    setPillRefreshHeld(*model, false);
    EXPECT_EQ(pills.count(), 1);
    EXPECT_EQ(coreState(*model).pill().text, "2");
}

TEST_F(LoopList, FocusMovesOnlyWhenTheFocusedCardLeaves) {
    struct Case {
        const char* name;
        QString focused;
        QString closing;
        std::vector<Loop::Kind> kinds;
        std::optional<QString> expected;
    };
    using K = Loop::Kind;
    // The focus goes to the next card in the shown order, else to the one before, else to nothing.
    // With a to e shown, closing c gives d, and closing e also gives d.
    const std::vector<Case> cases = {
        {"third of five focuses the fourth", "c", "c", {K::reply, K::reply, K::reply, K::reply, K::reply}, "d"},
        {"the last focuses the one before", "e", "e", {K::reply, K::reply, K::reply, K::reply, K::reply}, "d"},
        {"the only card clears the focus", "a", "a", {K::reply}, std::nullopt},
        {"another card leaves the focus alone", "a", "b", {K::reply, K::reply, K::reply}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedModel mOwned(test::modelEnv());
        AppModel& m = *mOwned;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            // Ranks fall so the shown order is the order added.
            Loop l = rankedReply(QString(QChar('a' + int(i))), 1.0 - 0.1 * double(i));
            l.kind = c.kinds[i];
            addLoop(m, l);
        }
        // Focus is set once the whole list is in place, so closing is the one step that can move
        // it.
        coreState(m).setFocusedLoopID(c.focused);
        closeLoop(m, c.closing, "Marked done", false, false);
        EXPECT_EQ(coreState(m).focusedLoopID(), c.expected);
    }
}

} // namespace
} // namespace brx

namespace brx {
namespace {

// Closing with an outcome adds an interaction under the lower-cased address of the counterpart.
// Three closes leave one record here, because the demo loop and the repeated close add none.
TEST_F(LoopList, ClosingWithAnOutcomeRecordsItForThePerson) {
    Loop ana = rankedReply("a");
    ana.counterpartEmail = "Ana@Example.com";
    Loop sample = rankedReply("s");
    sample.isDemo = true;
    addLoop(*model, ana);
    addLoop(*model, sample);
    closeLoop(*model, "a", "Marked done", false, false, Interaction::Outcome::answered);
    closeLoop(*model, "s", "Marked done", false, false, Interaction::Outcome::answered);
    // A loop closed again records nothing more.
    closeLoop(*model, "a", "Marked done", false, false, Interaction::Outcome::answered);
    ASSERT_EQ(listState(*model).interactions().size(), 1u);
    const Interaction& i = listState(*model).interactions()[0];
    EXPECT_EQ(i.person, "ana@example.com");
    EXPECT_EQ(i.closedAt, coreState(*model).exactNow);
    EXPECT_EQ(listState(*model).relationships().at("ana@example.com").answered, 1);
    // The clock has not moved, so this file does not wait for the delayed save of the loops.
    EXPECT_TRUE(QFile::exists(home() + "/interactions.json"));
}

TEST(Interactions, TrimmedKeepsAYearAndTheNewestFiveThousand) {
    const Timestamp now{800000000};
    // Entries differ in their times alone, so trimming can be judged by closedAt.
    auto at = [](Timestamp t) {
        return Interaction{"l", "p", "P", LoopSource::gmail, LoopKind::reply, Interaction::Outcome::done, t, t, std::nullopt};
    };
    // 31536000 seconds is 365 days. The entry exactly that old is dropped, which leaves the ones
    // closed 10 and 20 seconds ago.
    std::vector<Interaction> list{at(now - 10), at(now - 31536000), at(now - 20)};
    const auto kept = Interaction::trimmed(list, now);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].closedAt, now - 10); // latest closed first
    // The entries run oldest first from now - 5003 to now - 1. Keeping the newest 5000 drops the
    // first three, and as the result is latest first, its last entry is now - 5000.
    std::vector<Interaction> many;
    for (int n = 0; n < 5003; ++n)
        many.push_back(at(now - 5003 + n));
    const auto cut = Interaction::trimmed(many, now);
    ASSERT_EQ(cut.size(), 5000u);
    EXPECT_EQ(cut.back().closedAt, now - 5000);
}

} // namespace
} // namespace brx
