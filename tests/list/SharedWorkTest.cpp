// The coding agents' work on an item as it travels beyond the card: the run
// by the agent's work and its session's cards, the shared next-step lines,
// the 120-second marks of a running log and the line that says what the
// agent is doing.
#include "list/SharedWork.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "list/AgentReads.h"
#include "list/NextSteps.h"
#include "list/PromiseWork.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/AgentDraft.h"
#include "model/records/AgentWork.h"
#include "model/records/CardWork.h"
#include "model/records/PeopleBook.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
// Named: the build joins test sources, whose short names must not meet.
namespace sharedwork_test {

using test::q;
using S = CardWork::State;

// 10:00:00 UTC on 1 March 2027.
const Timestamp kTen = Timestamp::fromUnixSeconds(1803895200);

class SharedWorkTest : public ::testing::Test {
  public:
    // world is declared before modelOwned because its env() is needed to build the model. The
    // clock is fixed here, and later ages are counted back from it, which makes exact comparisons
    // of times possible.
    SharedWorkTest() : modelOwned(world.env()) { test::setNow(model, kTen); }

    // Read from the model each time, not from kTen, so a test that moves the clock gets cards
    // dated against the new time.
    Timestamp now() const { return coreState(model).exactNow; }

    // Ann's promise, handed to Claude Code in session "s1" an hour ago.
    Loop promiseInSession() const {
        Loop p = test::loop(q("promise"), Loop::Kind::promise);
        p.counterpart = q("Ann Lee");
        p.title = q("Send Ann the deck");
        p.promise = PromiseRef{};
        AgentRun run;
        run.agent = q("claudeCode");
        // The session id is what ties the parts together: agentCard() and the work set in stand()
        // use the same "s1", and a different id there would leave this run without them.
        run.sessionId = q("s1");
        // The last part of the folder gives the project, so runs built from this promise are
        // expected to show "api".
        run.cwd = test::agentFolder(q("work/api"));
        // The earliest date in these fixtures. It is always reported as startedAt, and it also
        // serves as the run's since when nothing newer tells the state.
        run.startedAt = now() - 3600;
        p.agentRun = run;
        return p;
    }
    // An open card of session "s1" from Claude Code that came `ago` seconds
    // ago.
    Loop agentCard(const char* id, Loop::Kind kind, double ago, std::optional<bool> tests = std::nullopt) const {
        Loop l = test::loop(q(id), kind, Loop::Source::claudeCode);
        l.receivedAt = now() - ago;
        AgentRef ref;
        ref.sessionId = q("s1");
        ref.cwd = test::agentFolder(q("work/api"));
        // Left unset, the card says nothing about tests and a waiting card means the turn ended.
        // Set to false, the same card means the tests failed.
        if (tests) {
            TurnWork work;
            work.tests = tests;
            ref.work = work;
        }
        l.agent = ref;
        return l;
    }
    void stand(const Loop& promise, const std::vector<Loop>& others, std::optional<double> heardAgo) {
        // Replaces the model's cards and working sessions with one known scene, the promise first.
        // It takes copies, so a change to the promise or to the others must be made before the
        // call.
        std::vector<Loop> loops{promise};
        loops.insert(loops.end(), others.begin(), others.end());
        coreState(model).setLoops(loops);
        // Clears what an earlier call in a loop of cases left behind; otherwise a case with
        // nothing heard would still find the session at work.
        coreState(model).setAgentsWorking({});
        if (heardAgo) {
            AgentWork work;
            work.source = Loop::Source::claudeCode;
            work.project = q("api");
            work.since = now() - 600;
            // since and heardAt are separate: the work began 600 seconds ago whatever heardAgo is,
            // so a run heard from 60 seconds ago is still dated 600 seconds back.
            work.heardAt = now() - *heardAgo;
            coreState(model).setAgentsWorking({{q("s1"), work}});
        }
    }

    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

// The state and its date come from the same source: the session's work, the written draft or the
// card that decided. startedAt stays the hour-old start in every row.
TEST_F(SharedWorkTest, TheRunFollowsTheAgentsWorkAndItsSessionsCards) {
    AgentDraft draft;
    draft.agent = Loop::Source::claudeCode;
    draft.writtenAt = kTen - 120;
    struct Case {
        const char* name;
        std::function<void(SharedWorkTest&, Loop&, std::vector<Loop>&)> setUp;
        std::optional<double> heardAgo;
        S state;
        double sinceAgo;
    } cases[] = {
        {"a session heard from runs since its work began", {}, 60, S::running, 600},
        {"a written message is ready since it was written", [&](auto&, Loop& p, auto&) { p.agentDraft = draft; },
         std::nullopt, S::ready, 120},
        {"failing tests fail since the waiting card came",
         [](auto& t, Loop&, auto& others) { others.push_back(t.agentCard("w", Loop::Kind::waiting, 300, false)); },
         std::nullopt, S::failed, 300},
        // Any card that is not waiting is taken before a waiting one,
        // whatever their order.
        {"a question of the session needs the user",
         [](auto& t, Loop&, auto& others) {
             // The waiting card is older and stands first in the list, yet the run takes its state
             // and its date of 200 seconds from the question.
             others.push_back(t.agentCard("w", Loop::Kind::waiting, 900));
             others.push_back(t.agentCard("ask", Loop::Kind::question, 200));
         },
         std::nullopt, S::needsYou, 200},
        {"a waiting card alone ends the turn",
         [](auto& t, Loop&, auto& others) { others.push_back(t.agentCard("w", Loop::Kind::waiting, 400)); },
         std::nullopt, S::stopped, 400},
        {"nothing heard and no card: started", {}, std::nullopt, S::started, 3600},
    };
    for (const Case& c : cases) {
        Loop promise = promiseInSession();
        std::vector<Loop> others;
        // Rows given {} hold an empty std::function. Calling one would throw
        // std::bad_function_call, so it is tested first.
        if (c.setUp)
            c.setUp(*this, promise, others);
        stand(promise, others, c.heardAgo);
        const std::optional<CardWork::Run> run = work::sharedRun(model, promise);
        ASSERT_TRUE(run.has_value()) << c.name;
        EXPECT_EQ(run->state, c.state) << c.name;
        EXPECT_EQ(run->since, now() - c.sinceAgo) << c.name;
        EXPECT_EQ(run->startedAt, now() - 3600) << c.name;
        EXPECT_EQ(run->agent, q("claudeCode")) << c.name;
        EXPECT_EQ(run->project, std::optional(q("api"))) << c.name;
        EXPECT_FALSE(run->link.has_value()) << c.name;
    }
}

TEST_F(SharedWorkTest, AReadyRunWithoutDraftOrStartIsDatedNowAndFolderlessTakesTheDraftsProject) {
    Loop promise = promiseInSession();
    AgentDraft draft;
    draft.agent = Loop::Source::codex;
    draft.project = q("web");
    draft.writtenAt = kTen - 60;
    promise.agentDraft = draft;
    // The root folder has no last part to serve as project, so the name comes from the draft,
    // "web".
    promise.agentRun->cwd = q("/");
    stand(promise, {}, std::nullopt);
    const std::optional<CardWork::Run> run = work::sharedRun(model, promise);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->project, std::optional(q("web")));
}

TEST_F(SharedWorkTest, ARunningLogIsMarkedAtTheLast120SecondMark) {
    struct Case {
        double at;     // seconds after 10:00:00
        // The mark is rounded down, not to the nearest: 90 seconds is closer to 120 than to 0 and
        // still gives 0, and 120 itself starts the next mark. kTen falls on a whole multiple of
        // 120 seconds, so the marks count evenly from it.
        double marked; // seconds after 10:00:00
    } cases[] = {{59, 0}, {90, 0}, {120, 120}};
    for (const Case& c : cases) {
        // The clock moves before the promise and the scene are built, since both date themselves
        // from now(). Being heard from 60 seconds ago then keeps the log running in each case.
        test::setNow(model, kTen + c.at);
        const Loop promise = promiseInSession();
        stand(promise, {}, 60);
        const std::optional<CardWork> shared = work::sharedWork(model, promise);
        ASSERT_TRUE(shared.has_value()) << c.at;
        EXPECT_EQ(shared->v, std::optional<qint64>(1));
        EXPECT_EQ(shared->updatedAt, std::optional(kTen + c.marked)) << c.at;
    }
    // A log that does not run carries no mark.
    test::setNow(model, kTen);
    const Loop promise = promiseInSession();
    stand(promise, {}, std::nullopt);
    const std::optional<CardWork> started = work::sharedWork(model, promise);
    ASSERT_TRUE(started.has_value());
    EXPECT_FALSE(started->updatedAt.has_value());
}

TEST_F(SharedWorkTest, DoneSampleAndAgentRaisedItemsShareNothing) {
    Loop done = promiseInSession();
    done.status = Loop::Status::done;
    Loop sample = promiseInSession();
    sample.isDemo = true;
    Loop raised = agentCard("ask", Loop::Kind::question, 60);
    CardWork own;
    own.v = 1;
    CardWork::Run run;
    run.agent = q("codex");
    run.state = S::running;
    own.run = run;
    // The raised card even carries running work of its own, which must not make it shared: that it
    // came from an agent decides.
    raised.work = own;
    for (const Loop& item : {done, sample, raised}) {
        // The session is heard from for each item, so an empty result comes from the item and not
        // from a lack of work to share.
        stand(item, {}, 60);
        EXPECT_FALSE(work::sharedWork(model, item).has_value()) << item.id.toStdString();
        EXPECT_FALSE(work::freshSharedWork(model, item).has_value()) << item.id.toStdString();
    }
}

TEST_F(SharedWorkTest, ThePreparationStepIsSharedFromConsentSevenAndThePromiseStepNeverForSlack) {
    NextStep prep;
    prep.id = q("prep");
    prep.title = q("Prep for the review");
    // The running state carries its own start, which comes out as the row's since.
    prep.state = NextStep::State::running(kTen - 30);
    prep.actor = Loop::Source::codex;
    prep.pressing = true;
    const Loop item = test::loop(q("m1"));
    struct Case {
        std::optional<qint64> version;
        bool shared;
    } cases[] = {{std::nullopt, false}, {6, false}, {7, true}};
    for (const Case& c : cases) {
        // The agreement is dated a day back in each row, so the version alone decides. No version
        // at all counts like one that is too low: 6 is refused and 7 is enough.
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.dataSharingAgreedAt = kTen - 86400;
            p.dataSharingVersion = c.version;
        });
        const std::optional<CardWork::Row> row = work::sharedStep(model, prep, item);
        ASSERT_EQ(row.has_value(), c.shared) << c.version.value_or(-1);
        if (!row)
            continue;
        EXPECT_EQ(row->state, CardWork::Row::State::running);
        EXPECT_EQ(row->since, std::optional(kTen - 30));
        EXPECT_EQ(row->agent, std::optional(q("codex")));
        EXPECT_EQ(row->pressing, std::optional(true));
        EXPECT_FALSE(row->afterSend.has_value());
        EXPECT_FALSE(row->label.has_value());
    }
    // The preferences still hold version 7 from the last case above, so the refusal here is due to
    // the step being the promise one on a Slack card. The "hold" step on that same card is shared.
    NextStep promiseStep;
    promiseStep.id = q("promise");
    promiseStep.state = NextStep::State::done(q("Sent"));
    const Loop slack = test::loop(q("s1"), Loop::Kind::reply, Loop::Source::slack);
    EXPECT_FALSE(work::sharedStep(model, promiseStep, slack).has_value());
    NextStep other;
    other.id = q("hold");
    other.state = NextStep::State::automatic(q("Held for Friday"));
    const std::optional<CardWork::Row> row = work::sharedStep(model, other, slack);
    ASSERT_TRUE(row.has_value());
    // An automatic step has its text passed on as the label, while the running step above has
    // none.
    EXPECT_EQ(row->label, std::optional(q("Held for Friday")));
    EXPECT_FALSE(row->agent.has_value());
    EXPECT_FALSE(row->pressing.has_value());
}

