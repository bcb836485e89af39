/*
 * Holds a power assertion while a coding agent has work or a relay is open, and gives it up once
 * neither is so or the battery forbids it. Each tick compares what is wanted with the assertion
 * kept in the agents state, so a repeated call with nothing changed neither takes a second one nor
 * releases twice.
 */
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"

#include "platform/PowerAssertion.h"

#include <algorithm>

namespace brx {

namespace {

constexpr double kPowerCheckEvery = 60;   // seconds
constexpr double kAgentWorkCounts = 28800; // seconds: 8 hours

} // namespace

// Called by the one-second tick.
void AppModel::updateKeepAwake() {
    // The first tick has no check time and asks at once; later ticks reuse the stored answer, so a
    // change in power can take about a minute to count.
    if (!agents().powerCheckedAt || core().exactNow - *agents().powerCheckedAt >= kPowerCheckEvery) {
        agents().powerCheckedAt = core().exactNow;
        agents().powerAllowsAwake = batteryAllowsKeepAwake();
    }
    PowerAssertions& assertions = powerAssertions ? *powerAssertions : systemPowerAssertions();
    // An assertion the system refused after it was asked for is not held:
    // this tick asks again.
    if (agents().awakeAssertion && !assertions.holds(*agents().awakeAssertion)) agents().awakeAssertion.reset();
    if (wantsKeepAwake() && agents().powerAllowsAwake) {
        // A failure stores nothing: the next tick tries again.
        if (!agents().awakeAssertion)
            agents().awakeAssertion = assertions.take(QStringLiteral("Brenvix: a coding agent is working"));
    } else if (agents().awakeAssertion) {
        // The release needs the stored assertion, so it comes before the reset.
        assertions.release(*agents().awakeAssertion);
        agents().awakeAssertion.reset();
    }
}

bool AppModel::wantsKeepAwake() const {
    if (!core().prefs().keepAwakeForAgents) return false;
    if (core().prefs().demoMode) return false;
    // Work counts for less than 8 hours from its start: at 28799 seconds it still does, at 28800
    // it no longer does.
    for (const auto& [key, work] : core().agentsWorking())
        if (core().exactNow - work.since < kAgentWorkCounts) return true;
    return hasOpenAgentRelay();
}

bool AppModel::batteryAllowsKeepAwake() const {
    PowerSource& source = powerSource ? *powerSource : systemPowerSource();
    return powerAllowsKeepAwake(source.snapshot());
}

bool AppModel::hasOpenAgentRelay() const {
    constexpr double kOpenFor = 360; // seconds
    // An unsettled relay stops counting 360 seconds after it was asked, so one that is never
    // answered can't hold the assertion for good.
    return std::any_of(core().agentRelays.begin(), core().agentRelays.end(), [this](const auto& entry) {
        const AgentRelay& relay = entry.second;
        return !relay.settled && core().exactNow - relay.askedAt < kOpenFor;
    });
}

} // namespace brx
