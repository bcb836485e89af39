// Which agent a chat uses, what the picker offers and says, the readiness
// check and its probe, and the consent line.

#include "chat/ChatAgentChoice.h"
#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatSession.h"

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::chat_agent_choice_test {

using namespace brx::chat;
using R = ChatAgentReadiness;
constexpr auto claude = ChatAgent::claudeCode, codex = ChatAgent::codex, grok = ChatAgent::grok,
               antigravity = ChatAgent::antigravity;

// The hub is built straight in the caller's variable, so this works even if a ChatHub can be
// neither copied nor moved.
ChatHub emptyHub() { return ChatHub(std::make_unique<ChatLibrary>(std::nullopt, [] { return Timestamp{}; })); }

Preferences prefs(std::optional<QString> codingAgent = std::nullopt, bool antigravityOffered = false) {
    Preferences p;
    p.codingAgent = std::move(codingAgent);
    p.chatOffersAntigravity = antigravityOffered;
    return p;
}

TEST(ChatAgentChoice, AgentOfANewThread) {
    ChatHub hub(std::make_unique<ChatLibrary>(std::nullopt, [] { return Timestamp{}; }));
    EXPECT_EQ(chatAgent(hub, prefs()), claude);
    EXPECT_EQ(chatAgent(hub, prefs("codex")), codex);
    // The stored name has to match exactly; an unknown one falls back to Claude Code.
    EXPECT_EQ(chatAgent(hub, prefs("Codex")), claude);
    // The fields are the chosen agent, the preferred agent the choice was made under, and whether
    // the user picked it. A pick of Antigravity counts only while the preferences offer it; until
    // then the preference decides.
    hub.agentChoice = ChatAgentChoice{antigravity, claude, true};
    EXPECT_EQ(chatAgent(hub, prefs("codex")), codex);
    EXPECT_EQ(chatAgent(hub, prefs("codex", true)), antigravity);
    hub.agentChoice = ChatAgentChoice{grok, claude, true};
    EXPECT_EQ(chatAgent(hub, prefs()), grok);
}

TEST(ChatAgentChoice, OfferedAgentsAndTheirLabels) {
    ChatHub hub(std::make_unique<ChatLibrary>(std::nullopt, [] { return Timestamp{}; }));
    // With nothing checked yet only Claude Code and Codex are offered, even though the preference
    // allows Antigravity.
    EXPECT_EQ(offeredChatAgents(hub, prefs(std::nullopt, true)), (std::vector{claude, codex}));
    hub.agentReadiness = {{claude, R::signedOut}, {codex, R::ready}, {grok, R::signedOut}, {antigravity, R::ready}};
    // Being signed out does not hide Grok, since the user can still sign in. Antigravity is ready
    // here but stays hidden without its preference.
    EXPECT_EQ(offeredChatAgents(hub, prefs()), (std::vector{claude, codex, grok}));
    EXPECT_EQ(offeredChatAgents(hub, prefs(std::nullopt, true)), (std::vector{claude, codex, grok, antigravity}));
    hub.agentReadiness[grok] = R::notInstalled;
    EXPECT_EQ(offeredChatAgents(hub, prefs()), (std::vector{claude, codex}));
    // An agent noted as signed out in a chat is offered again, even though the last check did not
    // find it installed.
    hub.signedOut = {grok};
    EXPECT_EQ(offeredChatAgents(hub, prefs()), (std::vector{claude, codex, grok}));

    // The reason is added only when the choice was automatic, differs from the preferred agent,
    // and the label is for the chosen agent. The other rows each break one of these conditions,
    // the last by having no choice at all.
    const struct {
        std::optional<ChatAgentChoice> choice;
        std::optional<R> claudeReadiness;
        ChatAgent labelled;
        const char* label;
    } rows[] = {
        {ChatAgentChoice{codex, claude, false}, R::signedOut, codex, "Codex · Claude Code isn't signed in"},
        {ChatAgentChoice{codex, claude, false}, R::notInstalled, codex, "Codex · Claude Code isn't on this computer"},
        {ChatAgentChoice{codex, claude, false}, R::signedOut, claude, "Claude Code"},
        {ChatAgentChoice{codex, claude, false}, R::signedOut, grok, "Grok Build"},
        {ChatAgentChoice{codex, claude, true}, R::signedOut, codex, "Codex"},
        {ChatAgentChoice{claude, claude, false}, R::ready, claude, "Claude Code"},
        {std::nullopt, R::signedOut, codex, "Codex"},
    };
    for (const auto& row : rows) {
        ChatHub labelled = emptyHub();
        labelled.agentChoice = row.choice;
        if (row.claudeReadiness) labelled.agentReadiness[claude] = *row.claudeReadiness;
        EXPECT_EQ(chatAgentLabel(labelled, row.labelled), QString::fromUtf8(row.label)) << row.label;
    }
}

TEST(ChatAgentChoice, TheOtherReadyAgent) {
    ChatHub hub = emptyHub();
    EXPECT_EQ(otherReadyChatAgent(hub, grok), std::nullopt); // Claude Code unsettled
    hub.agentReadiness = {{claude, R::ready}, {codex, R::ready}};
    EXPECT_EQ(otherReadyChatAgent(hub, grok), claude);
    EXPECT_EQ(otherReadyChatAgent(hub, claude), codex);
    EXPECT_EQ(otherReadyChatAgent(hub, codex), claude);
    // A sign-out noted in a chat outweighs the readiness of the last check: Claude Code still
    // stands as ready there but is no longer suggested.
    hub.signedOut = {claude};
    EXPECT_EQ(otherReadyChatAgent(hub, codex), std::nullopt);
}

TEST(ChatAgentChoice, ConsentLines) {
    // The flag decides what is said to be sent: the questions alone, or the list and today's
    // meetings. The name is that of the company behind the agent.
    EXPECT_EQ(chatConsentLine(codex, false), "Agree above to sending OpenAI your questions first, or choose another agent.");
    EXPECT_EQ(chatConsentLine(grok, true),
              "Agree above to sending xAI your list and today's meetings first, or choose another agent.");
    EXPECT_EQ(chatConsentLine(claude, true),
              "Agree above to sending Anthropic your list and today's meetings first, or choose another agent.");
    EXPECT_EQ(chatConsentLine(antigravity, false),
              "Agree above to sending Google your questions first, or choose another agent.");
}

// A finder and sign-in test that count their calls. While `hold` is set,
// each finder waits until `waitFor` finders wait together, or until
// release().
struct Lookups {
    // Where each agent is found. One that is missing here counts as not installed.
    std::map<ChatAgent, QString> installed;
    std::set<ChatAgent> signedIn;
    bool hold = false;
    std::size_t waitFor = 0;
    // Counted as soon as a lookup is called, before any waiting, so a held finder is already in
    // `finds`.
    int finds = 0, asks = 0;
    std::vector<std::coroutine_handle<>> held{};

    struct Held {
        Lookups* lookups;
        bool await_ready() const noexcept { return !lookups->hold; }
        // Runs only while `hold` is set. With `waitFor` at 0 the count never matches, since it is
        // at least 1 here, and the finders wait for an explicit release().
        void await_suspend(std::coroutine_handle<> h) {
            lookups->held.push_back(h);
            if (lookups->held.size() == lookups->waitFor) lookups->release();
        }
        void await_resume() const noexcept {}
    };
    void release() {
        hold = false;
        // `held` is emptied before anything resumes, and `hold` is already off, so a finder called
        // from now on passes straight through. The timers resume each one from the event loop and
        // not from inside the await_suspend() of the last finder to arrive.
        for (std::coroutine_handle<> h : std::exchange(held, {}))
            QTimer::singleShot(0, [h] { h.resume(); });
    }
    // The returned function points back to this object, so the Lookups must stay in place while it
    // is in use. The coroutine also reads `this` through the function object, which therefore has
    // to live until the task is done.
    AgentFinder finder() {
        return [this](ChatAgent agent) -> QCoro::Task<std::optional<Url>> {
            ++finds;
            co_await Held{this};
            const auto found = installed.find(agent);
            if (found == installed.end()) co_return std::nullopt;
            co_return Url(found->second);
        };
    }
    SignInTest test() {
        return [this](ChatAgent agent, Url) -> QCoro::Task<bool> {
            ++asks;
            co_return signedIn.contains(agent);
        };
    }
};

// Runs a task to its end, noting its result where `out` points.
template <class T> QCoro::Task<> into(QCoro::Task<T> task, std::optional<T>* out) { *out = co_await std::move(task); }
// A Task<> has no result to store, so a flag says that it ended. With either form a test can spin
// the event loop and watch for the end.
QCoro::Task<> into(QCoro::Task<> task, bool* done) {
    co_await std::move(task);
    *done = true;
}

TEST(ChatAgentProbe, AgentsSideBySide) {
    // Every finder waits until all four wait: the probes run side by side.
    Lookups lookups{{{claude, "/c"}, {grok, "/g"}}, {claude}, true, 4};
    std::optional<std::map<ChatAgent, R>> readiness;
    QCoro::Task<std::map<ChatAgent, R>> probing =
        probeChatAgents({claude, codex, grok, antigravity}, lookups.finder(), false, lookups.test());
    QCoro::Task<> waiting = into(std::move(probing), &readiness);
    ASSERT_TRUE(test::spinUntil([&] { return readiness.has_value(); }, 3000));
    // Grok is found but not in `signedIn`, so it is signed out. The two without a path are not
    // installed.
    EXPECT_EQ(*readiness, (std::map<ChatAgent, R>{
                             {claude, R::ready}, {codex, R::notInstalled}, {grok, R::signedOut},
                             {antigravity, R::notInstalled}}));

    // With the third argument true the sign-in test is left out: Codex is ready because it is
    // found, though nobody is signed in, and `asks` stays at 0.
    Lookups skipping{{{codex, "/x"}}, {}};
    EXPECT_EQ(test::finish(probeChatAgents({claude, codex}, skipping.finder(), true, skipping.test())),
              (std::map<ChatAgent, R>{{claude, R::notInstalled}, {codex, R::ready}}));
    EXPECT_EQ(skipping.asks, 0);
    EXPECT_TRUE(test::finish(probeChatAgents({}, skipping.finder(), false, skipping.test())).empty());
}

class ChatAgentCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Preferences p = coreState(model).prefs();
        // In demo mode every agent is ready without a lookup, so it has to be off for the finder
        // and the sign-in test to be asked at all.
        p.demoMode = false;
        coreState(model).setPrefs(p);
        agentsState(model).findChatBinary = lookups.finder();
        agentsState(model).isChatAgentSignedIn = lookups.test();
        test::setNow(model, Timestamp{800000000});
    }
    ChatHub& hub() { return agentsState(model).chats(); }
    void check(ChatAgentCheck mode) { test::finish(checkChatAgents(model, mode)); }

    // Declared before the model, so it is destroyed after it: the model holds functions that point
    // here. Claude Code and Codex are installed, and only Codex is signed in.
    Lookups lookups{{{claude, "/c"}, {codex, "/x"}}, {codex}};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(ChatAgentCheckTest, ChoosesTheOtherAgentWhenThePreferredOneIsSignedOut) {
    check(ChatAgentCheck::ifUnsettled);
    EXPECT_EQ(hub().agentReadiness,
              (std::map<ChatAgent, R>{{claude, R::signedOut}, {codex, R::ready}, {grok, R::notInstalled}}));
    // Claude Code is preferred but signed out, so Codex takes its place. The choice keeps the
    // preferred agent and is not marked as the user's.
    EXPECT_EQ(hub().agentChoice, (ChatAgentChoice{codex, claude, false}));
    EXPECT_EQ(hub().agentsCheckedAt, Timestamp{800000000});
    EXPECT_FALSE(hub().checkingAgent);
    EXPECT_EQ(lookups.finds, 3); // Antigravity is not offered

    // Settled: no second check until it is stale.
    check(ChatAgentCheck::ifUnsettled);
    // 30 seconds after the check it is still fresh; at 61 seconds it is stale, and the three
    // finders are asked once more, which makes 6.
    test::setNow(model, Timestamp{800000030});
    check(ChatAgentCheck::ifStale);
    EXPECT_EQ(lookups.finds, 3);
    test::setNow(model, Timestamp{800000061});
    check(ChatAgentCheck::ifStale);
    EXPECT_EQ(lookups.finds, 6);
}

