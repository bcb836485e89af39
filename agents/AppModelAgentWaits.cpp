#include "agents/AgentAsks.h"
#include "agents/AgentWaits.h"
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

// Still missing: phone answers (telling the phone the question is settled).
void agents::settlePhoneAsk(AppModel&, const QString&, const QString&) {}

} // namespace brx
