// The coding agents' work on cards: the work id a card is named by, finding
// a card from the id an agent sends back, which agent and session belong to
// a card, and merging the steps an agent hands back.

#include "triage/WorkingAgent.h"

#include "agents/HandoffRequest.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "model/records/SendReport.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "ui/Notifier.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::working_agent_test {
namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Null means no value, while an empty text stays a value that is present but empty. The rows below
// rely on that difference.
std::optional<QString> opt(const char* s) { return s ? std::optional<QString>(q(s)) : std::nullopt; }

TEST(AgentWork, TheWorkIdIsTheFirstFourBytesOfTheCardIdsDigest) {
    // The first bytes of each id's SHA-256 digest, the last over its UTF-8
    // bytes (c3 a9).
    const struct {
        // The accented id tells encodings apart: hashing its Latin-1 or UTF-16 bytes would give
        // other digits than the ones expected.
        const char* card;
        const char* work;
    } rows[] = {{"abc", "brenvix-ba7816bf"}, {"", "brenvix-e3b0c442"}, {"\u00e9", "brenvix-4a99557e"}};
    for (const auto& r : rows)
        EXPECT_EQ(triage::agentWorkID(q(r.card)), q(r.work)) << r.card;
}

TEST(AgentWork, AnAgentsIdFindsOnlyAnOpenPromiseOrACardItRunsOn) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    coreState(model).savingStopped = true;
    Loop done = test::loop(q("done"), Loop::Kind::promise);
    done.status = Loop::Status::done;
    Loop demo = test::loop(q("demo"), Loop::Kind::promise);
    demo.isDemo = true;
    Loop run = test::loop(q("run"));
    // This card is a plain reply, which would not be found by itself. The run is what makes it
    // reachable through its work id.
    run.agentRun = AgentRun{q("codex"), q("s"), q("/w"), Timestamp{0}};
    coreState(model).setLoops(
        {test::loop(q("abc"), Loop::Kind::promise), done, demo, test::loop(q("reply")), run});
    // Builds the id with the function under use, so these rows are well formed and can only fail
    // to match because of the card's state, not its spelling.
    const auto idOf = [](const char* card) { return triage::agentWorkID(q(card)); };
    // The first row spells out the id of "abc" in capitals with spaces and a line break around it,
    // so matching must trim and ignore case. The prefix is still required: the bare digits find
    // nothing.
    const struct {
        const char* name;
        std::optional<QString> given;
        const char* found;
    } rows[] = {
        {"an open promise, written loosely", q("  BRENVIX-BA7816BF\n"), "abc"},
        {"the digits without the prefix", q("ba7816bf"), nullptr},
        {"no id", std::nullopt, nullptr},
        {"a done card", idOf("done"), nullptr},
        {"a sample card", idOf("demo"), nullptr},
        {"a reply no agent runs on", idOf("reply"), nullptr},
        {"a reply an agent runs on", idOf("run"), "run"},
        {"no such card", idOf("gone"), nullptr},
    };
    for (const auto& r : rows) {
        const std::optional<Loop> card = triage::loopForAgentWork(model, r.given);
        // Both sides are optional ids, so a card that is not found compares equal to a row whose
        // expected card is null.
        EXPECT_EQ(card ? std::optional<QString>(card->id) : std::nullopt, opt(r.found)) << r.name;
    }
}

TEST(AgentWork, TheWorkingAgentAndItsSessionComeFromTheRunThenThePromise) {
    // The run's session is read only when a run agent is given, so rows without a run pass an
    // empty text for it. The promise is set on every card, even when it holds neither a session
    // nor an agent.
    const auto card = [](const char* runAgent, const char* runSession, std::optional<AgentSessionRef> session,
                         const char* workAgent) {
        Loop l = test::loop(q("p"), Loop::Kind::promise);
        if (runAgent)
            l.agentRun = AgentRun{q(runAgent), q(runSession), q("/run"), Timestamp{0}};
        PromiseRef promise;
        promise.agentSession = std::move(session);
        promise.workAgent = opt(workAgent);
        l.promise = promise;
        return l;
    };
    const AgentSessionRef cursorSession{LoopSource::cursor, q("c1"), q("/c")};
    const AgentSessionRef emptySession{LoopSource::cursor, q(""), q("/c")};
    using S = LoopSource;
    // A run decides the agent even when its name is not known: the third field is then claudeCode,
    // not the codex named by the promise. The session is looked up separately, so a codex run
    // without a session id gives codex together with the promise's cursor session. A session with
    // an empty id still tells the agent but is not returned as a session.
    const struct {
        const char* name;
        Loop card;
        LoopSource agent;
        std::optional<AgentSessionRef> session;
    } rows[] = {
        {"a run by codex", card("codex", "r1", cursorSession, nullptr), S::codex,
         AgentSessionRef{S::codex, q("r1"), q("/run")}},
        {"a run by no known agent", card("claude", "r1", cursorSession, "codex"), S::claudeCode,
         AgentSessionRef{S::claudeCode, q("r1"), q("/run")}},
        {"a run without a session falls back to the promise's", card("codex", "", cursorSession, nullptr), S::codex,
         cursorSession},
        {"the promise's work agent", card(nullptr, "", std::nullopt, "cursor"), S::cursor, std::nullopt},
        {"a session without an id", card(nullptr, "", emptySession, nullptr), S::cursor, std::nullopt},
        {"nothing known", card(nullptr, "", std::nullopt, "nobody"), S::claudeCode, std::nullopt},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(triage::workingAgent(r.card), r.agent) << r.name;
        EXPECT_EQ(triage::agentSession(r.card), r.session) << r.name;
    }
}

