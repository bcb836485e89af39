/*
 * Settles which agent a chat talks to and keeps that decision in step with what is known of the
 * agents. checkChatAgents probes them side by side, stores the readiness map on the ChatHub and
 * hands over to applyAutomaticChatAgent, which writes hub.agentChoice; chooseChatAgent writes the
 * same field for a user's pick. The small query functions read that shared hub state and the
 * Preferences without changing them. Readiness has to be stored before the automatic choice runs,
 * because the choice is made from it.
 */
#include "chat/ChatAgentChoice.h"

#include "chat/ChatAgents.h"
#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "foundation/TaskGroup.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::chat {

// Any stored value other than "codex", an empty or unknown one included, means Claude Code, so the
// preferred agent is never Grok or Antigravity.
ChatAgent preferredChatAgent(const Preferences& prefs) {
    return prefs.codingAgent == QStringLiteral("codex") ? ChatAgent::codex : ChatAgent::claudeCode;
}

// Before a choice exists the preference decides. A chosen Antigravity is passed over while its
// setting is off, but hub.agentChoice is left as it is, so the choice counts again once the
// setting is back on.
ChatAgent chatAgent(const ChatHub& hub, const Preferences& prefs) {
    const ChatAgent fallback = preferredChatAgent(prefs);
    const ChatAgent agent = hub.agentChoice ? hub.agentChoice->agent : fallback;
    if (agent == ChatAgent::antigravity && !prefs.chatOffersAntigravity) return fallback;
    return agent;
}

// The signedOut set is looked at first, so it overrides a stored "ready". An empty result compares
// unequal to every readiness value, which lets callers compare directly and treat an unknown agent
// as not ready.
std::optional<ChatAgentReadiness> chatAgentReadiness(const ChatHub& hub, ChatAgent agent) {
    if (hub.signedOut.contains(agent)) return ChatAgentReadiness::signedOut;
    const auto found = hub.agentReadiness.find(agent);
    if (found == hub.agentReadiness.end()) return std::nullopt;
    return found->second;
}

// Claude Code and Codex are listed whatever their state. The others need a known readiness other
// than notInstalled, so a signed-out Grok is offered, while before the first check the list holds
// just the first two.
std::vector<ChatAgent> offeredChatAgents(const ChatHub& hub, const Preferences& prefs) {
    std::vector<ChatAgent> offered{ChatAgent::claudeCode, ChatAgent::codex};
    const auto found = [&hub](ChatAgent agent) {
        const auto readiness = chatAgentReadiness(hub, agent);
        return readiness && *readiness != ChatAgentReadiness::notInstalled;
    };
    if (found(ChatAgent::grok)) offered.push_back(ChatAgent::grok);
    if (prefs.chatOffersAntigravity && found(ChatAgent::antigravity)) offered.push_back(ChatAgent::antigravity);
    return offered;
}

// The reason is added only to the agent the app switched to. With Codex preferred but not
// installed and Claude Code chosen by the app, Claude Code's label gets " · ", Codex's name and "
// isn't on this computer"; other agents, and a choice the user picked, show the plain name.
QString chatAgentLabel(const ChatHub& hub, ChatAgent agent) {
    const auto& choice = hub.agentChoice;
    if (!choice || choice->picked || choice->agent == choice->preferred || agent != choice->agent)
        return chatAgentName(agent);
    const bool missing = chatAgentReadiness(hub, choice->preferred) == ChatAgentReadiness::notInstalled;
    return chatAgentName(agent) + QStringLiteral(" \u00B7 ") + chatAgentName(choice->preferred) +
           (missing ? QStringLiteral(" isn't on this computer") : QStringLiteral(" isn't signed in"));
}

// Claude Code is paired with Codex; every other agent, Grok included, is paired with Claude Code.
// An alternative whose readiness is unknown is not offered.
std::optional<ChatAgent> otherReadyChatAgent(const ChatHub& hub, ChatAgent agent) {
    const ChatAgent other = agent == ChatAgent::claudeCode ? ChatAgent::codex : ChatAgent::claudeCode;
    if (chatAgentReadiness(hub, other) == ChatAgentReadiness::ready) return other;
    return std::nullopt;
}

// Consent is kept per agent as its enumText in a list, so agreeing for one snapshot agent says
// nothing about another.
bool hasSnapshotConsent(const Preferences& prefs, ChatAgent agent) {
    if (!answersFromSnapshot(agent)) return true;
    return std::ranges::find(prefs.chatSnapshotConsent, enumText(agent)) != prefs.chatSnapshotConsent.end();
}

