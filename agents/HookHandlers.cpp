// The agents' hook events: the bookkeeping of who was heard, and the asks
// that wait on the user's decision on the same connection.
#include "agents/HookHandlers.h"

#include "agents/AgentAsks.h"
#include "agents/HookEvents.h"
#include "agents/PermissionRequests.h"
#include "data/TrackUsage.h"
#include "foundation/Enum.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"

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
    // Still missing: the agent's folder remembered for the agent launcher.
    if (agent == LoopSource::claudeCode && agents.claudeLinkHandler == false)
        agents.claudeLinkHandler.reset();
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

QCoro::Task<std::optional<QByteArray>> permissionRequest(QPointer<AppModel> model, HookInput input,
                                                         LoopSource agent, CancelToken hungUp) {
    // Still missing: the agent's work at the session refreshed.
    closeTerminalWait(*model, input.sessionId);
    // At the agent's own terminal the user answers there.
    if (agents::quietAtTerminalNow(*model))
        co_return std::nullopt;
    // Still missing: the agent's questions asked on a card; until then they
    // are asked in the terminal.
    if (input.toolName == QStringLiteral("AskUserQuestion") && input.toolInput)
        co_return std::nullopt;
    co_return co_await agents::askPermission(model, std::move(input), agent, std::move(hungUp));
}

} // namespace

// Still missing: hooks of the app's own chat runs left alone, and every
// event but the permission request (questions, next prompts, the session's
// work); those get no reply, so the agent goes on as it would without us.
QCoro::Task<std::optional<QByteArray>> agents::answerHookEvent(QPointer<AppModel> model, QByteArray body,
                                                               LoopSource agent, CancelToken hungUp) {
    std::optional<HookInput> input = HookInput::decode(body);
    if (!model || !input)
        co_return std::nullopt;
    noteHeardFrom(*model, agent);
    noteHeard(*model, agent);
    if (input->hookEventName == QStringLiteral("PermissionRequest"))
        co_return co_await permissionRequest(model, std::move(*input), agent, std::move(hungUp));
    co_return std::nullopt;
}

// Still missing: Cursor's events mapped to the hook events they stand for.
QCoro::Task<> agents::takeCursorEvent(QPointer<AppModel>, QByteArray) { co_return; }

} // namespace brx