// A step as an agent sends it, with raw text that may have stray spaces, blanks or an unusable
// link. Its counterpart below builds the step as a card stores it.
HandoffRequest::Step given(const char* title, const char* detail = nullptr, const char* link = nullptr,
                           const char* copy = nullptr) {
    return HandoffRequest::Step{q(title), opt(detail), opt(link), opt(copy), {}};
}

// Text is stored exactly as given here, so expected steps must be written already trimmed.
HandoffStep kept(const char* title, const char* detail = nullptr, const char* link = nullptr,
                 const char* copy = nullptr) {
    HandoffStep step;
    step.title = q(title);
    step.detail = opt(detail);
    // The link is built only from a given text, so that a step without one has no link at all
    // instead of an empty one.
    if (link)
        step.link = Url(q(link));
    step.copy = opt(copy);
    return step;
}

AgentDraft draftSaying(const char* text) {
    AgentDraft draft;
    draft.text = q(text);
    return draft;
}

struct Handoff : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;

    Handoff() {
        coreState(model).savingStopped = true;
        // Notifications are collected here in the order they are delivered, which lets the tests
        // count them and read their title, body and weight.
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
        Loop card = test::loop(q("promise:1"), Loop::Kind::promise);
        // The angle brackets must reach the notification's body unchanged, as the expected texts
        // further down show.
        card.title = q("Send the <deck>");
        coreState(model).setLoops({card});
    }
    // Looks the card up anew on each call and returns a copy, so it shows what the model holds
    // now. The card must still be listed, because the result is read without a check.
    Loop card() const { return *findLoop(model, q("promise:1")); }
    // Hands over the steps as codex, on the card as it currently stands. Drafts are keyed by the
    // position of their step in the request, starting at 0.
    Loop merge(std::vector<HandoffRequest::Step> steps, std::map<qsizetype, AgentDraft> drafts = {}) {
        HandoffRequest request;
        request.title = q("Deck");
        request.steps = std::move(steps);
        return triage::mergeHandoffSteps(model, request, LoopSource::codex, card(), drafts);
    }
};

TEST_F(Handoff, StepsMergeByTitleAndKeepWhatALaterHandOffLeavesOut) {
    // A step already done, with a draft of its own. A later hand-off may add details to it but
    // must not reopen it or replace that draft.
    HandoffStep done = kept("Send it", "old", nullptr, nullptr);
    done.doneAt = Timestamp{5};
    done.draft = draftSaying("sent draft");
    changeLoop(model, q("promise:1"), [&](Loop& l) {
        l.steps = HandoffStepList{kept("Review", "first look", "https://a.example/1", "copy 1"), done};
    });
    // Two ids are stored so the test can see that a hand-off clears the mark of its own card and
    // leaves the other one.
    agentsState(model).setGoAheadSent({q("promise:1"), q("other")});

    // Titles match after trimming and without regard to case, so five given steps become four.
    // Blank or absent fields keep what was stored: "REVIEW" keeps its detail and copy text but
    // takes the new link. The second "tell ana" completes the first, whose script link was
    // dropped, and keeps its detail and draft. A link without a host is dropped too, but its step
    // stays.
    const Loop merged = merge(
        {
            given("  REVIEW \n", "  ", "HTTPS://b.example/2 ", nullptr),
            given("send it", "new detail"),
            given(" Tell Ana ", " by noon ", "javascript:alert(1)", "  "),
            given("tell ana", nullptr, "https://c.example/3"),
            given("Open the file", nullptr, "https:///nohost"),
        },
        {{1, draftSaying("newer draft")}, {2, draftSaying("to Ana")}});

    // Starts as a copy of the done step and changes only the detail, so the done time and "sent
    // draft" are expected to survive the newer draft at position 1.
    HandoffStep sendIt = done;
    sendIt.detail = q("new detail");
    HandoffStep tellAna = kept("Tell Ana", "by noon", "https://c.example/3");
    tellAna.draft = draftSaying("to Ana");
    // Stored steps come first under their stored titles, followed by the new ones in the order
    // they were handed over.
    const HandoffStepList expected{kept("Review", "first look", "HTTPS://b.example/2", "copy 1"), sendIt, tellAna,
                                   kept("Open the file")};
    // Ends the test if there is no list, because the next line reads through the optional.
    ASSERT_TRUE(merged.steps);
    EXPECT_EQ(*merged.steps, expected);
    // The merge must also write the steps to the listed card, not just to the copy it returns.
    EXPECT_EQ(card().steps, merged.steps);
    EXPECT_EQ(agentsState(model).goAheadSent(), TextSet{q("other")});
    // Not the first hand-off: nobody is told.
    EXPECT_TRUE(posted.empty());
}

