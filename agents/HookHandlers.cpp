// The agents' hook events: the bookkeeping of who was heard, and the asks
// that wait on the user's decision on the same connection.
#include "agents/HookHandlers.h"

#include "agents/AgentQuestions.h"

#include "agents/AgentLaunch.h"
#include "agents/AgentAsks.h"
#include "agents/HookEvents.h"
#include "agents/PermissionRequests.h"
#include "data/TrackUsage.h"
#include "foundation/Enum.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/LoopProperties.h"
#include "platform/AgentPresence.h"

#include <algorithm>

namespace brx {

namespace {

// Settings: the agents heard from, most recently heard last; the first hook
// of an agent is reported, and the very first one ends demo mode.
void noteHeardFrom(AppModel& model, LoopSource agent) {
    const QString raw = enumText(agent);
    const Preferences& prefs = model.core().prefs();
    const TextList& heard = prefs.agentsHeardFrom;
    const bool known = std::find(heard.begin(), heard.end(), raw) != heard.end();
    if (prefs.agentHooksSeen && known) {
        if (heard.back() == raw)
            return;
        model.core().mutatePrefs([&](Preferences& p) {
            std::erase(p.agentsHeardFrom, raw);
            p.agentsHeardFrom.push_back(raw);
        });
        model.savePrefs();
        return;
    }
    if (!prefs.agentHooksSeen && prefs.demoMode)
        if (const auto& setDemoMode = appWiring().setDemoMode)
            setDemoMode(model, false);
    model.core().mutatePrefs([&](Preferences& p) {
        p.agentHooksSeen = true;
        p.agentsHeardFrom.push_back(raw);
    });
    data::trackUsage(model, QStringLiteral("agent_first_heard"), {{QStringLiteral("agent"), raw}});
    model.savePrefs();
}

// What every handled event notes: when the agent was heard, and that it is
// set up and trusted.
void noteHeard(AppModel& model, LoopSource agent) {
    AgentsState& agents = model.agents();
    agents.mutateAgentLastHeard([&](auto& heard) { heard[agent] = model.core().exactNow; });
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
    for (const Loop& loop : model.core().loops()) {
        if (loop.id != id || loop.status != LoopStatus::open || !loop.agent)
            continue;
        if (loop.agent->tool == QStringLiteral("terminal"))
            model.closeLoop(id, QStringLiteral("Answered in the terminal"), /*undoable=*/false, /*toast=*/false);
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
        model.agents().lastAgentMessage[sessionId] = keptMessage(*message);
    else
        model.agents().lastAgentMessage.erase(sessionId);
}

// When each agent session was last heard, kept by the model it belongs to.
class SessionsHeard : public QObject {
  public:
    explicit SessionsHeard(QObject* model) : QObject(model) { setObjectName(kName); }
    static constexpr const char* kName = "brenvix-agent-sessions-heard";
    static SessionsHeard& of(AppModel& model) {
        if (auto* found = model.findChild<SessionsHeard*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
            return *found;
        return *new SessionsHeard(&model);
    }
    TextMap<Timestamp> at;
};

// Notes that the session was heard now, and forgets what is kept of the
// sessions not heard for a day: one that crashed never says it ended.
void noteSession(AppModel& model, const QString& sessionId) {
    const Timestamp now = model.core().exactNow;
    AgentsState& agents = model.agents();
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
    }
    if (std::ranges::any_of(model.core().agentsWorking(), [&](const auto& e) { return isGone(e.first); }))
        model.core().mutateAgentsWorking(dropGone);
    if (std::ranges::any_of(agents.promptsInARow(), [&](const auto& e) { return isGone(e.first); }))
        agents.mutatePromptsInARow(dropGone);
    if (std::ranges::any_of(agents.nextPromptSuggestions(), [&](const auto& e) { return isGone(e.first); }))
        agents.mutateNextPromptSuggestions(dropGone);
}

// The agent went on without the user: what still waits of the session ends.
void settleSession(AppModel& model, const QString& sessionId) {
    agents::settleAgentAsks(model, sessionId, std::nullopt, QStringLiteral("Answered in the terminal"));
}

// An "AskUserQuestion" call's questions on a card, answered with the hook's
// own event name; the card's why is the project.
QCoro::Task<std::optional<QByteArray>> askQuestions(QPointer<AppModel> model, HookInput input, LoopSource agent) {
    const std::optional<JSONValue> toolInput = input.toolInput;
    const QString event = input.hookEventName;
    const QString project = agents::hookProject(input.cwd.value_or(QString()));
    QCoro::Task<std::optional<QByteArray>> asking =
        agents::askAgentQuestions(*model, std::move(input), toolInput, agent, project, event);
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<QByteArray>> permissionRequest(QPointer<AppModel> model, HookInput input,
                                                         LoopSource agent, CancelToken hungUp) {
    // Still missing: the agent's work at the session refreshed.
    closeTerminalWait(*model, input.sessionId);
    // At the agent's own terminal the user answers there.
    if (agents::quietAtTerminalNow(*model))
        co_return std::nullopt;
    // The agent's questions are asked on a card of their own.
    if (input.toolName == QStringLiteral("AskUserQuestion") && input.toolInput) {
        QCoro::Task<std::optional<QByteArray>> asking = askQuestions(model, std::move(input), agent);
        co_return co_await std::move(asking);
    }
    co_return co_await agents::askPermission(model, std::move(input), agent, std::move(hungUp));
}

} // namespace

// Still missing: hooks of the app's own chat runs left alone, the stop held
// for the user's next prompt, the waiting card, and
// the session's work; those get no reply, so the agent goes on as it would
// without us. What the session's events show of the terminal settles its
// asks.
QCoro::Task<std::optional<QByteArray>> agents::answerHookEvent(QPointer<AppModel> model, QByteArray body,
                                                               LoopSource agent, CancelToken hungUp) {
    std::optional<HookInput> input = HookInput::decode(body);
    if (!model || !input)
        co_return std::nullopt;
    noteHeardFrom(*model, agent);
    noteHeard(*model, agent);
    noteSession(*model, input->sessionId);
    agents::rememberAgentFolder(*model, input->cwd.value_or(QString()));
    const QString& event = input->hookEventName;
    const QString& session = input->sessionId;
    if (event == QStringLiteral("PermissionRequest"))
        co_return co_await permissionRequest(model, std::move(*input), agent, std::move(hungUp));
    if (event == QStringLiteral("PreToolUse")) {
        if (input->toolName != QStringLiteral("AskUserQuestion") || !input->toolInput ||
            agents::quietAtTerminalNow(*model))
            co_return std::nullopt;
        QCoro::Task<std::optional<QByteArray>> asking = askQuestions(model, std::move(*input), agent);
        co_return co_await std::move(asking);
    }
    if (event == QStringLiteral("PostToolUse") && input->toolName == QStringLiteral("AskUserQuestion")) {
        agents::settleAgentAsks(*model, session, LoopKind::question,
                                QStringLiteral("Answered in ") + sourceDisplayName(agent));
        closeTerminalWait(*model, session);
    } else if (event == QStringLiteral("Stop")) {
        keepLastMessage(*model, session, input->lastAssistantMessage);
        settleSession(*model, session);
    } else if (event == QStringLiteral("AgentResponse")) {
        if (input->lastAssistantMessage)
            keepLastMessage(*model, session, input->lastAssistantMessage);
    } else if (event == QStringLiteral("Interrupt")) {
        settleSession(*model, session);
    } else if (event == QStringLiteral("UserPromptSubmit")) {
        model->agents().sessionsClosed.erase(session);
        settleSession(*model, session);
        if (input->prompt)
            agents::noticeAgentStart(*model, *input->prompt, session, input->cwd, agent);
    } else if (event == QStringLiteral("SessionEnd")) {
        if (agent == LoopSource::claudeCode)
            model->agents().sessionsClosed.insert(session);
        settleSession(*model, session);
        model->agents().lastAgentMessage.erase(session);
    }
    co_return std::nullopt;
}

// Still missing: Cursor's events mapped to the hook events they stand for.
QCoro::Task<> agents::takeCursorEvent(QPointer<AppModel>, QByteArray) { co_return; }

} // namespace brx
