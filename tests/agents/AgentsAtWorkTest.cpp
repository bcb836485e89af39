// The coding-agent sessions at work: which count, in which order, and the
// footer's words for them.
#include "agents/AgentsAtWork.h"

#include "agents/HookHandlers.h"

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;

// Checks how agent sessions held on the model are turned into the list of those at work, into a
// sentence and into a short list with times. The text tests pass AgentWork values straight in,
// while the model tests fill agentsWorking or drive it through noteAgentWork, forgetAgentWork and
// hook events. Each test measures from kNow, and the model tests set exactNow themselves, so no
// result depends on the real clock.
constexpr Timestamp kNow{800000000};

// Both times are ages in seconds counted back from kNow, so a larger startedAgo means an earlier
// start. Leaving out heardAgo means the session was heard from at kNow itself.
AgentWork work(LoopSource source, const char* project, double startedAgo, double heardAgo = 0) {
    return AgentWork{source, q(project), kNow - startedAgo, kNow - heardAgo};
}

TEST(AgentsAtWork, ElapsedTextCutsToWholeMinutes) {
    // Seconds are cut, not rounded: 59 min 59 s stays "59 min". The result never drops below one
    // minute here, so 30 s and even a start 90 s in the future both read "1 min". From 60 minutes
    // on the hours are split off and zero minutes are still written.
    const std::pair<double, const char*> cases[] = {
        {30, "1 min"},   {-90, "1 min"},       {59 * 60 + 59, "59 min"},
        {60 * 60, "1 h 0 min"}, {125 * 60, "2 h 5 min"}, {12 * 60 + 30, "12 min"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(str(elapsedText(kNow - seconds, kNow)), text) << seconds;
}

TEST(AgentsAtWork, TheSentenceNamesTheAgentTheProjectsAndOneSessionsTime) {
    struct Case {
        const char* name;
        std::vector<AgentWork> works;
        // No work gives no sentence at all, not an empty one, while the list is then an empty
        // string.
        std::optional<std::string> sentence;
        std::string list;
    };
    // The time appears in the sentence for a single session only. Two sessions of one agent keep
    // the agent's name, two different agents become "Coding agents", and a project they share is
    // named once there but twice in the list, since each session has its own time.
    const Case cases[] = {
        {"none", {}, std::nullopt, ""},
        {"one", {work(LoopSource::claudeCode, "api", 12 * 60)}, "Claude Code is working in api · 12 min", "api for 12 min"},
        {"two of one agent",
         {work(LoopSource::claudeCode, "api", 600), work(LoopSource::claudeCode, "web", 60)},
         "Claude Code is working in api and web",
         "api for 10 min and web for 1 min"},
        {"two agents, one project named once",
         {work(LoopSource::claudeCode, "api", 600), work(LoopSource::codex, "api", 60)},
         "Coding agents are working in api",
         "api for 10 min and api for 1 min"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> sentence = agents::agentsAtWorkSentence(c.works, kNow);
        EXPECT_EQ(sentence ? std::optional(str(*sentence)) : std::nullopt, c.sentence) << c.name;
        EXPECT_EQ(str(agents::agentsAtWorkList(c.works, kNow)), c.list) << c.name;
    }
}

TEST(AgentsAtWork, SessionsHeardWithinTwoHoursAndNotAskingCountEarliestFirst) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    coreState(model).exactNow = kNow;
    // The sessions are given out of start order, and "early" and "silent" sit on either side of
    // the two-hour limit of 7,200 s, so both the sorting and the cut-off show in the result.
    coreState(model).setAgentsWorking({
        {q("late"), work(LoopSource::codex, "web", 60)},
        {q("early"), work(LoopSource::claudeCode, "api", 3600, 7199)},
        {q("silent"), work(LoopSource::claudeCode, "docs", 9000, 7200)},
        {q("asking"), work(LoopSource::claudeCode, "shop", 120)},
        {q("review"), work(LoopSource::claudeCode, "ops", 30)},
    });
    // Builds a card tied to a session by its agent's sessionId; kind and status then decide
    // whether that session counts as asking.
    const auto agentCard = [](const char* id, LoopKind kind, const char* session, LoopStatus status) {
        Loop l = test::loop(q(id), kind, LoopSource::claudeCode);
        AgentRef agent;
        agent.sessionId = q(session);
        l.agent = agent;
        l.status = status;
        return l;
    };
    // Only the first card may hide a session. The others each miss one condition: "review-7"
    // matches no working session, the approval for "late" is done, and the card for "review" is a
    // hand-off.
    coreState(model).setLoops({
        agentCard("q", LoopKind::question, "asking", LoopStatus::open),
        // A review request's card stands for its review, not the agent's session.
        agentCard("r", LoopKind::question, "review-7", LoopStatus::open),
        agentCard("old", LoopKind::approval, "late", LoopStatus::done),
        agentCard("h", LoopKind::handoff, "review", LoopStatus::open),
    });
    QStringList projects;
    for (const AgentWork& w : agents::agentsAtWork(model))
        projects << w.project;
    // 7,199 s since heard still counts; 7,200 s does not; an open ask hides
    // its session; a closed card or a hand-off hides nothing.
    EXPECT_EQ(projects, (QStringList{q("api"), q("web"), q("ops")}));

    // Noting work: a new session starts now, a known one is only heard again.
    coreState(model).exactNow = kNow + 100;
    // The source and project passed for "late" differ from the stored ones on purpose: the entry
    // must keep codex, "web" and its start at kNow - 60, and change only the last-heard time to
    // kNow + 100.
    agents::noteAgentWork(model, q("late"), LoopSource::claudeCode, q("other"));
    agents::noteAgentWork(model, q("fresh"), LoopSource::cursor, q("cli"));
    const auto& working = coreState(model).agentsWorking();
    EXPECT_EQ(working.at(q("late")), (AgentWork{LoopSource::codex, q("web"), kNow - 60, kNow + 100}));
    EXPECT_EQ(working.at(q("fresh")), (AgentWork{LoopSource::cursor, q("cli"), kNow + 100, kNow + 100}));
    agents::forgetAgentWork(model, q("fresh"));
    EXPECT_FALSE(working.contains(q("fresh")));
}

TEST(AgentsAtWork, TheHooksNoteASessionAtWorkFromItsPromptToItsStop) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    coreState(model).savingStopped = true;
    const auto event = [&](const char* name, double at) {
        coreState(model).exactNow = kNow + at;
        // The folder ends in a slash, yet the project must come out as "shop" and not as an empty
        // name.
        const QByteArray body = QByteArray(R"({"hook_event_name":")") + name +
                                R"(","session_id":"s1","cwd":"/home/ann/shop/"})";
        test::finish(
            agents::answerHookEvent(ModelPointer(&model), body, LoopSource::claudeCode, CancelToken()));
    };
    // Gives a copy of the entry for "s1", or nothing when the session is not noted, so presence
    // and content can be checked in one comparison.
    const auto working = [&]() -> std::optional<AgentWork> {
        const auto& all = coreState(model).agentsWorking();
        const auto it = all.find(q("s1"));
        return it == all.end() ? std::nullopt : std::optional(it->second);
    };
    event("UserPromptSubmit", 0);
    EXPECT_EQ(working(), (AgentWork{LoopSource::claudeCode, q("shop"), kNow, kNow}));
    event("Stop", 60);
    EXPECT_FALSE(working());
    // A new prompt is a fresh start of work.
    event("UserPromptSubmit", 120);
    // A second prompt without a stop between restarts the work: the start moves from kNow + 120 to
    // kNow + 180. This differs from noteAgentWork on a known session, which keeps the start.
    event("UserPromptSubmit", 180);
    EXPECT_EQ(working(), (AgentWork{LoopSource::claudeCode, q("shop"), kNow + 180, kNow + 180}));
    // Interrupt and SessionEnd must remove the session just as Stop does; the prompt at 240 puts
    // it back first so that SessionEnd has something to remove.
    event("Interrupt", 200);
    EXPECT_FALSE(working());
    event("UserPromptSubmit", 240);
    event("SessionEnd", 300);
    EXPECT_FALSE(working());
}

} // namespace
} // namespace brx
