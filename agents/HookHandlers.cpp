// The agents' hook events: the bookkeeping of who was heard, and the asks
// that wait on the user's decision on the same connection.
#include "agents/HookHandlers.h"

#include "agents/AgentQuestions.h"

#include "agents/AgentAsks.h"
#include "agents/AgentLaunch.h"
#include "agents/AgentsAtWork.h"
#include "agents/ChatAgentEvents.h"
#include "agents/HookEvents.h"
#include "agents/NextAgent.h"
#include "agents/NextPromptCard.h"
#include "agents/PermissionRequests.h"
#include "data/TrackUsage.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "platform/AgentPresence.h"

#include <QUuid>

#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

namespace {

// Settings: the agents heard from, most recently heard last; the first hook
// of an agent is reported, and the very first one ends demo mode.
void noteHeardFrom(AppModel& model, LoopSource agent) {
    const QString raw = enumText(agent);
    const Preferences& prefs = coreState(model).prefs();
    const TextList& heard = prefs.agentsHeardFrom;
    const bool known = std::find(heard.begin(), heard.end(), raw) != heard.end();
    if (prefs.agentHooksSeen && known) {
        if (heard.back() == raw)
            return;
        coreState(model).mutatePrefs([&](Preferences& p) {
            std::erase(p.agentsHeardFrom, raw);
            p.agentsHeardFrom.push_back(raw);
        });
        savePrefs(model);
        return;
    }
    if (!prefs.agentHooksSeen && prefs.demoMode)
        if (const auto& setDemoMode = appWiring().setDemoMode)
            setDemoMode(model, false);
    coreState(model).mutatePrefs([&](Preferences& p) {
        p.agentHooksSeen = true;
        p.agentsHeardFrom.push_back(raw);
    });
    data::trackUsage(model, QStringLiteral("agent_first_heard"), {{QStringLiteral("agent"), raw}});
    savePrefs(model);
}

// What every handled event notes: when the agent was heard, and that it is
// set up and trusted.
void noteHeard(AppModel& model, LoopSource agent) {
    AgentsState& agents = agentsState(model);
    agents.mutateAgentLastHeard([&](auto& heard) { heard[agent] = coreState(model).exactNow; });
    if (agents.agentSetupNote() && agents.agentSetupNote()->source == agent)
        agents.setAgentSetupNote(std::nullopt);
    if (agents.agentsAwaitingTrust().contains(agent))
        agents.mutateAgentsAwaitingTrust([&](auto& waiting) { waiting.erase(agent); });
    // Claude Code was thought missing: ask again.
    if (agent == LoopSource::claudeCode && agents.claudeLinkHandler == false) {
        agents.claudeLinkHandler.reset();
        agents.agentCommands.reset();
        forgetAgentPresence();
        agents::askLinkHandlers(model);
    }
}

// The session's card "Asked you in the terminal" closes: the agent asks
// something new, so the user answered there.
void closeTerminalWait(AppModel& model, const QString& sessionId) {
    const QString id = QLatin1String(LoopIdPrefix::agentWait) + sessionId;
    for (const Loop& loop : coreState(model).loops()) {
        if (loop.id != id || loop.status != LoopStatus::open || !loop.agent)
            continue;
        if (loop.agent->tool == QStringLiteral("terminal"))
            closeLoop(model, id, QStringLiteral("Answered in the terminal"), /*undoable=*/false,
                      /*toast=*/false);
        return;
    }
}

// The most of an agent's message that is kept (less is ever shown).
constexpr qsizetype kKeptMessageCharacters = 8000;
// A session not heard for this long has ended without saying so.
constexpr double kSessionForgottenSeconds = 24 * 3600;

// The message's last kKeptMessageCharacters, not starting inside a pair.
QString keptMessage(const QString& message) {
    if (message.size() <= kKeptMessageCharacters)
        return message;
    QString kept = message.right(kKeptMessageCharacters);
    if (kept.front().isLowSurrogate())
        kept.remove(0, 1);
    return kept;
}

void keepLastMessage(AppModel& model, const QString& sessionId, const std::optional<QString>& message) {
    if (message)
        agentsState(model).lastAgentMessage[sessionId] = keptMessage(*message);
    else
        agentsState(model).lastAgentMessage.erase(sessionId);
}

// When each agent session was last heard, kept by the model it belongs to.
class SessionsHeard : public QObject {
  public:
    explicit SessionsHeard(QObject* model) : QObject(model) { setObjectName(kName); }
    static constexpr const char* kName = "brenvix-agent-sessions-heard";
    static SessionsHeard& of(AppModel& model) {
        if (auto* found = modelObject(model)->findChild<SessionsHeard*>(QLatin1String(kName),
                                                                        Qt::FindDirectChildrenOnly))
            return *found;
        return *new SessionsHeard(modelObject(model));
    }
    TextMap<Timestamp> at;
};

// Notes that the session was heard now, and forgets what is kept of the
// sessions not heard for a day: one that crashed never says it ended.
void noteSession(AppModel& model, const QString& sessionId) {
    const Timestamp now = coreState(model).exactNow;
    AgentsState& agents = agentsState(model);
    TextMap<Timestamp>& heardAt = SessionsHeard::of(model).at;
    heardAt[sessionId] = now;
    TextList gone;
    for (const auto& [session, heard] : heardAt)
        if (now.seconds - heard.seconds > kSessionForgottenSeconds)
            gone.push_back(session);
    if (gone.empty())
        return;
    const auto isGone = [&](const QString& session) {
        return std::find(gone.begin(), gone.end(), session) != gone.end();
    };
    const auto dropGone = [&](auto& map) { std::erase_if(map, [&](const auto& entry) { return isGone(entry.first); }); };
    for (const QString& session : gone) {
        heardAt.erase(session);
        agents.lastAgentMessage.erase(session);
        agents.sessionsClosed.erase(session);
        agents::cancelWaitingSoon(model, session);
    }
    if (std::ranges::any_of(agents.goAheadsQueued(), [&](const auto& e) { return isGone(e.first); }))
        agents.mutateGoAheadsQueued(dropGone);
    const auto heldGone = [&](const QString& id) {
        return id.startsWith(QLatin1String(LoopIdPrefix::agentWait)) &&
               isGone(id.mid(qsizetype(sizeof(LoopIdPrefix::agentWait) - 1)));
    };
    if (std::ranges::any_of(agents.heldForPrompt(), heldGone))
        agents.mutateHeldForPrompt([&](TextSet& held) { std::erase_if(held, heldGone); });
    if (std::ranges::any_of(coreState(model).agentsWorking(), [&](const auto& e) { return isGone(e.first); }))
        coreState(model).mutateAgentsWorking(dropGone);
    if (std::ranges::any_of(agents.promptsInARow(), [&](const auto& e) { return isGone(e.first); }))
        agents.mutatePromptsInARow(dropGone);
    // The ready-made prompts are kept by the held card's id.
    if (std::ranges::any_of(agents.nextPromptSuggestions(), [&](const auto& e) { return heldGone(e.first); }))
        agents.mutateNextPromptSuggestions(
            [&](auto& map) { std::erase_if(map, [&](const auto& entry) { return heldGone(entry.first); }); });
}

// The agent went on without the user: what still waits of the session ends.
void settleSession(AppModel& model, const QString& sessionId) {
    agents::settleAgentAsks(model, sessionId, std::nullopt, QStringLiteral("Answered in the terminal"));
}

// The session's turn ended without the user: a delayed showing of its card
// and a held stop end too.
void endTurnWait(AppModel& model, const QString& sessionId) {
    agents::forgetAgentWork(model, sessionId);
    agents::cancelWaitingSoon(model, sessionId);
    settleSession(model, sessionId);
    agents::releaseNextPromptWait(model, sessionId);
}

// One more next prompt sent from here into the session.
void countPromptSent(AppModel& model, const QString& sessionId) {
    agentsState(model).mutatePromptsInARow([&](auto& sent) { sent[sessionId] += 1; });
}

// The notifications that say the agent waits for the user's input.
bool waitsForInput(const std::optional<QString>& type) {
    return type == QStringLiteral("idle_prompt") || type == QStringLiteral("agent_needs_input") ||
           type == QStringLiteral("elicitation_dialog");
}

// The turn ended: a prompt queued for the session goes at once; else the stop
// is held for the user's next prompt when it may be, and answered with it;
// else the session's card follows when the agent stays idle. The session
// stays at work while its background tasks run and from the moment a next
// prompt goes back to it.
QCoro::Task<std::optional<QByteArray>> finishTurn(ModelPointer model, HookInput input, LoopSource agent,
                                                  bool answered) {
    const QString session = input.sessionId;
    const QString project = agents::hookProject(input.cwd.value_or(QString()));
    keepLastMessage(*model, session, input.lastAssistantMessage);
    settleSession(*model, session);
    // A stop that our own block caused keeps the count.
    if (input.stopHookActive != true && agentsState(*model).promptsInARow().contains(session))
        agentsState(*model).mutatePromptsInARow([&](auto& sent) { sent.erase(session); });
    // Background work still runs: the agent is not idle.
    if (input.backgroundTasks && !input.backgroundTasks->empty()) {
        agents::noteAgentWork(*model, session, agent, project);
        co_return std::nullopt;
    }
    agents::forgetAgentWork(*model, session);
    // A prompt queued for the session waits for a stop it can still go with.
    if (agent != LoopSource::cursor && !answered) {
        if (const auto queued = agentsState(*model).goAheadsQueued().find(session);
            queued != agentsState(*model).goAheadsQueued().end()) {
            const QString prompt = queued->second;
            agentsState(*model).mutateGoAheadsQueued([&](auto& q) { q.erase(session); });
            countPromptSent(*model, session);
            agents::noteAgentWork(*model, session, agent, project);
            co_return ClaudeHooks::nextPromptReply(prompt);
        }
    }
    const bool holds = !answered && agent != LoopSource::cursor && !agents::quietAtTerminalNow(*model) &&
                       agents::mayHoldForNextPrompt(*model, session, agent) &&
                       agents::roomForWaitingAsk(*model, session);
    if (!holds) {
        agents::scheduleNextPromptCard(*model, input, agent, project);
        co_return std::nullopt;
    }
    const QString id = QLatin1String(LoopIdPrefix::agentWait) + session;
    agents::cancelWaitingSoon(*model, session);
    agentsState(*model).mutateHeldForPrompt([&](TextSet& held) { held.insert(id); });
    agents::showNextPromptCard(*model, input, agent, project, input.lastAssistantMessage, /*holding=*/true);
    agents::suggestNextPrompt(*model, id);
    // Only a held stop can take its next prompt from the user's Slack; it is
    // relayed even for an agent whose notifications are off.
    relayWhenAwayStep(*model, id);
    const std::optional<AgentDecision> decision = co_await agents::waitForDecision(*model, id, /*closesOnExpiry=*/false);
    if (!model)
        co_return std::nullopt;
    std::optional<QByteArray> answer;
    if (const AgentDecision::Next* next = decision ? decision->as<AgentDecision::Next>() : nullptr) {
        countPromptSent(*model, session);
        agents::noteAgentWork(*model, session, agent, project);
        answer = ClaudeHooks::nextPromptReply(next->prompt);
    }
    agents::forgetHeldPrompt(*model, id);
    co_return answer;
}

// An "AskUserQuestion" call's questions on a card, answered with the hook's
// own event name; the card's why is the project.
QCoro::Task<std::optional<QByteArray>> askQuestions(ModelPointer model, HookInput input, LoopSource agent) {
    const std::optional<JSONValue> toolInput = input.toolInput;
    const QString event = input.hookEventName;
    const QString project = agents::hookProject(input.cwd.value_or(QString()));
    QCoro::Task<std::optional<QByteArray>> asking =
        agents::askAgentQuestions(*model, std::move(input), toolInput, agent, project, event);
    co_return co_await std::move(asking);
}

// An ask the agent took to its terminal already (answered with nothing
// while the event waited): the session's card says it asks there.
void askedInTerminal(AppModel& model, const HookInput& input, LoopSource agent) {
    const QString project = agents::hookProject(input.cwd.value_or(QString()));
    const Timestamp now = coreState(model).exactNow;
    const AgentQuestionList questions =
        input.toolName == QStringLiteral("AskUserQuestion") ? ClaudeHooks::questions(input.toolInput)
                                                            : AgentQuestionList{};
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    agents::showAskedInTerminal(model, questions.empty() ? agents::approvalCard(input, agent, uuid, now)
                                                         : agents::questionCard(input, questions, agent, project,
                                                                                uuid, now));
}

QCoro::Task<std::optional<QByteArray>> permissionRequest(ModelPointer model, HookInput input,
                                                         LoopSource agent, CancelToken hungUp, bool answered) {
    if (coreState(*model).agentsWorking().contains(input.sessionId))
        agents::noteAgentWork(*model, input.sessionId, agent, agents::hookProject(input.cwd.value_or(QString())));
    closeTerminalWait(*model, input.sessionId);
    if (answered) {
        askedInTerminal(*model, input, agent);
        co_return std::nullopt;
    }
    // At the agent's own terminal the user answers there; so does an ask
    // beyond what may wait at once.
    if (agents::quietAtTerminalNow(*model) || !agents::roomForWaitingAsk(*model, input.sessionId))
        co_return std::nullopt;
    // The agent's questions are asked on a card of their own.
    if (input.toolName == QStringLiteral("AskUserQuestion") && input.toolInput) {
        QCoro::Task<std::optional<QByteArray>> asking = askQuestions(model, std::move(input), agent);
        co_return co_await std::move(asking);
    }
    co_return co_await agents::askPermission(model, std::move(input), agent, std::move(hungUp));
}

// A hook of one of the program's own chat runs: a session id one of them
// named, or a run in the "Chat" folder of the program's folder or inside it.
bool fromOwnChatRun(AppModel& model, const HookInput& input) {
    std::set<QString> named;
    if (const auto& sessions = appWiring().chatAgentSessions) named = sessions(model);
    const std::optional<QString>& folder = envOf(model).folder;
    const QString chat = folder ? *folder + QStringLiteral("/Chat") : QString();
    return agents::isChatAgentEvent(input.sessionId, input.cwd, named, chat);
}

} // namespace

