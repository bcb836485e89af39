#include "agents/AgentAsks.h"
#include "agents/AgentWaits.h"
#include "model/AppModel.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"

namespace brx {

// An agent session's wait is stored under "agent-wait:" and its session id.
void agents::resolveAgentWait(AppModel& model, const QString& sessionId) {
    agents::resumeAgentWait(model, QLatin1String(LoopIdPrefix::agentWait) + sessionId, std::nullopt);
}

// The first settling wins; the record counts as settled before the thread
// hears of it, so a second settling posts nothing.
void agents::settleAgentRelay(AppModel& model, const QString& id, const QString& text) {
    auto it = model.core().agentRelays.find(id);
    if (it == model.core().agentRelays.end() || it->second.settled)
        return;
    it->second.settled = text;
    if (const auto& reply = appWiring().replyInRelayThread)
        reply(model, it->second, text + u'.');
}

// Still missing: phone answers (telling the phone the question is settled).
void agents::settlePhoneAsk(AppModel&, const QString&, const QString&) {}

} // namespace brx