TEST_F(ChatAgentCheckTest, AUserPickStandsUntilThePreferenceChanges) {
    // A pick by the user, made while Claude Code was preferred. It stands even though that agent
    // is signed out and Codex is ready.
    hub().agentChoice = ChatAgentChoice{claude, claude, true};
    hub().agentReadiness = {{claude, R::signedOut}, {codex, R::ready}};
    applyAutomaticChatAgent(model);
    EXPECT_EQ(hub().agentChoice, (ChatAgentChoice{claude, claude, true}));

    Preferences p = coreState(model).prefs();
    p.codingAgent = QStringLiteral("codex");
    coreState(model).setPrefs(p);
    // The preference no longer matches the one stored in the pick, so the pick is dropped. The new
    // choice is automatic and stores Codex as the preferred agent.
    applyAutomaticChatAgent(model);
    EXPECT_EQ(hub().agentChoice, (ChatAgentChoice{codex, codex, false}));

    // The preferred agent unsettled and the other one unknown: the preferred.
    hub().agentReadiness.clear();
    p.codingAgent.reset();
    coreState(model).setPrefs(p);
    applyAutomaticChatAgent(model);
    EXPECT_EQ(hub().agentChoice, (ChatAgentChoice{claude, claude, false}));
}

TEST_F(ChatAgentCheckTest, OneCheckAtATimeAndDemoModeFindsEveryAgent) {
    // `waitFor` is 0 here, so the first check stays under way until release() and the second one
    // is sure to meet it.
    lookups.hold = true;
    hub().signedOut = {claude};
    bool firstDone = false;
    QCoro::Task<> first = into(checkChatAgents(model, ChatAgentCheck::again), &firstDone);
    // Both hold before any event is let in: the check marks itself as running and clears
    // `signedOut` at once, not when it ends.
    EXPECT_TRUE(hub().checkingAgent);
    EXPECT_TRUE(hub().signedOut.empty());
    // Set as a trace: a second check that really began would clear it, as the first one did.
    hub().signedOut = {grok};
    check(ChatAgentCheck::again); // dropped: signedOut stays as it is
    EXPECT_EQ(hub().signedOut, std::set<ChatAgent>{grok});
    lookups.release();
    ASSERT_TRUE(test::spinUntil([&] { return firstDone; }, 3000));
    EXPECT_EQ(lookups.finds, 3);

    Preferences p = coreState(model).prefs();
    p.demoMode = true;
    p.chatOffersAntigravity = true;
    coreState(model).setPrefs(p);
    check(ChatAgentCheck::again);
    EXPECT_EQ(hub().agentReadiness, (std::map<ChatAgent, R>{
                                        {claude, R::ready}, {codex, R::ready}, {grok, R::ready}, {antigravity, R::ready}}));
    // Still 3, so demo mode reports all four agents as ready without calling the finder. This
    // check also clears the Grok entry left in `signedOut`.
    EXPECT_EQ(lookups.finds, 3);
    EXPECT_TRUE(hub().signedOut.empty());
}

