#include "model/AppModel.h"

#include <algorithm>

namespace brx {

bool AppModel::hasFreshAgentRelay() const {
    constexpr double kFreshFor = 360; // seconds
    return std::any_of(agentRelays.begin(), agentRelays.end(), [this](const auto& entry) {
        const AgentRelay& relay = entry.second;
        return !relay.settled && exactNow - relay.askedAt < kFreshFor;
    });
}

} // namespace brx
