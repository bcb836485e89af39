// The list operations: changes, incoming copies, closing, focus, the pill and
// the debounced save.

#include "foundation/Kept.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "state/StateFile.h"
#include "model/AppModel.h"
#include "foundation/LocalCipher.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::rankedReply;

class LoopList : public test::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        secrets.install();
        LocalCipher::resetKeyCacheForTesting();
        world = std::make_unique<test::ModelWorld>(home());
        model = std::make_unique<AppModel>(world->env());
        model->core().exactNow = Timestamp{780000000};
        // The pill shows the bare count: the day is kept open (the time is
        // after the usual wind-down).
        model->day().setShutdownOverride(false);
    }
    void TearDown() override {
        model.reset();
        world.reset();
        TempHome::TearDown();
    }
    test::FakeSecretStore secrets;
    std::unique_ptr<test::ModelWorld> world;
    std::unique_ptr<AppModel> model;
};

TEST_F(LoopList, BurstOfChangesSavesOnceAfterHalfASecondWithEveryChange) {
    QSignalSpy pills(&model.get()->core(), &CoreState::pillChanged);
    model->addLoop(rankedReply("a"));
    model->takeIncomingLoop(rankedReply("b"));
    model->changeLoop("a", [](Loop& l) { l.title = "Changed"; });
    model->closeLoop("b", "Marked done", true, true);
    // One pill per real change of the count: 1, 2, then 1 again.
    EXPECT_EQ(pills.count(), 3);
    EXPECT_EQ(model->core().pill().text, "1");
    EXPECT_TRUE(model->core().saveScheduled);

    world->clock.advance(0.49);
    EXPECT_EQ(model->core().stateFile.writes, 0);
    world->clock.advance(0.01);
    EXPECT_EQ(model->core().stateFile.writes, 1);
    EXPECT_FALSE(model->core().saveScheduled);

    const Snapshot saved = StateFile::load(*model->core().stateFile.url);
    ASSERT_EQ(saved.loops.size(), 2u);
    EXPECT_EQ(saved.loops[0].title, "Changed");
    EXPECT_EQ(saved.loops[1].status, Loop::Status::done);
    ASSERT_TRUE(model->core().toast());
    EXPECT_EQ(model->core().toast()->text, "Marked done");
    EXPECT_TRUE(model->core().toast()->canUndo());

    // Nothing more is pending.
    world->clock.advance(5);
    EXPECT_EQ(model->core().stateFile.writes, 1);
}

TEST_F(LoopList, UnknownIdChangesNothingAndSchedulesNoSave) {
    model->addLoop(rankedReply("a"));
    QSignalSpy loops(&model.get()->core(), &CoreState::loopsChanged);
    model->changeLoop("nope", [](Loop& l) { l.title = "x"; });
    EXPECT_EQ(loops.count(), 0);
    EXPECT_FALSE(model->core().saveScheduled);
}

TEST_F(LoopList, SavingStoppedWritesNothingAgain) {
    model->core().savingStopped = true;
    model->addLoop(rankedReply("a"));
    model->changeLoop("a", [](Loop& l) { l.title = "x"; });
    world->clock.advance(2);
    EXPECT_EQ(model->core().stateFile.writes, 0);
    EXPECT_FALSE(model->core().saveScheduled);
}

TEST_F(LoopList, AddLoopStampsAddedAtOnlyWhenAbsent) {
    Loop stamped = rankedReply("b");
    stamped.addedAt = Timestamp{1};
    model->addLoop(rankedReply("a"));
    model->addLoop(stamped);
    EXPECT_EQ(model->core().loops()[0].addedAt, model->core().exactNow);
    EXPECT_EQ(model->core().loops()[1].addedAt, Timestamp{1});
}