TEST_F(ChatAgentCheckTest, SnapshotConsentGoesIntoTheSettings) {
    // Claude Code needs no consent of its own. Agreeing for Codex below stores nothing either, and
    // agreeing twice for Grok stores it once.
    EXPECT_TRUE(hasSnapshotConsent(coreState(model).prefs(), claude));
    EXPECT_FALSE(hasSnapshotConsent(coreState(model).prefs(), grok));
    agreeToSnapshot(model, grok);
    agreeToSnapshot(model, grok);
    agreeToSnapshot(model, codex);
    EXPECT_EQ(coreState(model).prefs().chatSnapshotConsent, TextList{"grok"});
    EXPECT_TRUE(hasSnapshotConsent(coreState(model).prefs(), grok));
    EXPECT_FALSE(hasSnapshotConsent(coreState(model).prefs(), antigravity));

    EXPECT_TRUE(agentsReadList(model));
    // A managed value decides over the user's setting, which allowed reading the list just above.
    // No value for a key leaves the setting in charge.
    listState(model).managed = [](const QString& key) -> std::optional<bool> {
        return key == u"AgentsReadList" ? std::optional(false) : std::nullopt;
    };
    EXPECT_FALSE(agentsReadList(model));
}

TEST_F(ChatAgentCheckTest, APickAgainstTheSavedThreadOfAScopeStartsANewChat) {
    // The scope's latest thread answers with Claude Code and no session of
    // it is live; new chats would use Codex.
    const ChatScope scope = ChatScope::everything();
    ChatThread saved = newChatThread(scope, claude, Timestamp{800000000});
    saved.title = QStringLiteral("Earlier");
    hub().library().save(saved);
    hub().agentChoice = ChatAgentChoice{codex, claude, false};
    ASSERT_TRUE(hub().sessions.empty());

    // A thread keeps the agent it began with, so picking Codex cannot turn the saved Claude Code
    // thread over to it. The scope opens a new thread instead, and the saved one stays in the
    // library.
    chooseChatAgent(model, codex, scope);
    const std::shared_ptr<ChatSession> session = chatSession(model, scope);
    ASSERT_TRUE(session);
    EXPECT_NE(session->thread().id, saved.id);
    EXPECT_EQ(session->thread().agent, codex);
    EXPECT_TRUE(hub().library().thread(saved.id));
}

} // namespace brx::chat_agent_choice_test