// The session's events: the program's own chat runs are left alone; events
// that get no reply let the agent go on as it would without us. What the
// session's events show of the terminal settles its asks.
QCoro::Task<std::optional<QByteArray>> agents::answerHookEvent(ModelPointer model, QByteArray body,
                                                               LoopSource agent, CancelToken hungUp,
                                                               bool answered) {
    std::optional<HookInput> input = HookInput::decode(body);
    if (!model || !input || fromOwnChatRun(*model, *input))
        co_return std::nullopt;
    noteHeardFrom(*model, agent);
    noteHeard(*model, agent);
    noteSession(*model, input->sessionId);
    agents::rememberAgentFolder(*model, input->cwd.value_or(QString()));
    const QString& event = input->hookEventName;
    const QString& session = input->sessionId;
    if (event == QStringLiteral("PermissionRequest"))
        co_return co_await permissionRequest(model, std::move(*input), agent, std::move(hungUp), answered);
    if (event == QStringLiteral("PreToolUse")) {
        if (input->toolName != QStringLiteral("AskUserQuestion") || !input->toolInput)
            co_return std::nullopt;
        if (answered) {
            askedInTerminal(*model, *input, agent);
            co_return std::nullopt;
        }
        if (agents::quietAtTerminalNow(*model) || !agents::roomForWaitingAsk(*model, session))
            co_return std::nullopt;
        QCoro::Task<std::optional<QByteArray>> asking = askQuestions(model, std::move(*input), agent);
        co_return co_await std::move(asking);
    }
    if (event == QStringLiteral("PostToolUse") && input->toolName == QStringLiteral("AskUserQuestion")) {
        agents::settleAgentAsks(*model, session, LoopKind::question,
                                QStringLiteral("Answered in ") + sourceDisplayName(agent));
        closeTerminalWait(*model, session);
    } else if (event == QStringLiteral("Stop")) {
        co_return co_await finishTurn(model, std::move(*input), agent, answered);
    } else if (event == QStringLiteral("Notification") && waitsForInput(input->notificationType)) {
        agents::forgetAgentWork(*model, session);
        agents::cancelWaitingSoon(*model, session);
        const auto& kept = agentsState(*model).lastAgentMessage;
        const auto last = kept.find(session);
        agents::showNextPromptCard(*model, *input, agent, agents::hookProject(input->cwd.value_or(QString())),
                                   last != kept.end() ? std::optional<QString>(last->second) : input->message,
                                   /*holding=*/false);
    } else if (event == QStringLiteral("AgentResponse")) {
        if (input->lastAssistantMessage)
            keepLastMessage(*model, session, input->lastAssistantMessage);
    } else if (event == QStringLiteral("Interrupt")) {
        endTurnWait(*model, session);
    } else if (event == QStringLiteral("UserPromptSubmit")) {
        agentsState(*model).sessionsClosed.erase(session);
        endTurnWait(*model, session);
        // A fresh start of work.
        agents::noteAgentWork(*model, session, agent, agents::hookProject(input->cwd.value_or(QString())));
        agents::closeNextPromptCard(*model, session, QStringLiteral("You replied in the terminal"));
        if (input->prompt)
            agents::noticeAgentStart(*model, *input->prompt, session, input->cwd, agent);
    } else if (event == QStringLiteral("SessionEnd")) {
        if (agent == LoopSource::claudeCode) agentsState(*model).sessionsClosed.insert(session);
        endTurnWait(*model, session);
        agentsState(*model).lastAgentMessage.erase(session);
        agents::closeNextPromptCard(*model, session, QStringLiteral("Session ended"));
    }
    co_return std::nullopt;
}

