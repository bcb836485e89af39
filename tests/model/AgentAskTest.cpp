/*
 * Checks how a coding agent's request waits for the user's decision, and what answering it does to
 * the card, the toast, the activity log and the stored review answer. A wait puts a handler in the
 * pending map under the request's id. An answer, a newer wait for the same id, a time-out or a
 * general give-up takes that handler out, and the waiting coroutine then resumes from the event
 * loop. The tests therefore move the fake clock first, run the events next and look at the result
 * last. The final test covers when asks stay quiet because the user is at the terminal.
 */
#include "agents/AgentAsks.h"
#include "foundation/APIError.h"
#include "foundation/JSONValue.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "slack/SlackClient.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

using namespace brx;

namespace {

using brx::test::q;

// What a wait ended with, and how often it ended.
struct Ended {
    int times = 0;
    // Empty both before the wait ends and after it was given up, so it tells something only
    // together with the count.
    std::optional<AgentDecision> decision;
};

// The id is taken by value because the coroutine outlives the call that started it. After the
// await only the shared record is touched, not the model, which one test destroys before the wait
// resumes.
QCoro::Task<void> watch(AppModel& model, QString id, double seconds, std::shared_ptr<Ended> ended) {
    std::optional<AgentDecision> decision = co_await agents::waitForReview(model, id, seconds);
    ++ended->times;
    ended->decision = std::move(decision);
}

// Resumption is posted to the event loop, so a wait that has been settled still shows a count of 0
// until this runs.
void runEvents() {
    QCoreApplication::processEvents();
}

// An open approval card in the folder shop/, whose last part shows up in the log as "in shop".
// Passing null for the detail leaves it unset, and the logged text then has no command line before
// the rules.
Loop askCard(const char* id, const char* detail = "git push --force") {
    Loop loop;
    loop.id = q(id);
    loop.source = LoopSource::claudeCode;
    loop.kind = LoopKind::approval;
    loop.status = LoopStatus::open;
    loop.title = q("Wants to run a command");
    loop.counterpart = q("Claude Code");
    AgentRef agent;
    agent.sessionId = q("s-1");
    agent.cwd = test::agentFolder(QStringLiteral("shop/"));
    agent.tool = q("Bash");
    if (detail) agent.detail = q(detail);
    loop.agent = agent;
    return loop;
}

JSONValue rule(const char* tool, const char* content = nullptr) {
    std::vector<JSONValue::Member> members{{q("toolName"), JSONValue::string(q(tool))}};
    if (content) members.push_back({q("ruleContent"), JSONValue::string(q(content))});
    return JSONValue::object(std::move(members));
}

// An empty list still gives an object with an empty "rules" array, which is not the same as a card
// with no suggestion at all.
JSONValue suggestion(std::vector<JSONValue> rules) {
    return JSONValue::object({{q("rules"), JSONValue::array(std::move(rules))}});
}

// The order of the members matters: the model is built from the world's environment, so the world
// must come first and is destroyed last.
class AgentAsk : public ::testing::Test {
  protected:
    test::ModelWorld world;
    ModelHolder model = makeModel(world.env());
    std::vector<QCoro::Task<void>> tasks;

    // QCoro tasks start running at once, so the request is already pending when this returns. The
    // task is kept in the fixture while the test holds only the shared record.
    std::shared_ptr<Ended> wait(const char* id, double seconds = 30) {
        auto ended = std::make_shared<Ended>();
        tasks.push_back(watch(*model, q(id), seconds, ended));
        return ended;
    }
};

} // namespace