TEST_F(Handoff, OnlyTheFirstHandOffTellsTheUserInEitherLook) {
    // The count in the text is taken after merging, so "Review" and "review" together are
    // announced as one step. In the simple look the card's own line becomes the title and the
    // count moves into the body.
    const struct {
        const char* name;
        bool simple;
        std::vector<HandoffRequest::Step> steps;
        const char* title; // none: the card's notification line
        const char* body;
    } rows[] = {
        {"one step", false, {given("Review")}, "Codex handed you a step", "For \u201CSend the <deck>\u201D"},
        {"two steps", false, {given("Review"), given("Send")}, "Codex handed you 2 steps",
         "For \u201CSend the <deck>\u201D"},
        {"the same title twice is one step", false, {given("Review"), given("review")}, "Codex handed you a step",
         "For \u201CSend the <deck>\u201D"},
        {"simple look", true, {given("Review"), given("Send")}, nullptr, "Codex handed you 2 steps"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        posted.clear();
        // Without stored steps the next merge counts as a first hand-off again. Leaving out this
        // reset would make every row after the first stay silent.
        changeLoop(model, q("promise:1"), [](Loop& l) { l.steps.reset(); });
        coreState(model).mutatePrefs([&](Preferences& p) { p.simpleWindow = r.simple; });
        merge(r.steps);
        // An assertion, since the lines below read the first notification and there has to be one.
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].identifier, q("promise:1"));
        EXPECT_EQ(posted[0].title, r.title ? q(r.title) : Notifier::loopText(card()));
        EXPECT_EQ(posted[0].body, q(r.body));
        EXPECT_EQ(posted[0].weight, Notifier::Weight::needsYou);
        // The card now has steps, so even a new title adds no second notification.
        merge({given("Another")});
        EXPECT_EQ(posted.size(), 1u);
    }
}

TEST_F(Handoff, InAMeetingOnlyAnAgentsOwnCardIsToldWithSound) {
    // With a meeting under way, the promise card's notification drops from needsYou, the weight
    // the previous test expects, to news. The agent's own card keeps needsYou.
    listState(model).notifier->inMeeting = [] { return true; };
    const struct {
        const char* card;
        Notifier::Weight weight;
    } rows[] = {{"promise:1", Notifier::Weight::news}, {"agent:run", Notifier::Weight::needsYou}};
    for (const auto& r : rows) {
        posted.clear();
        // The fixture lists just the promise card, so the agent's card is added before its turn.
        // Neither card has steps yet, which makes each merge a first hand-off that is announced.
        if (!findLoop(model, q(r.card)))
            addLoop(model, test::loop(q(r.card), Loop::Kind::handoff, LoopSource::claudeCode));
        HandoffRequest request;
        request.steps = {given("Review")};
        triage::mergeHandoffSteps(model, request, LoopSource::claudeCode, *findLoop(model, q(r.card)), {});
        ASSERT_EQ(posted.size(), 1u) << r.card;
        EXPECT_EQ(posted[0].weight, r.weight) << r.card;
    }
}

TEST_F(Handoff, ACardNoLongerListedIsGivenBackAsPassed) {
    // Built but never added to the model, like a card that was removed while the agent was still
    // working on it.
    const Loop gone = test::loop(q("gone"), Loop::Kind::promise);
    HandoffRequest request;
    request.steps = {given("Review")};
    const Loop back = triage::mergeHandoffSteps(model, request, LoopSource::codex, gone, {});
    // The handed steps are not merged into the returned card either; it equals the one passed in.
    EXPECT_EQ(back, gone);
    // Just the fixture's card is listed, so the merge did not put the missing one back.
    EXPECT_EQ(coreState(model).loops().size(), 1u);
}

} // namespace
} // namespace brx::working_agent_test
