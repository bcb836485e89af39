// How an agent's work on a card stands and the step that shows it, the
// card's other next steps (the promise its reply makes, the meeting prep)
// and the lines of its past.
#include "list/NextSteps.h"
#include "list/PromiseWork.h"

#include "foundation/APIError.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "foundation/UuidText.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/EmailAddress.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CardWork.h"
#include "model/records/PendingBooking.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "triage/PickedSlot.h"

#include <QDateTime>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;
using State = NextStep::State;
using W = PromiseWork::State;

// 10:00 on a day of the week of 1 March 2027 (a Monday) in the user's zone.
Timestamp localDay(int day, int hour = 10, int minute = 0) {
    // The wall-clock time is read in the calendar's own zone, so that a date such as day 4 at
    // 10:00 stays on that day for code that asks the same calendar for weekdays.
    const QDateTime at(QDate(2027, 3, day), QTime(hour, minute), Calendar::current().timeZone);
    return Timestamp::fromUnixSeconds(double(at.toSecsSinceEpoch()));
}
const Timestamp kMonday = localDay(1);
const Timestamp kThursday = localDay(4);
const Timestamp kFriday = localDay(5);

// Each test gets a fresh model whose clock stands at Monday 10:00; a test that needs another day
// sets the clock again. Cards are built as plain values first, and the model knows of them only
// once they are written with setLoops, so later edits to a local card do not reach it.
class NextStepsTest : public ::testing::Test {
  protected:
    NextStepsTest() : modelOwned(world.env()) { test::setNow(model, kMonday); }

    // Offsets are taken from the model's clock, not the system's, which is what lets the tests
    // check exact borders such as 7,199 against 7,200 seconds.
    Timestamp now() const { return coreState(model).exactNow; }

    // Ann's promise card, handed to Claude Code in session "s1" an hour ago.
    Loop promiseInSession() const {
        Loop p = withAnn("promise", Loop::Kind::promise);
        p.title = q("Send Ann the deck");
        p.promise = PromiseRef{};
        AgentRun run;
        run.agent = q("claudeCode");
        run.sessionId = q("s1");
        run.cwd = q("/home/dana/api");
        // This hour is what the started state reports, as "1 h 0 min ago"; a running session
        // reports its own start instead.
        run.startedAt = now() - 3600;
        p.agentRun = run;
        return p;
    }
    // An open card of session "s1" from Claude Code.
    static Loop agentCard(const char* id, Loop::Kind kind, std::optional<bool> tests = std::nullopt) {
        Loop l = test::loop(q(id), kind, Loop::Source::claudeCode);
        AgentRef ref;
        ref.sessionId = q("s1");
        ref.cwd = q("/home/dana/api");
        // There are three cases here: true and false say how the tests went, while no value leaves
        // the card without any work record, which stands for tests that did not run.
        if (tests) {
            TurnWork work;
            work.tests = tests;
            ref.work = work;
        }
        l.agent = ref;
        return l;
    }
    static Loop withAnn(const char* id, Loop::Kind kind = Loop::Kind::reply) {
        Loop l = test::loop(q(id), kind);
        l.counterpart = q("Ann Lee");
        l.counterpartEmail = q("ann@acme.test");
        // The title repeats the id, so texts built from the title can be predicted: the card
        // "older" reads "Also waiting on you: older". Tests that compare words in titles set their
        // own.
        l.title = q(id);
        return l;
    }
    using SetUp = std::function<void(Loop& promise, std::vector<Loop>& others)>;
    // Ann's promise in session "s1" and the `others` cards, as `setUp` leaves
    // them, with the session heard from `heardAgo` seconds ago when given.
    Loop standUp(const SetUp& setUp, std::optional<double> heardAgo) {
        // The promise returned is a copy equal to the one in the model. Callers hand it to the
        // functions under test, which find the session's other cards and its last sign of life
        // through the model.
        Loop promise = promiseInSession();
        std::vector<Loop> others;
        if (setUp)
            setUp(promise, others);
        // The promise goes first and the others follow in order, so loops.back() is the last card
        // a setup added. One test below relies on this to reach the waiting card.
        std::vector<Loop> loops{promise};
        loops.insert(loops.end(), others.begin(), others.end());
        coreState(model).setLoops(loops);
        // The model is shared by all cases of a test, so a session heard from in one case has to
        // be cleared or the next case would still see it running.
        coreState(model).setAgentsWorking({});
        if (heardAgo)
            heardFrom(*heardAgo);
        return promise;
    }
    void heardFrom(double ago) {
        AgentWork work;
        work.source = Loop::Source::claudeCode;
        work.project = q("api");
        // The work began 600 seconds ago whatever `ago` is, so a running label says "10 min" for
        // each case; only heardAt decides whether the session still counts as running.
        work.since = now() - 600;
        work.heardAt = now() - ago;
        coreState(model).setAgentsWorking({{q("s1"), work}});
    }