// Both waits use the same id. The first starts at 0 s and would time out at 30 s, the second
// starts at 10 s and times out at 40 s. The clock is read at 35 s, between the two limits, and
// again at 50 s.
TEST_F(AgentAsk, NewerWaitGivesUpTheOlderAndKeepsItsOwnTimeOut) {
    auto first = wait("r", 30);
    world.clock.advance(10);
    auto second = wait("r", 30);
    EXPECT_EQ(first->times, 0) << "resumed only from the event loop";
    runEvents();
    EXPECT_EQ(first->times, 1);
    EXPECT_EQ(first->decision, std::nullopt);

    // The first wait's time-out (at 30 s) finds a newer turn and leaves it be.
    world.clock.advance(25);
    runEvents();
    EXPECT_EQ(second->times, 0);
    // At 35 s the entry under this id belongs to the second wait, so a time-out that removed by id
    // alone would fail here.
    EXPECT_TRUE(agentsState(*model).pending.contains(q("r")));

    world.clock.advance(15);
    runEvents();
    EXPECT_EQ(second->times, 1);
    EXPECT_EQ(second->decision, std::nullopt);
    EXPECT_EQ(first->times, 1);
}

TEST_F(AgentAsk, TimeOutGivesUpAfterItsSeconds) {
    auto ended = wait("r", 30);
    // Just short of the limit the request must still be pending; the remaining 0.1 s brings it to
    // exactly 30 s, which already counts as timed out.
    world.clock.advance(29.9);
    runEvents();
    EXPECT_EQ(ended->times, 0);
    EXPECT_TRUE(agentsState(*model).pending.contains(q("r")));

    world.clock.advance(0.1);
    runEvents();
    EXPECT_FALSE(agentsState(*model).pending.contains(q("r")));
    EXPECT_EQ(ended->times, 1);
    EXPECT_EQ(ended->decision, std::nullopt);
}

TEST_F(AgentAsk, AnswerResumesTheWaitOnceFromTheEventLoop) {
    coreState(*model).setLoops({askCard("r")});
    auto ended = wait("r", 30);

    agents::answerAgentAsk(*model, q("r"), AgentDecision::allow());
    EXPECT_EQ(ended->times, 0);
    // The entry goes at once although the waiter has not resumed yet. That gap is what keeps a
    // second answer from reaching the same wait.
    EXPECT_FALSE(agentsState(*model).pending.contains(q("r")));
    runEvents();
    EXPECT_EQ(ended->times, 1);
    EXPECT_EQ(ended->decision, AgentDecision::allow());

    // A second answer, and the old time-out, find nothing waiting.
    agents::answerAgentAsk(*model, q("r"), AgentDecision::deny());
    world.clock.advance(30);
    runEvents();
    EXPECT_EQ(ended->times, 1);
    EXPECT_EQ(ended->decision, AgentDecision::allow());
    // Only the first answer is logged; the late denial adds no entry.
    EXPECT_EQ(listState(*model).activity().size(), 1u);
}

TEST_F(AgentAsk, GivenUpWaitsEndAfterTheModelIsGone) {
    auto a = wait("a", 30);
    auto b = wait("b", 30);
    agents::giveUpAgentWaits(*model);
    EXPECT_TRUE(agentsState(*model).pending.empty());
    // The resumptions are still queued when the model goes, so ending a wait must not need the
    // model any more.
    model.reset();
    runEvents();
    EXPECT_EQ(a->times, 1);
    EXPECT_EQ(b->times, 1);
    EXPECT_EQ(a->decision, std::nullopt);
    world.clock.advance(60); // the time-outs die with the model
    runEvents();
    EXPECT_EQ(a->times, 1);
}