// The early return keeps the list free of duplicates and of agents that need no consent. The
// change is made on a copy and goes through setPrefs as a whole.
void agreeToSnapshot(AppModel& model, ChatAgent agent) {
    if (hasSnapshotConsent(coreState(model).prefs(), agent)) return;
    Preferences prefs = coreState(model).prefs();
    prefs.chatSnapshotConsent.push_back(enumText(agent));
    coreState(model).setPrefs(std::move(prefs));
}

// A managed value equal to false wins over the user's setting; a managed true cannot turn reading
// on when the preference is off.
bool agentsReadList(const AppModel& model) {
    return coreState(model).prefs().agentsReadList &&
           listState(model).managed(QStringLiteral("AgentsReadList")) != false;
}

QString chatAgentMaker(ChatAgent agent) {
    switch (agent) {
    case ChatAgent::claudeCode: return QStringLiteral("Anthropic");
    case ChatAgent::codex: return QStringLiteral("OpenAI");
    case ChatAgent::grok: return QStringLiteral("xAI");
    case ChatAgent::antigravity: return QStringLiteral("Google");
    }
    // Reached only for a value outside the enumerators; having no default case lets the compiler
    // warn when a new agent is not handled above.
    return {};
}

// With readsList false and Grok this gives "Agree above to sending xAI your questions first, or
// choose another agent."
QString chatConsentLine(ChatAgent agent, bool readsList) {
    return QStringLiteral("Agree above to sending ") + chatAgentMaker(agent) + u' ' +
           (readsList ? QStringLiteral("your list and today's meetings") : QStringLiteral("your questions")) +
           QStringLiteral(" first, or choose another agent.");
}

// Two steps in order: without an executable the sign-in test is never called, and with skipSignIn
// a found executable is enough for ready. Exceptions from either step pass through to the caller.
QCoro::Task<std::pair<ChatAgent, ChatAgentReadiness>> probeChatAgent(ChatAgent agent, AgentFinder find,
                                                                     bool skipSignIn, SignInTest signedIn) {
    QCoro::Task<std::optional<Url>> finding = find(agent);
    const std::optional<Url> executable = co_await std::move(finding);
    if (!executable) co_return std::pair{agent, ChatAgentReadiness::notInstalled};
    if (skipSignIn) co_return std::pair{agent, ChatAgentReadiness::ready};
    QCoro::Task<bool> asking = signedIn(agent, *executable);
    const bool yes = co_await std::move(asking);
    co_return std::pair{agent, yes ? ChatAgentReadiness::ready : ChatAgentReadiness::signedOut};
}

// One agent's probe that never throws: a lookup that failed found nothing.
static QCoro::Task<std::pair<ChatAgent, ChatAgentReadiness>> safeProbe(ChatAgent agent, AgentFinder find,
                                                                       bool skipSignIn, SignInTest signedIn) {
    try {
        QCoro::Task<std::pair<ChatAgent, ChatAgentReadiness>> probing =
            probeChatAgent(agent, std::move(find), skipSignIn, std::move(signedIn));
        // Awaiting inside the try block is what makes the probe's exception surface here, so one
        // failing agent cannot spoil the results of the others.
        co_return co_await std::move(probing);
    } catch (const std::exception&) {
        co_return std::pair{agent, ChatAgentReadiness::notInstalled};
    }
}

QCoro::Task<std::map<ChatAgent, ChatAgentReadiness>> probeChatAgents(std::vector<ChatAgent> agents,
                                                                     AgentFinder find, bool skipSignIn,
                                                                     SignInTest signedIn) {
    // Each agent's task starts at once; they run side by side and are
    // gathered as they end.
    std::vector<QCoro::Task<std::pair<ChatAgent, ChatAgentReadiness>>> probes;
    probes.reserve(agents.size());
    for (ChatAgent agent : agents) probes.push_back(safeProbe(agent, find, skipSignIn, signedIn));
    QCoro::Task<std::vector<std::pair<ChatAgent, ChatAgentReadiness>>> gathering = inFinishingOrder(std::move(probes));
    const std::vector<std::pair<ChatAgent, ChatAgentReadiness>> results = co_await std::move(gathering);
    // The map is keyed by agent, so the order in which the probes ended no longer matters.
    co_return std::map<ChatAgent, ChatAgentReadiness>(results.begin(), results.end());
}

