/*
 * Scans the held agent relays for one that is unsettled and recent.
 */
#include "model/AppModel.h"
#include "model/CoreState.h"

#include <algorithm>

namespace brx {

bool AppModel::hasOpenAgentRelay() const {
    constexpr double kOpenFor = 360; // seconds
    return std::any_of(core().agentRelays.begin(), core().agentRelays.end(), [this](const auto& entry) {
        const AgentRelay& relay = entry.second;
        // A relay asked exactly 360 seconds ago no longer counts.
        return !relay.settled && core().exactNow - relay.askedAt < kOpenFor;
    });
}

} // namespace brx
