// The next card an agent waits on, whether a finished turn may be held for
// the next prompt, and the ready-made prompts of a held card.
#include "agents/NextAgent.h"

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "model/records/CardWork.h"
#include "state/Preferences.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::q;

// Tests below compare against this list as a whole, so the wording and the order of the two
// answers both count.
const TextList kQuick = {QStringLiteral("Yes, go ahead"), QStringLiteral("Not yet")};

// Only the question that ends the message decides. The text must close with a question mark and
// open its last sentence with an offer phrase. The rows also pin that case does not matter and
// that trailing spaces and blank lines are skipped, as in "WANT ME TO deploy it?  \n\n".
TEST(NextPrompt, TheQuickAnswersFollowAnOfferToGoOnInTheLastSentence) {
    struct Case {
        const char* message;
        bool offers;
    };
    const Case cases[] = {
        {"Done.\nWant me to run the full test suite?", true},
        {"Should I push it?", true},
        {"I ran the tests. Shall I commit?", true},
        {"Would you like me to open a PR?", true},
        {"Do you want me to keep going?", true},
        {"OK to delete the old table?", true},
        {"Okay to merge?", true},
        {"Can I go ahead with the migration?", true},
        {"WANT ME TO deploy it?  \n\n", true},
        {"Should I fix A or B?", false},               // a choice, not an offer
        {"Shall I commit? I ran the tests.", false},  // the last sentence decides
        {"Want me to run it?\nThe build is green.", false}, // the last line decides
        {"Want me to run it", false},                 // no question mark
        {"Which file should change?", false},         // no offer phrase
        {"", false},
        {"   \n  ", false},
    };
    // A row without an offer expects an empty list, so a single leftover answer would fail as
    // well.
    for (const Case& c : cases)
        EXPECT_EQ(agents::NextPrompt::quickSuggestions(q(c.message)), c.offers ? kQuick : TextList{}) << c.message;
}