TEST_F(AgentAsk, ClosingTextsAndLog) {
    // 59 letters, a space and a "b" make 61 characters. The toast keeps 60, drops the space left
    // at the end and adds the ellipsis, giving 59 letters and "…", while the log keeps the whole
    // text.
    const QString sixtyOne = QString(59, u'a') + q(" b");
    // The string holds 122 UTF-16 units. The expected toast keeps 120 of them, which is 60 whole
    // characters, so a cut that counted units would fail.
    QString accents; // 61 user-perceived characters of two code points each
    for (int i = 0; i < 61; ++i)
        accents += q("e\u0301");
    // 1202 characters, two more than the log keeps: the entry ends after the 1200th with an
    // ellipsis.
    const QString longDetail = QString(1200, u'x') + q("yz");

    struct Case {
        const char* name;
        std::optional<Loop> card;
        bool waiting;
        AgentDecision decision;
        std::optional<QString> toast;
        // Whether the card is done afterwards, including one that was done beforehand; not looked
        // at when the case has no card.
        bool closed;
        std::optional<Activity::Kind> kind; // none: no entry
        std::optional<QString> logged;
        std::optional<Activity::AllowedRule> rule = std::nullopt;
        std::optional<QString> reviewAnswer = std::nullopt;
    };

    Loop question = askCard("r", nullptr);
    question.kind = LoopKind::question;
    question.agent->tool = q("request_review");
    Loop twoQuestions = askCard("r", nullptr);
    twoQuestions.kind = LoopKind::question;
    twoQuestions.agent->tool = q("AskUserQuestion");
    // Three questions of which two get answers, given in the opposite order. The log must follow
    // the order here and leave out the unanswered one.
    twoQuestions.agent->questions = AgentQuestionList{{q("Which port?"), {}, {}, false},
                                                      {q("Unused?"), {}, {}, false},
                                                      {q("Which db?"), {}, {}, false}};
    Loop emptyRules = askCard("r");
    emptyRules.agent->always = suggestion({});
    Loop oneRule = askCard("r");
    oneRule.agent->always = suggestion({rule("Bash", "npm test")});
    // With two rules the entry names both in its text but carries no allowed rule; only the
    // single-rule case expects one.
    Loop twoRules = askCard("r", nullptr);
    twoRules.agent->always = suggestion({rule("Read"), rule("Bash", "ls")});
    Loop longAsk = askCard("r");
    longAsk.agent->detail = longDetail;
    Loop done = askCard("r");
    done.status = LoopStatus::done;
    const char* suffix = " (in .claude/settings.local.json)";

    // When nothing waits, no case expects a log entry. A text to send then leaves the open card
    // open, an approval closes it, and both say that the agent stopped waiting. A card already
    // done gives no toast.
    const Case cases[] = {
        {"next, 61 characters", askCard("r"), true, AgentDecision::next(sixtyOne),
         q("Sent “") + QString(59, u'a') + q("…”"), true, Activity::Kind::answered, sixtyOne},
        {"next, 61 accented characters", askCard("r"), true, AgentDecision::next(accents),
         q("Sent “") + accents.left(120) + q("…”"), true, Activity::Kind::answered, accents},
        {"next, stopped waiting", askCard("r"), false, AgentDecision::next(q("go on")),
         q("Claude Code stopped waiting here; answer it in the terminal"), false, std::nullopt, std::nullopt},
        {"next, stopped waiting, no card", std::nullopt, false, AgentDecision::next(q("go on")),
         q("The agent stopped waiting here; answer it in the terminal"), false, std::nullopt, std::nullopt},
        {"allow, request gone, card open: closed, not given", askCard("r"), false, AgentDecision::allow(),
         q("Claude Code stopped waiting here; answer it in the terminal"), true, std::nullopt, std::nullopt},
        {"allow, nothing waits, card done", done, false, AgentDecision::allow(), std::nullopt, true, std::nullopt,
         std::nullopt},
        {"deny, long detail", longAsk, true, AgentDecision::deny(), q("Denied"), true, Activity::Kind::denied,
         QString(1200, u'x') + q("…")},
        {"one answer to a review", question, true, AgentDecision::answers({{q("Ship it?"), q("Yes")}}),
         q("Answered “Yes”"), true, Activity::Kind::answered, q("Yes"), std::nullopt, q("Yes")},
        {"two answers, in the asked order", twoQuestions, true,
         AgentDecision::answers({{q("Which db?"), q("Postgres")}, {q("Which port?"), q("5432")}}),
         q("Answered 2 questions"), true, Activity::Kind::answered, q("Which port? 5432\nWhich db? Postgres")},
        {"always, no suggestion", askCard("r"), true, AgentDecision::allowAlways(),
         q("Allowed. From now on here: this"), true, Activity::Kind::allowed,
         q("git push --force\nFrom now on in shop: ") + suffix},
        {"always, empty rules", emptyRules, true, AgentDecision::allowAlways(), q("Allowed. From now on here: "),
         true, Activity::Kind::allowed, q("git push --force\nFrom now on in shop: ") + suffix},
        {"always, one rule", oneRule, true, AgentDecision::allowAlways(),
         q("Allowed. From now on here: Bash(npm test)"), true, Activity::Kind::allowed,
         q("git push --force\nFrom now on in shop: Bash(npm test)") + suffix,
         Activity::AllowedRule{q("Bash(npm test)"), test::agentFolder(QStringLiteral("shop/")), std::nullopt}},
        {"always, two rules", twoRules, true, AgentDecision::allowAlways(),
         q("Allowed. From now on here: Read, Bash(ls)"), true, Activity::Kind::allowed,
         q("From now on in shop: Read, Bash(ls)") + suffix},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world and model, so a toast, log entry or review answer can't
        // carry over from the one before.
        test::ModelWorld w;
        OwnedModel mOwned(w.env());
        AppModel& m = *mOwned;
        if (c.card) coreState(m).setLoops({*c.card});
        bool resumed = false;
        // Stands in for a real wait and only records that it was called, so the case depends on
        // the answering alone.
        if (c.waiting) agentsState(m).pending[q("r")] = [&](std::optional<AgentDecision>) { resumed = true; };

        agents::answerAgentAsk(m, q("r"), c.decision);
        runEvents();

        EXPECT_EQ(coreState(m).toast() ? std::optional(coreState(m).toast()->text) : std::nullopt, c.toast);
        if (c.card) {
            EXPECT_EQ(findLoop(m, q("r"))->status == LoopStatus::done, c.closed);
        }
        EXPECT_EQ(resumed, c.waiting);
        // Stops the test on a wrong count, because taking the front of an empty list below would
        // be undefined.
        ASSERT_EQ(listState(m).activity().size(), c.kind ? 1u : 0u);
        if (c.kind) {
            const Activity& entry = listState(m).activity().front();
            EXPECT_EQ(entry.kind, *c.kind);
            EXPECT_EQ(entry.text, c.logged);
            EXPECT_EQ(entry.allowedRule, c.rule);
        }
        const auto answer = agentsState(m).reviewAnswers.find(q("r"));
        EXPECT_EQ(answer == agentsState(m).reviewAnswers.end() ? std::nullopt : std::optional(answer->second),
                  c.reviewAnswer);
    }
}

