#include "model/AppModel.h"

namespace brx {

// Still missing: the coding-agent bridge's waits for the user's answer.
void AppModel::resolveAgentWait(const QString&) {}

// Still missing: the coding-agent bridge posts the settlement into the
// relay's Slack thread; here the relay is only marked settled.
void AppModel::settleAgentRelay(const QString& id, const QString& text) {
    auto it = agentRelays.find(id);
    if (it == agentRelays.end() || it->second.settled)
        return;
    it->second.settled = text;
}

// Still missing: phone answers (telling the phone the question is settled).
void AppModel::settlePhoneAsk(const QString&, const QString&) {}

} // namespace brx
