#include "agents/AgentAsks.h"
#include "agents/AgentWaits.h"
#include "agents/PhoneAsks.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include <optional>

namespace brx {

// An agent session's wait is stored under "agent-wait:" and its session id.
void agents::resolveAgentWait(AppModel& model, const QString& sessionId) {
    agents::resumeAgentWait(model, QLatin1String(LoopIdPrefix::agentWait) + sessionId, std::nullopt);
}

// The first settling wins; the record counts as settled before the thread
// hears of it, so a second settling posts nothing.
void agents::settleAgentRelay(AppModel& model, const QString& id, const QString& text) {
    auto it = coreState(model).agentRelays.find(id);
    if (it == coreState(model).agentRelays.end() || it->second.settled) return;
    it->second.settled = text;
    if (const auto& reply = appWiring().replyInRelayThread)
        reply(model, it->second, text + u'.');
}

// An ask still on its way to the service is settled by its relay once the
// service has it.
void agents::phoneAskSettled(AppModel& model, const QString& id, const QString& text) {
    AgentsState& a = agentsState(model);
    const auto entry = a.phoneAsks.find(id);
    if (entry == a.phoneAsks.end() || !entry->second.relayed)
        return;
    a.phoneAsks.erase(entry);
    const bool byPhone = a.answeredFromPhone.erase(id) > 0;
    agents::settlePhoneAsk(model, id, text, byPhone);
}

} // namespace brx