// Cursor's event as the hook event it stands for, in the body a Claude Code
// hook would have sent: its conversation (else its session) as the session,
// the first workspace root as the folder. "stop" carries the session's last
// message as the turn's, and is an interruption when it was aborted. Any
// other event, and an event of no conversation or session (or an empty
// conversation), is dropped.
QCoro::Task<> agents::takeCursorEvent(ModelPointer model, QByteArray body, bool answered) {
    const std::expected<JSONValue, DecodeError> parsed = JSONValue::parse(body);
    if (!model || !parsed || !parsed->asObject())
        co_return;
    const auto text = [&](const char* key) -> std::optional<QString> {
        const JSONValue* v = parsed->find(QString::fromLatin1(key));
        return v ? v->asString() : std::nullopt;
    };
    const std::optional<QString> name = text("hook_event_name");
    std::optional<QString> session = text("conversation_id");
    if (!session)
        session = text("session_id");
    // The conversation is chosen first, so an empty one is no session.
    if (!name || !session || session->isEmpty())
        co_return;
    std::vector<JSONValue::Member> event;
    if (*name == u"beforeSubmitPrompt") {
        event.emplace_back(QStringLiteral("hook_event_name"), JSONValue::string(QStringLiteral("UserPromptSubmit")));
    } else if (*name == u"afterAgentResponse") {
        event.emplace_back(QStringLiteral("hook_event_name"), JSONValue::string(QStringLiteral("AgentResponse")));
        if (const std::optional<QString> said = text("text"))
            event.emplace_back(QStringLiteral("last_assistant_message"), JSONValue::string(*said));
    } else if (*name == u"stop") {
        const bool aborted = text("status") == QStringLiteral("aborted");
        event.emplace_back(QStringLiteral("hook_event_name"),
                           JSONValue::string(aborted ? QStringLiteral("Interrupt") : QStringLiteral("Stop")));
        const TextMap<QString>& last = agentsState(*model).lastAgentMessage;
        if (const auto said = last.find(*session); said != last.end())
            event.emplace_back(QStringLiteral("last_assistant_message"), JSONValue::string(said->second));
    } else if (*name == u"sessionEnd") {
        event.emplace_back(QStringLiteral("hook_event_name"), JSONValue::string(QStringLiteral("SessionEnd")));
    } else {
        co_return;
    }
    event.emplace_back(QStringLiteral("session_id"), JSONValue::string(*session));
    if (const JSONValue* roots = parsed->find(QStringLiteral("workspace_roots"));
        roots && roots->asArray() && !roots->asArray()->empty()) {
        if (const std::optional<QString> root = roots->asArray()->front().asString())
            event.emplace_back(QStringLiteral("cwd"), JSONValue::string(*root));
    }
    if (const std::optional<QString> prompt = text("prompt"))
        event.emplace_back(QStringLiteral("prompt"), JSONValue::string(*prompt));
    // Cursor gets the route's own answer, never this event's.
    co_await answerHookEvent(model, JSONValue::object(std::move(event)).toJson(), LoopSource::cursor, CancelToken(),
                             answered);
}

} // namespace brx