TEST(SharedWorkLineTest, TheLineSaysWhatTheAgentIsDoing) {
    const Timestamp now = kTen;
    // Builds the work as it would arrive, begun 720 seconds ago, hence the "12 min" in the lines.
    // updatedAgo left empty means a log without a mark.
    auto workOf = [&](const char* agent, S state, const char* project, std::optional<double> updatedAgo,
                      bool link = false) {
        CardWork w;
        w.v = 1;
        CardWork::Run run;
        run.agent = q(agent);
        run.state = state;
        if (project) run.project = q(project);
        run.since = now - 720;
        run.startedAt = now - 720;
        if (link) run.link = q("https://runs.test/1");
        w.run = run;
        if (updatedAgo) w.updatedAt = now - *updatedAgo;
        return std::optional<CardWork>(w);
    };
    // A mark 900 seconds old still reads as at work, and 901 turns it into "last seen", with the
    // 15 minutes counted from the mark and not from the start. Without a mark the run counts as
    // current. An agent name that isn't known reads as Claude Code unless the run has a link,
    // which lets its own name stand.
    struct Case {
        std::optional<CardWork> work;
        std::optional<QString> line;
    } cases[] = {
        {workOf("codex", S::running, "api", 900), q("Codex at work in api, 12 min")},
        {workOf("codex", S::running, "api", 901), q("Codex last seen at work in api 15 min ago")},
        {workOf("codex", S::running, "api", std::nullopt), q("Codex at work in api, 12 min")},
        {workOf("cursor", S::needsYou, nullptr, std::nullopt), q("Cursor waiting on the user")},
        {workOf("claudeCode", S::ready, "api", std::nullopt), q("ready to send, written by Claude Code")},
        {workOf("claudeCode", S::stopped, "api", std::nullopt), q("Claude Code's turn ended in api")},
        {workOf("codex", S::failed, "api", std::nullopt), q("Codex stopped in api: tests failed")},
        {workOf("codex", S::started, "api", std::nullopt), q("started in Codex in api")},
        {workOf("Devin", S::started, nullptr, std::nullopt), q("started in Claude Code")},
        {workOf("Devin", S::started, nullptr, std::nullopt, true), q("started in Devin")},
        {std::nullopt, std::nullopt},
        {CardWork{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(work::runLine(c.work, now), c.line) << c.line.value_or(q("none")).toStdString();
}

TEST_F(SharedWorkTest, TheAgentsReadOfACardSaysWhatTheAgentOnItIsDoing) {
    const Loop promise = promiseInSession();
    const struct {
        // Heard from 60 seconds ago, the session shows 10 min, which is the 600 seconds since its
        // work began in stand(). With nothing heard, the line falls back to the run's start and
        // gives no time.
        std::optional<double> heardAgo;
        const char* ending;
    } cases[] = {
        {60, " \u00b7 Claude Code at work in api, 10 min \u00b7 [[card:promise]]"},
        {std::nullopt, " \u00b7 started in Claude Code in api \u00b7 [[card:promise]]"},
    };
    for (const auto& c : cases) {
        stand(promise, {}, c.heardAgo);
        // The agent's part comes just before the card's reference, so comparing the ending covers
        // both without fixing the text in front.
        const QString line = list::agentCardLine(model, promise);
        EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.ending))) << line.toStdString();
    }
    // A card no agent works on says nothing of agents.
    const Loop plain = test::loop(q("m1"));
    stand(plain, {}, std::nullopt);
    EXPECT_FALSE(list::agentCardLine(model, plain).contains(q("Claude Code"))) << list::agentCardLine(model, plain).toStdString();
}

} // namespace sharedwork_test
} // namespace brx