TEST_F(LoopList, IncomingCopyMergesTheLocalValues) {
    const Timestamp now = model->core().exactNow;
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
             s.agentRun = AgentRun{"claude", "s1", "/w", now};
             s.status = Loop::Status::done;
         },
         [](const Loop& r) { EXPECT_FALSE(r.agentRun); }},
        {"the copy's own run wins",
         [now](Loop& s, Loop& c) {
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
        AppModel m(test::modelEnv());
        m.core().exactNow = now;
        Loop stored = rankedReply("x");
        Loop copy = rankedReply("x");
        copy.title = "From the source";
        c.setUp(stored, copy);
        m.addLoop(stored);
        m.takeIncomingLoop(copy);
        ASSERT_EQ(m.core().loops().size(), 1u);
        EXPECT_EQ(m.core().loops()[0].title, "From the source");
        c.check(m.core().loops()[0]);
    }
}

TEST_F(LoopList, CopyIsHeldWhileTheUserWorksOnTheLoopAndMergedAfter) {
    model->addLoop(rankedReply("x"));
    model->core().setEditingLoopID(QString("x"));
    QSignalSpy loops(&model.get()->core(), &CoreState::loopsChanged);

    Loop first = rankedReply("x");
    first.title = "First copy";
    Loop second = rankedReply("x", 0.5, Timestamp{760000100});
    second.title = "Second copy";
    model->takeIncomingLoop(first);
    model->takeIncomingLoop(second);
    EXPECT_EQ(loops.count(), 0);
    EXPECT_EQ(model->core().loops()[0].title, "Lunch on Friday?");
    ASSERT_EQ(model->core().deferredIncoming().size(), 1u);
    EXPECT_EQ(model->core().deferredIncoming().at("x").title, "Second copy");

    model->core().setEditingLoopID(std::nullopt);
    EXPECT_TRUE(model->core().deferredIncoming().empty());
    EXPECT_EQ(model->core().loops()[0].title, "Second copy");
    EXPECT_EQ(model->core().loops()[0].addedAt, model->core().exactNow); // a newer message

    // An edited draft holds a copy of an open loop, not of a done one.
    Loop edited = rankedReply("y");
    edited.draftEditedAt = model->core().exactNow;
    model->addLoop(edited);
    model->takeIncomingLoop(rankedReply("y"));
    EXPECT_TRUE(model->core().deferredIncoming().contains("y"));
    Loop done = rankedReply("z");
    done.draftEditedAt = model->core().exactNow;
    done.status = Loop::Status::done;
    model->addLoop(done);
    model->takeIncomingLoop(rankedReply("z"));
    EXPECT_FALSE(model->core().deferredIncoming().contains("z"));
    EXPECT_EQ(model->findLoop("z")->status, Loop::Status::open);
}

TEST_F(LoopList, ClosingWithANewerCopyHeldBringsTheCardBack) {
    model->addLoop(rankedReply("x"));
    model->core().setEditingLoopID(QString("x"));
    Loop newer = rankedReply("x", 0.5, Timestamp{760000100});
    newer.title = "Newer";
    model->takeIncomingLoop(newer);
    model->closeLoop("x", "Marked done", true, true);
    EXPECT_FALSE(model->core().editingLoopID());
    ASSERT_TRUE(model->core().toast());
    EXPECT_TRUE(model->core().toast()->newerTookOver);
    EXPECT_EQ(model->findLoop("x")->title, "Newer");
    EXPECT_EQ(model->findLoop("x")->status, Loop::Status::open);
}

TEST_F(LoopList, CloseStampsTheLoopAndTheToastFollowsTheArguments) {
    model->addLoop(rankedReply("a"));
    model->addLoop(rankedReply("b"));
    model->closeLoop("a", "Dismissed", false, false);
    const Loop* a = model->findLoop("a");
    EXPECT_EQ(a->status, Loop::Status::done);
    EXPECT_EQ(a->resolution, "Dismissed");
    EXPECT_EQ(a->closedAt, model->core().exactNow);
    EXPECT_FALSE(a->closedByJudgment);
    EXPECT_FALSE(model->core().toast());

    model->closeLoop("b", "Stopped waiting", false, true, std::nullopt, true, false, QString("Stopped"));
    EXPECT_EQ(model->findLoop("b")->closedByJudgment, true);
    ASSERT_TRUE(model->core().toast());
    EXPECT_EQ(model->core().toast()->text, "Stopped");
    EXPECT_FALSE(model->core().toast()->canUndo());

    // An unknown id still gets its toast, without undo.
    model->closeLoop("nope", "Marked done", true, true);
    EXPECT_EQ(model->core().toast()->text, "Marked done");
    EXPECT_FALSE(model->core().toast()->undo);
}