QCoro::Task<std::optional<Url>> findInstalledChatAgent(ChatAgent agent) {
    // The outer optional tells whether the callback has run, the inner one whether a path was
    // found. Both shared pointers are held by the callback too, so it can write its answer
    // independently of this coroutine's locals.
    auto answer = std::make_shared<std::optional<std::optional<QString>>>();
    auto waiting = std::make_shared<std::coroutine_handle<>>();
    findChatBinary(agent, [answer, waiting](std::optional<QString> path) {
        *answer = std::move(path);
        // findChatBinary may call back before it returns, when no handle is stored yet; then
        // nothing is resumed and await_ready sees the answer. Clearing the handle before resuming
        // keeps it from being resumed twice.
        if (*waiting) std::exchange(*waiting, nullptr).resume();
    });
    struct Await {
        std::shared_ptr<std::optional<std::optional<QString>>> answer;
        std::shared_ptr<std::coroutine_handle<>> waiting;
        bool await_ready() const noexcept { return answer->has_value(); }
        void await_suspend(std::coroutine_handle<> h) { *waiting = h; }
        void await_resume() const noexcept {}
    };
    Await found{answer, waiting}; // named: GCC 12 can destroy a temporary awaiter twice
    co_await found;
    // The first dereference reaches the outer optional, the second the inner one; an empty inner
    // one means not installed.
    if (!**answer) co_return std::nullopt;
    co_return Url(***answer);
}

// Turns the callback into a task in the same way as findInstalledChatAgent. Agents whose sign-in
// needs no status command answer during the call, so the await then finishes without suspending.
QCoro::Task<bool> isInstalledChatAgentSignedIn(ChatAgent agent, Url executable) {
    auto answer = std::make_shared<std::optional<bool>>();
    auto waiting = std::make_shared<std::coroutine_handle<>>();
    isChatAgentSignedIn(agent, executable.text, [answer, waiting](bool yes) {
        *answer = yes;
        if (*waiting) std::exchange(*waiting, nullptr).resume();
    });
    struct Await {
        std::shared_ptr<std::optional<bool>> answer;
        std::shared_ptr<std::coroutine_handle<>> waiting;
        bool await_ready() const noexcept { return answer->has_value(); }
        void await_suspend(std::coroutine_handle<> h) { *waiting = h; }
        void await_resume() const noexcept {}
    };
    Await answered{answer, waiting};
    co_await answered;
    co_return **answer;
}

// The demo's agents are all there and never run.
static QCoro::Task<std::optional<Url>> demoAgentBinary(ChatAgent agent) {
    co_return Url(QStringLiteral("/usr/local/bin/") + chatCommandName(agent));
}

QCoro::Task<> checkChatAgents(AppModel& model, ChatAgentCheck mode) {
    // The model can be destroyed while the probes run, so it is watched through this pointer and
    // tested after the await.
    ModelPointer alive(&model);
    ChatHub& hub = agentsState(model).chats();
    const Preferences& prefs = coreState(model).prefs();
    const ChatAgent preferred = preferredChatAgent(prefs);
    switch (mode) {
    case ChatAgentCheck::ifUnsettled:
        // Settled means that a choice exists for the current preference and a check has finished;
        // a changed preference makes it unsettled again.
        if (hub.agentChoice && hub.agentChoice->preferred == preferred && hub.agentsCheckedAt) co_return;
        break;
    case ChatAgentCheck::ifStale:
        // A check made at 100 still counts at 159 but not at 160, where the difference is no
        // longer below 60.
        if (hub.agentsCheckedAt && coreState(model).exactNow - *hub.agentsCheckedAt < 60) co_return;
        break;
    case ChatAgentCheck::again: break;
    }
    // The flag is set before the first suspension, so a second call made while the probes run ends
    // here instead of starting its own.
    if (hub.checkingAgent) co_return;
    hub.checkingAgent = true;
    // Sign-outs noted earlier override probe results, so an explicit recheck must drop them or a
    // renewed sign-in would stay hidden. The other modes keep them.
    if (mode == ChatAgentCheck::again) hub.signedOut.clear();
    emit hub.agentsChanged();

    // Copied before the await. In demo mode it also serves as skipSignIn, so with demoAgentBinary
    // finding everything, each probed agent comes out ready.
    const bool demo = prefs.demoMode;
    std::vector<ChatAgent> agents{ChatAgent::claudeCode, ChatAgent::codex, ChatAgent::grok};
    if (prefs.chatOffersAntigravity) agents.push_back(ChatAgent::antigravity);
    AgentFinder find = demo ? AgentFinder(demoAgentBinary) : agentsState(model).findChatBinary;
    SignInTest signedIn = agentsState(model).isChatAgentSignedIn;
    QCoro::Task<std::map<ChatAgent, ChatAgentReadiness>> probing =
        probeChatAgents(std::move(agents), std::move(find), demo, std::move(signedIn));
    std::map<ChatAgent, ChatAgentReadiness> readiness = co_await std::move(probing);
    if (!alive) co_return;

    // The hub and preferences are fetched again through the live model rather than used through
    // references taken before the suspension.
    ChatHub& after = agentsState(*alive).chats();
    after.agentReadiness = std::move(readiness);
    after.agentsCheckedAt = coreState(*alive).exactNow;
    // If the preference changed during the probes, the readiness is kept but no choice is made for
    // the old preference.
    if (preferredChatAgent(coreState(*alive).prefs()) == preferred) applyAutomaticChatAgent(*alive);
    after.checkingAgent = false;
    emit after.agentsChanged();
}

