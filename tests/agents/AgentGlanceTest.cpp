// The glance at a coding agent's item: the folder it works in, left out
// where the item's title already names it.
#include "agents/AgentGlance.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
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

// The place comes from the last part of the agent's `cwd`, and is dropped when the title ends with
// that same word. A loop built with the fixture's defaults, with no `agent` set here, has no
// glance at all, which the closing check covers.
TEST(AgentGlance, PlaceIsTheWorkingFolderUnlessTheTitleEndsWithIt) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    struct Case {
        const char* cwd;
        const char* title;
        std::optional<std::string> place;
    };
    // A trailing slash does not count: "/home/sam/code/app/" still gives "app". "Finished in app"
    // ends with that word, so the place is absent, and an empty `cwd` has no last part to show.
    const Case cases[] = {
        {"/home/sam/code/app", "Wants to run the tests", "app"},
        {"/home/sam/code/app/", "Wants to run the tests", "app"},
        {"/home/sam/code/app", "Finished in app", std::nullopt},
        {"", "Wants to run the tests", std::nullopt},
    };
    for (const Case& c : cases) {
        Loop l = test::loop(q("a"), Loop::Kind::approval, Loop::Source::claudeCode);
        l.title = q(c.title);
        AgentRef agent;
        agent.cwd = q(c.cwd);
        l.agent = agent;
        const std::optional<AgentGlance> glance = agentGlance(model, l);
        ASSERT_TRUE(glance);
        // The place is turned into an optional `std::string` first, so that an absent place and a
        // present one compare in the same way, and `place` is read through only when it holds
        // something.
        EXPECT_EQ(glance->place ? std::optional(str(*glance->place)) : std::nullopt, c.place) << c.cwd;
    }
    EXPECT_FALSE(agentGlance(model, test::loop(q("m"))));
}

// Cards from here share session "s1", one folder and the tool "Edit". The tests rely on that to
// tie cards together, and change a single field afterwards to take one card out of the match.
Loop sessionCard(const char* id, Loop::Kind kind, const char* title, Loop::Status status = Loop::Status::open) {
    Loop l = test::loop(q(id), kind, Loop::Source::claudeCode);
    l.title = q(title);
    l.status = status;
    AgentRef agent;
    agent.sessionId = q("s1");
    agent.cwd = q("/home/sam/shop");
    agent.tool = q("Edit");
    l.agent = agent;
    return l;
}

// An edit counts as allowed through its resolution, and `closedAt` gives its turn in the order.
// Passing "Denied" makes a card that differs in the resolution alone.
Loop allowedEdit(const char* id, const char* title, double closedAt, const char* resolution = "Allowed") {
    Loop l = sessionCard(id, Loop::Kind::approval, title, Loop::Status::done);
    l.resolution = q(resolution);
    l.closedAt = Timestamp{closedAt};
    return l;
}

TEST(AgentGlance, TheTaskComesFromThePromiseOfTheSameSession) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // With the counterpart "Dana Reyes", "Send the deck" gains " for Dana", the first name only.
    // The second title already holds "Dana", so it stays as it is instead of naming her twice.
    const std::pair<const char*, const char*> cases[] = {
        {"Send the deck", "Send the deck for Dana"},
        {"Send Dana the deck", "Send Dana the deck"},
    };
    for (const auto& [title, task] : cases) {
        Loop promise = test::loop(q("p"), Loop::Kind::promise);
        promise.title = q(title);
        promise.counterpart = q("Dana Reyes");
        PromiseRef ref;
        // This reference is what joins the promise to the ask: it has the same source, session id
        // and folder that `sessionCard` gives.
        ref.agentSession = AgentSessionRef{Loop::Source::claudeCode, q("s1"), q("/home/sam/shop")};
        promise.promise = ref;
        const Loop ask = sessionCard("a", Loop::Kind::approval, "Wants to run npm test");
        coreState(model).setLoops({promise, ask});
        const std::optional<AgentGlance> glance = agentGlance(model, ask);
        ASSERT_TRUE(glance);
        EXPECT_EQ(glance->task, q(task)) << title;
    }
}

// One session gets a finished turn and several edits, most of which must drop out: one was denied,
// one names no file, one belongs to session "s2" and one was made with another tool.
TEST(AgentGlance, AnAsksFilesAreTheTurnsThenTheAllowedEditsInTheOrderAllowed) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    Loop turn = sessionCard("agent-wait:s1", Loop::Kind::waiting, "Finished");
    TurnWork work;
    work.files = {q("x.txt")};
    turn.agent->work = work;
    Loop other = allowedEdit("o", "Wants to edit c.txt", 5);
    other.agent->sessionId = q("s2");
    Loop byBash = allowedEdit("bash", "Wants to edit d.txt", 6);
    // The title still reads like an edit, so it is the tool that keeps d.txt out.
    byBash.agent->tool = q("Bash");
    coreState(model).setLoops({
        turn,
        allowedEdit("a1", "Wants to edit a.txt", 30),
        allowedEdit("b", "Wants to edit b.txt", 10),
        allowedEdit("denied", "Wants to edit e.txt", 20, "Denied"),
        allowedEdit("a2", "Wants to edit a.txt", 40),
        allowedEdit("nameless", "Wants to edit a file", 15),
        other,
        byBash,
    });
    const Loop ask = sessionCard("ask", Loop::Kind::approval, "Wants to run npm test");
    const std::optional<AgentGlance> glance = agentGlance(model, ask);
    ASSERT_TRUE(glance);
    // The turn's x.txt leads, though the turn has no closing time. Then b.txt, closed at 10, comes
    // before a.txt, closed at 30 and again at 40 but listed once.
    EXPECT_EQ(glance->files, (TextList{q("x.txt"), q("b.txt"), q("a.txt")}));
    EXPECT_TRUE(glance->notes.empty());
    EXPECT_TRUE(glance->failingTests.empty());
}

TEST(AgentGlance, AFinishedTurnShowsItsNotesAndFailingTests) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    Loop turn = sessionCard("agent-wait:s1", Loop::Kind::waiting, "Finished");
    EXPECT_EQ(agentGlance(model, turn)->files, TextList{}); // no work: nothing of the turn
    TurnWork work;
    work.files = {q("a.txt"), q("b.txt")};
    // `false` here means the tests ran and failed, which gives the note "Tests failed" with its
    // flag `true`. The pull request gives a note whose flag is `false`.
    work.tests = false;
    work.failingTests = TextList{q("test_login")};
    work.openedPullRequest = true;
    turn.agent->work = work;
    const std::optional<AgentGlance> glance = agentGlance(model, turn);
    ASSERT_TRUE(glance);
    EXPECT_EQ(glance->files, (TextList{q("a.txt"), q("b.txt")}));
    // "Changed …" is left out: the files say it.
    EXPECT_EQ(glance->notes, (std::vector<AgentGlance::Note>{{q("Tests failed"), true}, {q("Opened a pull request"), false}}));
    EXPECT_EQ(glance->failingTests, TextList{q("test_login")});
    // A hand-off is no ask of the agent.
    Loop handoff = sessionCard("h", Loop::Kind::handoff, "Hand-off");
    // `sessionCard` gives the hand-off an agent, a folder and a session like the others, so its
    // kind alone is what denies it a glance.
    EXPECT_FALSE(agentGlance(model, handoff));
}

} // namespace
} // namespace brx