TEST_F(LoopList, HeldPillIsRefreshedOnceWhenGivenBack) {
    QSignalSpy pills(&model.get()->core(), &CoreState::pillChanged);
    model->setPillRefreshHeld(true);
    model->addLoop(rankedReply("a"));
    model->addLoop(rankedReply("b"));
    EXPECT_EQ(pills.count(), 0);
    EXPECT_EQ(model->core().pill(), Pill::initial());
    model->setPillRefreshHeld(false);
    EXPECT_EQ(pills.count(), 1);
    EXPECT_EQ(model->core().pill().text, "2");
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
    const std::vector<Case> cases = {
        {"third of five focuses the fourth", "c", "c", {K::reply, K::reply, K::reply, K::reply, K::reply}, "d"},
        {"the last focuses the one before", "e", "e", {K::reply, K::reply, K::reply, K::reply, K::reply}, "d"},
        {"the only card clears the focus", "a", "a", {K::reply}, std::nullopt},
        {"another card leaves the focus alone", "a", "b", {K::reply, K::reply, K::reply}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppModel m(test::modelEnv());
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            // Ranks fall so the shown order is the order added.
            Loop l = rankedReply(QString(QChar('a' + int(i))), 1.0 - 0.1 * double(i));
            l.kind = c.kinds[i];
            m.addLoop(l);
        }
        m.core().setFocusedLoopID(c.focused);
        m.closeLoop(c.closing, "Marked done", false, false);
        EXPECT_EQ(m.core().focusedLoopID(), c.expected);
    }
}

} // namespace
} // namespace brx

namespace brx {
namespace {

TEST_F(LoopList, ClosingWithAnOutcomeRecordsItForThePerson) {
    Loop ana = rankedReply("a");
    ana.counterpartEmail = "Ana@Example.com";
    Loop sample = rankedReply("s");
    sample.isDemo = true;
    model->addLoop(ana);
    model->addLoop(sample);
    model->closeLoop("a", "Marked done", false, false, Interaction::Outcome::answered);
    model->closeLoop("s", "Marked done", false, false, Interaction::Outcome::answered);
    // A loop closed again records nothing more.
    model->closeLoop("a", "Marked done", false, false, Interaction::Outcome::answered);
    ASSERT_EQ(model->list().interactions().size(), 1u);
    const Interaction& i = model->list().interactions()[0];
    EXPECT_EQ(i.person, "ana@example.com");
    EXPECT_EQ(i.closedAt, model->core().exactNow);
    EXPECT_EQ(model->list().relationships().at("ana@example.com").answered, 1);
    EXPECT_TRUE(QFile::exists(home() + "/interactions.json"));
}

TEST(Interactions, TrimmedKeepsAYearAndTheNewestFiveThousand) {
    const Timestamp now{800000000};
    auto at = [](Timestamp t) {
        return Interaction{"l", "p", "P", LoopSource::gmail, LoopKind::reply, Interaction::Outcome::done, t, t, std::nullopt};
    };
    std::vector<Interaction> list{at(now - 10), at(now - 31536000), at(now - 20)};
    const auto kept = Interaction::trimmed(list, now);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].closedAt, now - 10); // latest closed first
    std::vector<Interaction> many;
    for (int n = 0; n < 5003; ++n)
        many.push_back(at(now - 5003 + n));
    const auto cut = Interaction::trimmed(many, now);
    ASSERT_EQ(cut.size(), 5000u);
    EXPECT_EQ(cut.back().closedAt, now - 5000);
}

} // namespace
} // namespace brx