void chooseChatAgent(AppModel& model, ChatAgent agent, const ChatScope& scope) {
    ChatHub& hub = agentsState(model).chats();
    // The scope's session as the pane has it: the live one, else the one of
    // its latest saved thread.
    const std::shared_ptr<ChatSessionHandle> session =
        chatSession(hub, scope, chatAgent(hub, coreState(model).prefs()), coreState(model).exactNow);
    // The thread's agent is read before agentChoice is overwritten; afterwards, without a session,
    // chatAgent would return the new pick and no change would be noticed.
    const ChatAgent threadAgent = session ? session->chatThread().agent : chatAgent(hub, coreState(model).prefs());
    // Storing the current preference with picked set is what makes applyAutomaticChatAgent respect
    // this pick until the preference differs.
    hub.agentChoice = ChatAgentChoice{agent, preferredChatAgent(coreState(model).prefs()), true};
    emit hub.agentsChanged();
    // Picking the agent the thread already has keeps the thread. The choice is stored by now, so
    // it is in place when startNewChat runs.
    if (agent != threadAgent && hub.startNewChat) hub.startNewChat(scope);
}

void applyAutomaticChatAgent(AppModel& model) {
    ChatHub& hub = agentsState(model).chats();
    const ChatAgent preferred = preferredChatAgent(coreState(model).prefs());
    const ChatAgent other = preferred == ChatAgent::codex ? ChatAgent::claudeCode : ChatAgent::codex;
    // A pick of Grok made while Codex was preferred stands as long as Codex is; once the
    // preference becomes Claude Code the stored one differs and the app chooses again.
    if (hub.agentChoice && hub.agentChoice->picked && hub.agentChoice->preferred == preferred) return;
    ChatAgent chosen = preferred;
    const auto otherReadiness = chatAgentReadiness(hub, other);
    // With Codex preferred but signed out and Claude Code ready, Claude Code is chosen. If neither
    // is ready, or the other one is still unknown, the preferred agent stays.
    if (chatAgentReadiness(hub, preferred) != ChatAgentReadiness::ready && otherReadiness &&
        *otherReadiness == ChatAgentReadiness::ready)
        chosen = other;
    const ChatAgentChoice choice{chosen, preferred, false};
    // An unchanged choice sends no signal, but the sessions below are gone through all the same.
    if (hub.agentChoice != choice) {
        hub.agentChoice = choice;
        emit hub.agentsChanged();
    }

    // Untouched empty chats of the agents with tools move to the chosen one.
    bool replaced = false;
    if (hub.makeSession)
        for (auto& [scope, session] : hub.sessions) {
            const ChatThread& thread = session->chatThread();
            // A chat with messages or a running turn is never replaced, nor is one whose agent
            // answers from a snapshot.
            if (!thread.messages.empty() || session->isRunning() || answersFromSnapshot(thread.agent) ||
                thread.agent == chosen)
                continue;
            std::shared_ptr<ChatSessionHandle> fresh =
                hub.makeSession(newChatThread(scope, chosen, coreState(model).exactNow));
            if (!fresh) continue;
            // The new session takes the old one's place under the same scope, so the loop's
            // iteration stays valid. When makeSession returned nothing, the old session was kept.
            session = std::move(fresh);
            replaced = true;
        }
    // One bump covers all replaced sessions, and none happens when nothing moved.
    if (replaced) hub.bumpGeneration();
}

} // namespace brx::chat