// The quick answers keep their place at the front, and proposals fill what is left of three
// places. In the first row two quick answers and three proposals come in. "yes, go ahead" drops
// out as a repeat whatever its case, "Run the tests" takes the third place, and "Open a PR" no
// longer fits.
TEST(NextPrompt, TheModelsProposalsFollowTheQuickAnswersThreeAtMost) {
    struct Case {
        const char* name;
        TextList quick;
        TextList proposed;
        TextList shown;
    };
    const Case cases[] = {
        {"a repeat in another case is dropped", kQuick, {q("yes, go ahead"), q("Run the tests"), q("Open a PR")},
         {q("Yes, go ahead"), q("Not yet"), q("Run the tests")}},
        {"no quick answers: the first three", {}, {q("A"), q("B"), q("C"), q("D")}, {q("A"), q("B"), q("C")}},
        {"nothing proposed", kQuick, {}, kQuick},
        {"the model repeats itself", {}, {q("Push"), q("PUSH"), q("Test")}, {q("Push"), q("Test")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(agents::NextPrompt::merged(c.quick, c.proposed), c.shown) << c.name;
}

// Members are built in the order declared: the model takes its environment from `world`, and
// `model` refers into `modelOwned`, so this order must stay. Each TEST_F gets a fresh fixture, but
// the rows inside one test share the model and have to reset what they touch.
class NextAgent : public ::testing::Test {
  protected:
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;

    // The card's id and its session's id are separate keys. Prompt counts and last messages are
    // stored under the session, while suggestions are stored under the card.
    static Loop agentCard(const char* id, LoopSource source, const char* session = "s1") {
        Loop l = test::loop(q(id), LoopKind::waiting, source);
        AgentRef agent;
        agent.sessionId = q(session);
        agent.cwd = QStringLiteral("/home/sam/shop");
        l.agent = agent;
        l.counterpart = sourceDisplayName(source);
        return l;
    }
};

// Each row that is refused differs from an accepted one in a single condition, so a failure points
// to the condition that broke. The limit lies between the rows with 7 and 8 prompts: seven in a
// row may still be held, eight may not.
TEST_F(NextAgent, OnlyAHeldEligibleSessionMayBeHeld) {
    struct Case {
        const char* name;
        LoopSource source;
        bool setUp;
        qint64 prompts;
        bool atTerminal;
        bool held;
    };
    const Case cases[] = {
        {"claude, set up", LoopSource::claudeCode, true, 0, false, true},
        {"codex, set up", LoopSource::codex, true, 0, false, true},
        {"seven in a row", LoopSource::claudeCode, true, 7, false, true},
        {"eight in a row", LoopSource::claudeCode, true, 8, false, false},
        {"hooks not set up", LoopSource::claudeCode, false, 0, false, false},
        {"cursor never", LoopSource::cursor, true, 0, false, false},
        {"at the agent's terminal", LoopSource::claudeCode, true, 0, true, false},
    };
    for (const Case& c : cases) {
        // All rows run on one model, so the set-up agents, the count and the terminal check are
        // written anew for each.
        agentsState(model).setAgentsSetUp(c.setUp ? std::set<LoopSource>{c.source} : std::set<LoopSource>{});
        agentsState(model).setPromptsInARow({{q("s1"), c.prompts}});
        // On for every row, which leaves the answer of `isAtAgent` as the only difference in the
        // terminal row.
        coreState(model).mutatePrefs([&](Preferences& p) { p.quietAtTerminal = true; });
        agentsState(model).isAtAgent = [&] { return c.atTerminal; };
        EXPECT_EQ(agents::mayHoldForNextPrompt(model, q("s1"), c.source), c.held) << c.name;
        const Loop card = agentCard("agent-wait:s1", c.source);
        // This depends on the count alone: it stays false in the rows refused for other reasons,
        // such as hooks not set up.
        EXPECT_EQ(agents::reachedPromptsInARow(model, card), c.prompts >= 8) << c.name;
    }
}

TEST_F(NextAgent, TheHeldCardGetsTheQuickAnswersOfTheSessionsLastMessage) {
    struct Case {
        const char* name;
        std::optional<const char*> lastMessage;
        std::optional<const char*> detail;
        // No entry and an empty entry are different results: a message without an offer stores an
        // empty list, while a card with no text at all stores nothing.
        std::optional<TextList> written; // none: no entry at all
    };
    // In the first row the detail "No." makes no offer, so getting the quick answers proves that
    // the session's message wins over the detail.
    const Case cases[] = {
        {"the last message offers", "Tests pass. Want me to commit?", "No.", kQuick},
        {"the detail when no message was kept", std::nullopt, "Shall I push?", kQuick},
        {"a message without an offer writes an empty list", "All done.", std::nullopt, TextList{}},
        {"neither: nothing written", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Loop card = agentCard("agent-wait:s1", LoopSource::claudeCode);
        if (c.detail)
            card.agent->detail = q(*c.detail);
        coreState(model).setLoops({card});
        // Without these resets the last row would still find the message "All done." from the row
        // before it, and an entry where none is expected.
        agentsState(model).lastAgentMessage.clear();
        if (c.lastMessage) agentsState(model).lastAgentMessage[q("s1")] = q(*c.lastMessage);
        agentsState(model).setNextPromptSuggestions({});
        agents::suggestNextPrompt(model, q("agent-wait:s1"));
        const auto& all = agentsState(model).nextPromptSuggestions();
        const auto it = all.find(q("agent-wait:s1"));
        // This has to be an ASSERT: it leaves the test before `it` is dereferenced when the entry
        // is missing.
        ASSERT_EQ(it != all.end(), c.written.has_value()) << c.name;
        if (c.written) {
            EXPECT_EQ(it->second, *c.written) << c.name;
        }
    }
    // A card that is not there gets nothing.
    agents::suggestNextPrompt(model, q("agent-wait:gone"));
    EXPECT_FALSE(agentsState(model).nextPromptSuggestions().contains(q("agent-wait:gone")));
}

TEST_F(NextAgent, TheHotKeyWalksTheWaitingCardsAndSaysWhenThereIsNone) {
    Loop mail = test::loop(q("mail"));
    Loop drafted = test::loop(q("drafted"));
    drafted.agentDraft = AgentDraft{};
    Loop closed = agentCard("closed", LoopSource::claudeCode);
    closed.status = LoopStatus::done;
    coreState(model).setLoops({agentCard("claude", LoopSource::claudeCode), mail, drafted, closed,
                               agentCard("codex", LoopSource::codex, "s2")});
    QStringList listed;
    // The expected order is taken from `needsYou` rather than from the order the cards were set
    // in, so the test requires the waiting cards to be that list filtered, not sorted again.
    for (const Loop& l : needsYou(model))
        listed << l.id;
    QStringList waiting;
    for (const Loop& l : agents::agentsWaiting(model))
        waiting << l.id;
    QStringList expected;
    for (const QString& id : listed)
        if (id != q("mail") && id != q("closed"))
            expected << id;
    // A mail card with an agent's draft counts; a closed agent card does not.
    EXPECT_EQ(waiting, expected);
    // Guards the indexing below, and keeps two empty lists from passing as equal.
    ASSERT_EQ(waiting.size(), 3);

    // Nothing focused: the first; then each in turn, round to the first.
    QStringList focused;
    // Four steps over three cards, so the last one shows the wrap back to the first.
    for (int i = 0; i < 4; ++i) {
        agents::goToNextAgent(model);
        focused << coreState(model).focusedLoopID().value_or(QString());
    }
    EXPECT_EQ(focused, (QStringList{waiting[0], waiting[1], waiting[2], waiting[0]}));
    EXPECT_FALSE(coreState(model).toast());

    // No agent waits: the toast, and the focus stays.
    coreState(model).setLoops({mail});
    // Focus is put on a card that is not an agent's, so that a lost or moved focus would show.
    coreState(model).setFocusedLoopID(q("mail"));
    // The plain focus call only reports failure; the toast is checked after `goToNextAgent`.
    EXPECT_FALSE(agents::focusNextAgent(model));
    agents::goToNextAgent(model);
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_EQ(coreState(model).toast()->text, q("No coding agent is waiting on you"));
    EXPECT_FALSE(coreState(model).toast()->canUndo());
    EXPECT_EQ(coreState(model).focusedLoopID(), q("mail"));
}

// Suggestions arrive in two stages: the quick answers at once, then the served proposals merged
// behind them. The second pass lets the card go between the stages, and the reply must then not
// bring its entry back.
TEST(NextPromptFromTheModel, ProposalsFollowTheQuickAnswersWhileTheCardIsHeld) {
    const QString relay = QStringLiteral("/brenvix/api/ai/responses");
    const QString card = QStringLiteral("agent-wait:s1");
    for (const bool released : {false, true}) {
        test::ServedModel w;
        AppModel& model = *w.model;
        w.agree(true);
        sourcesState(model).setSecrets({{QString(Keychain::brenvixSession), "sess-1"}});
        // Inside the raw string \n stays an escape for the JSON parser, which turns it into line
        // breaks between the numbered proposals. The first repeats a quick answer in lower case,
        // and the third is one too many, so only "Run the tests" should be added.
        w.server.on("POST", relay,
                    test::FakeHttpServer::Reply::json(
                        200, R"({"output":[{"type":"message","content":[{"type":"output_text",)"
                             R"("text":"1. yes, go ahead\n2. Run the tests\n3. Open a PR"}]}]})"));
        Loop held = test::loop(card, LoopKind::waiting, LoopSource::claudeCode);
        held.counterpart = QStringLiteral("Claude Code");
        AgentRef agent;
        agent.sessionId = QStringLiteral("s1");
        held.agent = agent;
        coreState(model).setLoops({held});
        agentsState(model).setHeldForPrompt({card});
        agentsState(model).lastAgentMessage[QStringLiteral("s1")] =
            QStringLiteral("Done. Want me to push it?");
        agents::suggestNextPrompt(model, card);
        // Checked before the loop below processes events, so the quick answers must not depend on
        // the reply.
        EXPECT_EQ(agentsState(model).nextPromptSuggestions().at(card), kQuick);
        if (released) { // as the bridge lets the hold go
            agentsState(model).setHeldForPrompt({});
            agentsState(model).setNextPromptSuggestions({});
        }
        // Until the answer was applied (or, released, for a while after it came).
        const auto merged = [&] {
            const auto& all = agentsState(model).nextPromptSuggestions();
            // The quick answers alone make two, so a size of three means the proposals have been
            // merged.
            return all.contains(card) && all.at(card).size() == 3;
        };
        QElapsedTimer waited;
        waited.start();
        // When held, the loop stops as soon as the merge shows, with 5 s as the limit. When
        // released, no merge is expected, so it runs the full 500 ms to give a late reply time to
        // do harm.
        while (!merged() && waited.elapsed() < (released ? 500 : 5000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One request is expected in both passes; otherwise the released pass could succeed merely
        // because nothing had been asked.
        ASSERT_EQ(w.server.count(relay), 1) << released;
        const auto& all = agentsState(model).nextPromptSuggestions();
        if (released) {
            EXPECT_FALSE(all.contains(card)); // the late answer is dropped
        } else {
            ASSERT_TRUE(all.contains(card));
            EXPECT_EQ(all.at(card), (TextList{q("Yes, go ahead"), q("Not yet"), q("Run the tests")}));
        }
    }
}

} // namespace
} // namespace brx