    // Members are built in the order declared and destroyed in reverse. The model is made from the
    // world's environment and the reference is bound to the owned model, so these three must stay
    // in this order.
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

// The first rule that applies decides: a ready draft over everything, a
// session heard from within two hours over failing tests, failing tests
// over the bare start; an agent card that puts something in front of the
// user stops the session counting as running.
TEST_F(NextStepsTest, TheWorksStateFollowsItsPrecedence) {
    AgentDraft ready;
    ready.agent = Loop::Source::codex;
    AgentDraft forStep = ready;
    // Step 0 is still a step: a draft counts as belonging to a hand-off step because the field is
    // set, not because its value is above zero.
    forStep.step = 0;
    struct Case {
        const char* name;
        SetUp setUp;
        // No value means no session was heard from at all, as opposed to one heard from long ago.
        std::optional<double> heardAgo;
        // No value means the card is expected to have no agent work, which differs from work that
        // has merely started.
        std::optional<W> state;
    } cases[] = {
        {"a ready draft wins over a running session", [&](Loop& p, auto&) { p.agentDraft = ready; }, 60, W::ready},
        {"a ready draft wins over failing tests",
         [&](Loop& p, auto& others) {
             p.agentDraft = ready;
             others.push_back(agentCard("w", Loop::Kind::waiting, false));
         },
         std::nullopt, W::ready},
        {"a hand-off step's draft is not ready", [&](Loop& p, auto&) { p.agentDraft = forStep; }, std::nullopt,
         W::started},
        {"heard 7,199 s ago runs", {}, 7199, W::running},
        {"heard 7,200 s ago no longer runs", {}, 7200, W::started},
        {"a heard session wins over failing tests",
         [](Loop&, auto& others) { others.push_back(agentCard("w", Loop::Kind::waiting, false)); }, 60, W::running},
        {"a question of the session waiting on the user stops the run",
         [](Loop&, auto& others) { others.push_back(agentCard("ask", Loop::Kind::question)); }, 60, W::started},
        {"waiting on the user with failing tests",
         [](Loop&, auto& others) {
             // Both cards belong to the same session. The question stops the session from counting
             // as running, and only then do the failing tests decide, giving stopped rather than
             // started.
             others.push_back(agentCard("ask", Loop::Kind::question));
             others.push_back(agentCard("w", Loop::Kind::waiting, false));
         },
         60, W::stopped},
        {"failing tests stop it", [](Loop&, auto& others) { others.push_back(agentCard("w", Loop::Kind::waiting, false)); },
         std::nullopt, W::stopped},
        {"passed tests do not", [](Loop&, auto& others) { others.push_back(agentCard("w", Loop::Kind::waiting, true)); },
         std::nullopt, W::started},
        {"tests that did not run do not",
         [](Loop&, auto& others) { others.push_back(agentCard("w", Loop::Kind::waiting)); }, std::nullopt, W::started},
        {"a closed waiting card does not",
         [](Loop&, auto& others) {
             // The card is the one that stops the work in the cases above; closing it is the only
             // difference, so the result falls back to started.
             others.push_back(agentCard("w", Loop::Kind::waiting, false));
             others.back().status = Loop::Status::done;
         },
         std::nullopt, W::started},
        {"a card that is no promise and has no run has none",
         [&](Loop& p, auto&) {
             // The draft and the session heard a minute ago would each give work to a promise;
             // neither is enough once the card is another kind and carries no run.
             p.kind = Loop::Kind::reply;
             p.agentRun.reset();
             p.agentDraft = ready;
         },
         60, std::nullopt},
        {"a done card has none", [](Loop& p, auto&) { p.status = Loop::Status::done; }, 60, std::nullopt},
        {"a promise without run or hand-over has none",
         [](Loop& p, auto&) { p.agentRun.reset(); }, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const Loop promise = standUp(c.setUp, c.heardAgo);
        const std::optional<PromiseWork> work = currentWork(model, promise);
        // This must stop the test on a mismatch, since the checks further down dereference both
        // values. Cases that expect no work leave the loop just after it.
        ASSERT_EQ(work.has_value(), c.state.has_value()) << c.name;
        if (!work)
            continue;
        EXPECT_EQ(work->state, *c.state) << c.name;
        // The start time depends on the state: running work takes it from the session, 600 seconds
        // ago, and started work from the run on the card, 3,600 seconds ago.
        if (work->state == W::running) {
            EXPECT_EQ(work->since, now() - 600) << c.name;
        }
        if (work->state == W::started) {
            EXPECT_EQ(work->since, now() - 3600) << c.name;
        }
    }
    // What the other cards say of the session is kept until they change.
    const Loop promise = standUp([](Loop&, auto& others) { others.push_back(agentCard("w", Loop::Kind::waiting, false)); },
                                 std::nullopt);
    // The state is read once before the change so that the second read has an earlier answer to
    // get wrong. Without it, a stale kept answer would go unnoticed.
    ASSERT_EQ(currentWork(model, promise)->state, W::stopped);
    // Only a nested field of the last card changes here, not the number or order of cards, and
    // that alone has to be enough to refresh what is kept.
    coreState(model).mutateLoops([](std::vector<Loop>& loops) { loops.back().agent->work->tests = true; });
    EXPECT_EQ(currentWork(model, promise)->state, W::started) << "the tests passed at the next run";
}

// The step of each state, with its texts, and the row label that goes with
// it: started work has a step but no label.
TEST_F(NextStepsTest, TheAgentStepAndRowLabelOfEachState) {
    AgentDraft ready;
    // The draft's agent differs from the run's on purpose. The expected texts say Codex, which
    // shows that a ready step names whoever wrote the draft, not the agent the card was handed to.
    ready.agent = Loop::Source::codex;
    struct Case {
        const char* name;
        SetUp setUp;
        std::optional<double> heardAgo;
        State state;
        // The folder in the running text comes from the run's cwd, not from the session's project:
        // with cwd "/" the words "in api" go, although the session still says "api".
        const char* help;
        const char* label; // "" for none
    } cases[] = {
        {"running", {}, 60, State::running(now() - 600),
         "At work in api for 10 min.\nWhat it writes comes back here for you to send.", "Claude Code \u00B7 10 min"},
        {"running in a folder with no last component",
         [](Loop& p, auto&) { p.agentRun->cwd = q("/"); }, 60, State::running(now() - 600),
         "At work for 10 min.\nWhat it writes comes back here for you to send.", "Claude Code \u00B7 10 min"},
        {"ready", [&](Loop& p, auto&) { p.agentDraft = ready; }, std::nullopt, State::done(q("Ready to send")),
         "Codex wrote it. Open the promise to read it and send it.", "Ready to send \u00B7 written by Codex"},
        {"stopped, no agent can be started again",
         [](Loop&, auto& others) { others.push_back(agentCard("w", Loop::Kind::waiting, false)); }, std::nullopt,
         State::failed(q("Stopped"), std::nullopt), "Claude Code's last turn ended with failing tests.",
         "Claude Code stopped"},
        {"started", {}, std::nullopt, State::started(now() - 3600),
         "Started in Claude Code 1 h 0 min ago. Nothing since says how it's going.", ""},
    };
    for (const Case& c : cases) {
        const Loop promise = standUp(c.setUp, c.heardAgo);
        const std::optional<NextStep> step = agentStep(model, promise, false);
        ASSERT_TRUE(step) << c.name;
        EXPECT_EQ(str(step->id), "agent:promise") << c.name;
        EXPECT_EQ(step->state, c.state) << c.name;
        EXPECT_EQ(str(step->help), c.help) << c.name;
        // None of these promises has a due date, and then the step reads "Today" without being
        // pressing. That is not the same as a promise due today, which reads "Due today" and
        // presses.
        EXPECT_EQ(str(step->when), "Today") << c.name << ": no due date";
        EXPECT_FALSE(step->pressing) << c.name;
        const std::optional<PromiseWorkLine> label = promiseWork(model, promise);
        // A missing label is compared as empty text, so a case with "" passes both for no label
        // and for a label without words.
        EXPECT_EQ(label ? str(label->text) : std::string(), c.label) << c.name;
        // The extra check is chosen by the case's name, so renaming that case would quietly drop
        // it.
        if (std::string(c.name).starts_with("stopped")) {
            EXPECT_TRUE(agents::stepTouches(model, promise).empty()) << "a stop without a retry offers nothing";
        }
    }
}

// A run shown from the service labels the row: a live one before the local
// work, any other only when there is no local work.
TEST_F(NextStepsTest, ARowShowsTheCloudRunOfItsCard) {
    // The card is taken by value, so `started` and `reply` can each serve several cases without
    // one run leaking into the next.
    const auto withRun = [&](Loop card, const char* agent, CardWork::State state) {
        card.work = CardWork{};
        // Both times lie 600 seconds back, which gives the "10 min" of the running label.
        card.work->run = CardWork::Run{q(agent), std::nullopt, state, now() - 600, now() - 600, std::nullopt};
        card.workFromServer = true;
        return card;
    };
    // This card has neither a run of its own nor a promise, so it has no local work. That is what
    // lets a failed cloud run show on its row.
    Loop reply;
    reply.id = q("reply");
    reply.kind = Loop::Kind::reply;
    reply.status = Loop::Status::open;
    // This card does have local work, in the started state, which carries no label. A failed cloud
    // run gives way to it, so the row is expected to show nothing at all.
    const Loop started = standUp({}, std::nullopt);
    using S = Loop::Source;
    const struct {
        const char* name;
        Loop card;
        const char* label; // "" for none
        // The default also covers names that mention none of the three agents: "Devin" counts as
        // Claude Code, while the label still shows the name as written.
        S agent = S::claudeCode;
    } cases[] = {
        {"running, over started work", withRun(started, "Devin", CardWork::State::running),
         "Devin in the cloud \u00B7 10 min"},
        {"ready", withRun(started, "codex", CardWork::State::ready), "Ready for review \u00B7 from Codex", S::codex},
        {"failed, with started work", withRun(started, "Devin", CardWork::State::failed), ""},
        {"failed, no local work", withRun(reply, "Devin", CardWork::State::failed), "Devin stopped, in the cloud"},
        // A name that mentions agents counts as the first of Claude, Codex
        // and Cursor it mentions; Grok Bot as Claude Code.
        {"named for two agents", withRun(reply, "Cursor Claude", CardWork::State::ready),
         "Ready for review \u00B7 from Cursor Claude"},
        {"named for Cursor", withRun(reply, "My Cursor bot", CardWork::State::ready),
         "Ready for review \u00B7 from My Cursor bot", S::cursor},
        {"Grok Bot", withRun(reply, "grokBot", CardWork::State::ready), "Ready for review \u00B7 from Grok Bot"},
    };
    for (const auto& c : cases) {
        // The card is passed straight in and its cloud run is never written to the model, so the
        // run has to be read from the card itself.
        const std::optional<PromiseWorkLine> label = promiseWork(model, c.card);
        EXPECT_EQ(label ? str(label->text) : std::string(), c.label) << c.name;
        if (label) {
            EXPECT_EQ(label->work.source, c.agent) << c.name;
        }
    }
}

// The step's due word follows the promise's due day, pressing when due
// today or overdue; and without work nothing is offered unless an agent is.
TEST_F(NextStepsTest, TheAgentStepIsDueWithThePromise) {
    struct Case {
        // Seconds from Monday 10:00. One hour on is 11:00 the same day, so "Due today"; 86,400 is
        // Tuesday, "Tomorrow"; three days on is beyond tomorrow and takes the weekday's name,
        // "Thursday".
        double dueIn;
        const char* when;
        bool pressing;
    } cases[] = {
        {-86400, "Overdue", true}, {3600, "Due today", true}, {86400, "Tomorrow", false}, {3 * 86400, "Thursday", false}};
    for (const Case& c : cases) {
        Loop promise = promiseInSession();
        promise.promise->dueDate = now() + c.dueIn;
        // The model's list is replaced for each case, so the card passed in and the card in the
        // model carry the same due date.
        coreState(model).setLoops({promise});
        const std::optional<NextStep> step = agentStep(model, promise, false);
        ASSERT_TRUE(step) << c.when;
        EXPECT_EQ(str(step->when), c.when);
        EXPECT_EQ(step->pressing, c.pressing) << c.when;
    }
    Loop idle = promiseInSession();
    // Without the run nothing has been started, so the only step left to show would be an offer to
    // hand the promise over.
    idle.agentRun.reset();
    coreState(model).setLoops({idle});
    EXPECT_FALSE(agentStep(model, idle, true)) << "no agent is offered on this computer";
}

// A reply's steps include the agent work on the user's other promises to
// the same person, earliest due first; the past then leaves those cards out.
TEST_F(NextStepsTest, AReplyShowsTheWorkOnOtherPromisesToThePerson) {
    Loop reply = withAnn("reply");
    reply.receivedAt = now() - 60;
    Loop later = promiseInSession();
    later.id = q("later");
    // The times received run against the due dates: "later" came in after "sooner" but is due
    // after it as well. Newest first would put "later" in front, so the expected order can only
    // come from the due dates.
    later.receivedAt = now() - 600;
    later.promise->dueDate = now() + 3 * 86400;
    Loop sooner = promiseInSession();
    sooner.id = q("sooner");
    sooner.receivedAt = now() - 900;
    sooner.promise->dueDate = now() + 3600;
    Loop forMe = promiseInSession();
    forMe.id = q("forme");
    // This promise has a run like the others, so the flag alone keeps it out of the steps. It then
    // turns up in the past instead.
    forMe.promise->forMe = true;
    forMe.receivedAt = now() - 300;
    Loop elsewhere = promiseInSession();
    elsewhere.id = q("bob");
    // The name still says Ann Lee; only the address differs. People are matched by address, so
    // this card appears neither in the steps nor in the past.
    elsewhere.counterpartEmail = q("bob@acme.test");
    Loop untouched = withAnn("idle", Loop::Kind::promise);
    untouched.receivedAt = now() - 1200;
    coreState(model).setLoops({reply, later, sooner, forMe, elsewhere, untouched});

    // The reply has no draft and no meeting is set, so the agent steps are expected to be the
    // whole list and their order can be compared directly.
    std::vector<QString> ids;
    for (const NextStep& step : agents::nextSteps(model, reply))
        ids.push_back(step.id);
    EXPECT_EQ(ids, (std::vector<QString>{q("agent:sooner"), q("agent:later")}));

    std::vector<QString> past;
    // The limit of 3 leaves room for one more entry than expected, so a promise wrongly kept in
    // the past would show up here.
    for (const PastEntry& e : agents::pastEntries(model, reply, 3))
        past.push_back(e.id);
    EXPECT_EQ(past, (std::vector<QString>{q("forme"), q("idle")}))
        << "the promises a step names are not in the past";
}

// The other promises come from an index of the open promises the model
// keeps until the cards change: each change shows, and a tracked reader
// hears of it.
TEST_F(NextStepsTest, OtherPromisesFollowEveryChangeOfTheCards) {
    Loop reply = withAnn("reply");
    Loop later = withAnn("later", Loop::Kind::promise);
    later.promise = PromiseRef{};
    later.promise->dueDate = now() + 3 * 86400;
    Loop sooner = withAnn("sooner", Loop::Kind::promise);
    // Written in capitals to check that addresses are compared without regard to letter case.
    sooner.counterpartEmail = q("ANN@acme.test");
    sooner.promise = PromiseRef{};
    sooner.promise->dueDate = now() + 3600;
    Loop forMe = withAnn("forme", Loop::Kind::promise);
    forMe.promise = PromiseRef{};
    forMe.promise->forMe = true;
    Loop closed = withAnn("closed", Loop::Kind::promise);
    closed.status = LoopStatus::done;
    Loop bob = withAnn("bob", Loop::Kind::promise);
    bob.counterpartEmail = q("bob@acme.test");
    // The card "undated" carries no promise record at all. It still counts as a promise because of
    // its kind, and sorts after those with a due date.
    coreState(model).setLoops(
        {reply, later, sooner, forMe, closed, bob, withAnn("undated", Loop::Kind::promise)});
    const auto others = [&](const Loop& card) {
        std::vector<QString> ids;
        for (const Loop* promise : agents::otherPromises(model, card))
            ids.push_back(promise->id);
        return ids;
    };
    const std::vector<QString> expected{q("sooner"), q("later"), q("undated")};
    ASSERT_EQ(others(reply), expected);
    EXPECT_EQ(others(sooner), (std::vector<QString>{q("later"), q("undated")})) << "never the card itself";
    // The generation tells whether the index was built again. Reading twice with unchanged cards
    // must leave it as it was; comparing the answers alone could not show that.
    const qint64 kept = coreState(model).keptPromisesByAddress.generation();
    EXPECT_EQ(others(reply), expected);
    EXPECT_EQ(coreState(model).keptPromisesByAddress.generation(), kept) << "the cards did not change";
    // Index 2 is "sooner", by the order of the list written above.
    coreState(model).mutateLoops([](std::vector<Loop>& loops) { loops.erase(loops.begin() + 2); });
    EXPECT_EQ(others(reply), (std::vector<QString>{q("later"), q("undated")}));
    coreState(model).mutateLoops([](std::vector<Loop>& loops) {
        // The last card is "undated". After the erase above index 1 is still "later", so one
        // change both drops a promise and rewrites the address of the one that remains.
        loops.pop_back();
        loops[1].counterpartEmail = QStringLiteral("Ann@Acme.Test");
    });
    EXPECT_EQ(others(reply), (std::vector<QString>{q("later")})) << "any letter case";
    coreState(model).setLoops(coreState(model).loops());
    EXPECT_EQ(others(reply), (std::vector<QString>{q("later")})) << "an equal list written again";
    bool told = false;
    // The cards are read inside withTracking, which is what ties the handler to them. If a kept
    // index answered without registering that read, the change below would not set `told`.
    const std::shared_ptr<ChangeHandler> watch = withTracking([&] { (void)others(reply); }, [&] { told = true; });
    coreState(model).mutateLoops([](std::vector<Loop>& loops) { loops[1].status = LoopStatus::done; });
    EXPECT_TRUE(told) << "a reader of the kept index hears of a change of the cards";
    EXPECT_TRUE(others(reply).empty());
}

// The promise a reply's draft makes is due on its due words, else on
// working days: two without due words, one for "asap", weekends skipped.
TEST_F(NextStepsTest, ThePromiseStepCountsWorkingDays) {
    struct Case {
        // Worked through: "asap" on Friday skips the weekend to Monday; no due words on Thursday
        // counts Friday and Monday; on Monday it counts Tuesday and Wednesday. The word "today" in
        // a draft overrides the count and makes the step pressing.
        Timestamp today;
        const char* draft;
        const char* when;
        bool pressing;
    } cases[] = {
        {kFriday, "Sure. I'll send you the deck asap.", "Monday", false},
        {kFriday, "Sure. I'll send you the deck ASAP.", "Monday", false},
        {kThursday, "Sure. I'll send you the deck.", "Monday", false},
        {kMonday, "Sure. I'll send you the deck.", "Wednesday", false},
        {kMonday, "Sure. I'll send you the deck today.", "Due today", true},
    };
    for (const Case& c : cases) {
        test::setNow(model, c.today);
        Loop reply = withAnn("reply");
        reply.gmail = GmailRef{};
        reply.isDemo = true;
        reply.draft = q(c.draft);
        coreState(model).setLoops({reply});
        const std::vector<NextStep> steps = agents::nextSteps(model, reply);
        ASSERT_FALSE(steps.empty()) << c.draft;
        // The promise step is expected to lead the list, ahead of other steps the draft may bring.
        const NextStep& step = steps.front();
        EXPECT_EQ(str(step.id), "promise") << c.draft;
        EXPECT_EQ(str(step.when), c.when) << c.draft;
        EXPECT_EQ(step.pressing, c.pressing) << c.draft;
        EXPECT_TRUE(step.afterSend);
        EXPECT_EQ(step.state, State::automatic(q("Automatic")));
    }
}

// A promise the user already holds for the person (a shared word) is no new
// promise step.
TEST_F(NextStepsTest, APromiseAlreadyHeldIsNoNewStep) {
    Loop reply = withAnn("reply");
    reply.gmail = GmailRef{};
    reply.isDemo = true;
    reply.draft = q("Sure. I'll send you the deck tomorrow.");
    struct Case {
        // "The launch deck" shares "deck" with the draft's promise to send the deck, so no new
        // step appears. "Budget numbers" shares no such word, and the same person alone is not
        // enough.
        const char* otherTitle; // nullptr: no other promise
        bool promiseStep;
    } cases[] = {{nullptr, true}, {"The launch deck", false}, {"Budget numbers", true}};
    for (const Case& c : cases) {
        std::vector<Loop> loops{reply};
        if (c.otherTitle) {
            Loop other = withAnn("other", Loop::Kind::promise);
            other.title = q(c.otherTitle);
            loops.push_back(other);
        }
        coreState(model).setLoops(loops);
        const std::vector<NextStep> steps = agents::nextSteps(model, reply);
        // The list may be empty when the promise is already held, so that is checked before
        // looking at the first step.
        const bool has = !steps.empty() && steps.front().id == QLatin1String("promise");
        EXPECT_EQ(has, c.promiseStep) << (c.otherTitle ? c.otherTitle : "none");
    }
}

// The prep step is done only when the card comes back exactly 15 minutes
// before the meeting; it is not offered while the card is sending.
TEST_F(NextStepsTest, PrepIsArrangedOnlyAtExactlyFifteenMinutesBefore) {
    const Timestamp start = now() + 2 * 86400;
    coreState(model).setMeetings({test::halfHourMeeting(q("Budget review"), start, {q("ann@acme.test")})});
    struct Case {
        // Seconds before the meeting at which the card comes back: 900 is the 15 minutes, and 899
        // and 901 sit one second to either side, where the step must still be an offer.
        std::optional<double> snoozedBefore;
        Loop::Status status;
        std::optional<State::Case> state;
    } cases[] = {
        {std::nullopt, Loop::Status::open, State::Case::offer},
        {900, Loop::Status::open, State::Case::done},
        {899, Loop::Status::open, State::Case::offer},
        {901, Loop::Status::open, State::Case::offer},
        {std::nullopt, Loop::Status::sending, std::nullopt},
    };
    for (const Case& c : cases) {
        Loop reply = withAnn("reply");
        reply.status = c.status;
        if (c.snoozedBefore)
            reply.snoozedUntil = start - *c.snoozedBefore;
        coreState(model).setLoops({reply});
        std::optional<NextStep> prep;
        // The step is looked for by its id rather than by position, so other steps for the same
        // reply do not disturb the check.
        for (const NextStep& step : agents::nextSteps(model, reply))
            if (step.id == QLatin1String("prep"))
                prep = step;
        // A message showing -1 means the card had no snooze at all.
        ASSERT_EQ(prep.has_value(), c.state.has_value()) << c.snoozedBefore.value_or(-1);
        if (!prep)
            continue;
        EXPECT_EQ(prep->state.which, *c.state) << c.snoozedBefore.value_or(-1);
        EXPECT_EQ(str(prep->title), "Budget review");
        // A step already arranged only explains itself. One still on offer has to carry the touch
        // that would arrange it, which names the meeting by its title.
        if (*c.state == State::Case::done) {
            EXPECT_EQ(str(prep->help), "It comes back 15 minutes before Budget review");
        } else {
            EXPECT_EQ(prep->state.touch,
                      PanelTouch::later(LaterChoice{LaterChoice::Kind::beforeMeeting, q("Budget review"), {}}));
        }
    }
}

// The past holds the person's other open cards and recent history, newest
// first: not the card itself nor an entry about it, nothing dated after
// now, at most the limit.
TEST_F(NextStepsTest, ThePastMixesOpenCardsAndHistoryNewestFirst) {
    Loop card = withAnn("card");
    // At 60 seconds old this would be the newest entry of all, so it would lead the list if the
    // card were not left out of its own past.
    card.receivedAt = now() - 60;
    Loop older = withAnn("older");
    older.receivedAt = now() - 7200;
    Loop future = withAnn("future");
    future.receivedAt = now() + 600;
    const auto entry = [&](double ago, std::optional<Loop> about) {
        // A negative `ago` gives a time after now, which is how the entry "ahead" is made.
        Activity a;
        // The id is stored in lower case without braces, while the entry in the past shows it in
        // upper case; the expected id is converted below to match.
        a.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        a.at = now() - ago;
        a.kind = Activity::Kind::replied;
        a.source = Loop::Source::gmail;
        a.counterpart = q("Ann Lee");
        a.title = q("Re: Budget");
        if (about)
            a.card = *about;
        return a;
    };
    const Activity recent = entry(600, std::nullopt);
    const Activity aboutCard = entry(300, card);
    const Activity ahead = entry(-600, std::nullopt);
    coreState(model).setLoops({card, older, future});
    listState(model).setActivity({ahead, aboutCard, recent});

    // The limit is 3 and two entries are expected, so the missing ones were left out by the rules
    // and not cut off by the limit.
    const std::vector<PastEntry> past = agents::pastEntries(model, card, 3);
    ASSERT_EQ(past.size(), 2u) << (past.empty() ? std::string() : str(past[0].id));
    const QString recentId = q("activity:") + QUuid::fromString(recent.id).toString(QUuid::WithoutBraces).toUpper();
    EXPECT_EQ(past[0].id, recentId);
    EXPECT_EQ(past[0].at, recent.at);
    // History without a card has nothing to open, whereas the open card below carries its own id
    // as the target.
    EXPECT_FALSE(past[0].opens);
    // An entry without a card says what its item asked, as its history row does.
    EXPECT_TRUE(str(past[0].text).ends_with(" \u00B7 Budget")) << str(past[0].text);
    EXPECT_EQ(past[1], (PastEntry{q("older"), older.receivedAt, q("Also waiting on you: older"), q("older")}));
    // With a limit of 1 the list is cut, and a limit of 0 gives an empty list.
    EXPECT_EQ(agents::pastEntries(model, card, 1).size(), 1u);
    EXPECT_TRUE(agents::pastEntries(model, card, 0).empty());
}

// The nudge follows a reply that asks something of at most two people: two
// days on, or 9:00 the day after the deadline the draft names.
TEST_F(NextStepsTest, TheNudgeFollowsAnAskingReplyToFewPeople) {
    const EmailAddress bob{q("Bob Roe"), q("bob@acme.test")};
    const EmailAddress cy{q("Cy Poe"), q("cy@acme.test")};
    struct Case {
        const char* name;
        Timestamp today;
        const char* draft;
        // The people counted are the reply-to addresses, the extra To addresses and the Cc
        // together. Ann with one Cc makes two and gets a nudge; adding Bob, through either To or
        // the reply-to text, makes three and gets none.
        EmailAddressList alsoTo, cc;
        // Without a deadline Monday gives Wednesday. "By Friday" gives Saturday, so weekends are
        // not skipped here as they are for promises; said on a Friday it means that same day, and
        // the nudge is then "Tomorrow".
        const char* when; // nullptr: no nudge
        // Only the end of the line is compared; there "tomorrow" is in lower case, while the
        // step's own day word is capitalised.
        const char* lineEnd;
        const char* replyTo = "ann@acme.test";
    } cases[] = {
        {"to Ann alone", kMonday, "Could you send the numbers?", {}, {}, "Wednesday", "list Wednesday"},
        {"two reply-to entries and one Cc", kMonday, "Could you send the numbers?", {}, {cy}, nullptr, "",
         "ann@acme.test, bob@acme.test"},
        {"one To and one Cc", kMonday, "Could you send the numbers?", {}, {cy}, "Wednesday", "list Wednesday"},
        {"two To and one Cc", kMonday, "Could you send the numbers?", {bob}, {cy}, nullptr, ""},
        {"asks nothing", kMonday, "Thanks, noted.", {}, {}, nullptr, ""},
        {"a Friday deadline", kMonday, "Could you send the numbers by Friday?", {}, {}, "Saturday", "list Saturday"},
        {"a Friday deadline on Friday", kFriday, "Could you send the numbers by Friday?", {}, {}, "Tomorrow",
         "list tomorrow"},
    };
    for (const Case& c : cases) {
        test::setNow(model, c.today);
        Loop reply = withAnn("reply");
        GmailRef gmail;
        gmail.replyTo = q(c.replyTo);
        gmail.alsoTo = c.alsoTo;
        gmail.cc = c.cc;
        reply.gmail = gmail;
        reply.draft = q(c.draft);
        coreState(model).setLoops({reply});
        std::optional<NextStep> nudge;
        for (const NextStep& step : agents::nextSteps(model, reply))
            if (step.id == QLatin1String("nudge"))
                nudge = step;
        ASSERT_EQ(nudge.has_value(), c.when != nullptr) << c.name;
        if (!nudge)
            continue;
        EXPECT_EQ(str(nudge->when), c.when) << c.name;
        EXPECT_TRUE(str(nudge->line).ends_with(c.lineEnd)) << c.name << ": " << str(nudge->line);
        // The title uses the first name alone, taken from the counterpart "Ann Lee".
        EXPECT_EQ(str(nudge->title), "If Ann hasn't replied") << c.name;
        EXPECT_TRUE(nudge->afterSend);
    }
}

// The invitation goes after the reply only when the draft names the picked
// slot's day: offered but not ready while the card is open, ready while it
// sends, and by itself once a booking waits for the send.
TEST_F(NextStepsTest, TheInviteFollowsTheReplyThatNamesItsDay) {
    const DateInterval slot{localDay(4, 15), 1800}; // Thursday 4 March, 15:00
    day::setPickedSlotReader([slot](const AppModel&, const Loop&) { return std::optional(slot); });
    struct Case {
        const char* name;
        // The slot is Thursday 4 March. The weekday alone is enough, and so is the 4th, even in a
        // sentence that mentions April; "Friday" names another day and no invitation is offered.
        const char* draft;
        Loop::Status status;
        bool booked;
        std::optional<State::Case> state;
        bool ready;
    } cases[] = {
        {"names the weekday", "Thursday at 3 works.", Loop::Status::open, false, State::Case::offer, false},
        {"names the day and month", "The 4th of March works.", Loop::Status::open, false, State::Case::offer, false},
        {"names the day beside any month", "Not April: the 4th works.", Loop::Status::open, false, State::Case::offer,
         false},
        {"names another day", "Friday works.", Loop::Status::open, false, std::nullopt, false},
        {"while sending", "Thursday at 3 works.", Loop::Status::sending, false, State::Case::offer, true},
        {"booked after the send", "Thursday at 3 works.", Loop::Status::sending, true, State::Case::automatic, false},
    };
    for (const Case& c : cases) {
        Loop reply = withAnn("reply");
        reply.status = c.status;
        reply.draft = q(c.draft);
        coreState(model).setLoops({reply});
        TextMap<PendingBooking> bookings;
        if (c.booked) {
            PendingBooking booking;
            booking.slot = slot;
            booking.afterSend = true;
            // Bookings are kept under the card's id, which is how the reply finds its own.
            bookings[reply.id] = booking;
        }
        // Written for each case, with an empty map when nothing is booked, so that a booking from
        // an earlier case cannot remain.
        dayState(model).setBookingAt(bookings);
        const std::vector<NextStep> steps = agents::nextSteps(model, reply);
        const bool has = !steps.empty() && steps.front().id == QLatin1String("invite");
        ASSERT_EQ(has, c.state.has_value()) << c.name;
        if (!has)
            continue;
        EXPECT_EQ(steps.front().state.which, *c.state) << c.name;
        // Ready belongs to an offer that can be taken now. Once a booking waits for the send the
        // step is automatic and no longer ready, although the card is still sending.
        EXPECT_EQ(steps.front().state.ready, c.ready) << c.name;
        EXPECT_EQ(str(steps.front().when), "After you send");
        // Finding the words at position 0 means the title starts with them; the rest, which tells
        // the time, is left open.
        EXPECT_EQ(str(steps.front().title).rfind("Invite Ann to ", 0), 0u) << str(steps.front().title);
    }
    // The reader is set by a free function and not on the model, so it would outlive this test's
    // fixture; an empty one takes its place.
    day::setPickedSlotReader({});
}

} // namespace
} // namespace brx
