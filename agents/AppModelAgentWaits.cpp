#include "agents/AgentAsks.h"
#include "agents/AgentWaits.h"
#include "agents/PhoneAsks.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"

namespace brx {

// An agent session's wait is stored under "agent-wait:" and its session id.
void agents::resolveAgentWait(AppModel& model, const QString& sessionId) {
    agents::resumeAgentWait(model, QLatin1String(LoopIdPrefix::agentWait) + sessionId, std::nullopt);
}

// Still missing: the coding-agent bridge posts the settlement into the
// relay's Slack thread; here the relay is only marked settled.
void agents::settleAgentRelay(AppModel& model, const QString& id, const QString& text) {
    auto it = model.core().agentRelays.find(id);
    if (it == model.core().agentRelays.end() || it->second.settled)
        return;
    it->second.settled = text;
}

// An ask still on its way to the service is settled by its relay once the
// service has it.
void agents::settlePhoneAsk(AppModel& model, const QString& id, const QString& text) {
    AgentsState& a = model.agents();
    const auto entry = a.phoneAsks.find(id);
    if (entry == a.phoneAsks.end() || !entry->second.relayed)
        return;
    a.phoneAsks.erase(entry);
    const bool byPhone = a.answeredFromPhone.erase(id) > 0;
    agents::sendPhoneSettle(model, id, text, byPhone);
}

} // namespace brx