// The idle limit counts only with the relay set up: 89 s is still quiet and 90 s is not, yet
// without the relay even 600 s stays quiet.
TEST_F(AgentAsk, QuietAtTerminalUntilIdleWithTheRelaySetUp) {
    struct Case {
        const char* name;
        bool quietPref;
        bool atAgent;
        bool relay;
        double idle;
        bool quiet;
    };
    const Case cases[] = {
        {"relay set up, 89 s idle", true, true, true, 89, true},
        {"relay set up, 90 s idle", true, true, true, 90, false},
        {"no relay, long idle", true, true, false, 600, true},
        {"not at the agent", true, false, false, 0, false},
        {"setting off", false, true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ModelWorld w;
        OwnedModel mOwned(w.env());
        AppModel& m = *mOwned;
        // The Slack preference and the token are the same in all rows, so the identity alone
        // decides whether the relay counts as set up.
        coreState(m).mutatePrefs([&](Preferences& p) {
            p.quietAtTerminal = c.quietPref;
            p.slackWhenAway = true;
        });
        agentsState(m).isAtAgent = [&] { return c.atAgent; };
        agentsState(m).secondsIdle = [&] { return c.idle; };
        sourcesState(m).setSecrets({{q("slack_user_token"), q("xoxp-1")}});
        if (c.relay)
            sourcesState(m).slackIdentity =
                SlackClient::Identity{q("U1"), q("T1"), q("https://team.slack.com/")};
        EXPECT_EQ(agents::quietAtTerminalNow(m), c.quiet);
    }
}
