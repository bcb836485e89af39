#include "model/AppModel.h"

#include "platform/PowerAssertion.h"

namespace brx {

namespace {

constexpr double kPowerCheckEvery = 60;   // seconds
constexpr double kAgentWorkCounts = 28800; // seconds: 8 hours

} // namespace

// Called by the one-second tick.
void AppModel::updateKeepAwake() {
    if (!powerCheckedAt || exactNow - *powerCheckedAt >= kPowerCheckEvery) {
        powerCheckedAt = exactNow;
        powerAllowsAwake = batteryAllowsKeepAwake();
    }
    PowerAssertions& assertions = powerAssertions ? *powerAssertions : systemPowerAssertions();
    if (wantsKeepAwake() && powerAllowsAwake) {
        // A failure stores nothing: the next tick tries again.
        if (!awakeAssertion) awakeAssertion = assertions.take(QStringLiteral("Brenvix: a coding agent is working"));
    } else if (awakeAssertion) {
        assertions.release(*awakeAssertion);
        awakeAssertion.reset();
    }
}

bool AppModel::wantsKeepAwake() const {
    if (!prefs().keepAwakeForAgents) return false;
    if (prefs().demoMode) return false;
    for (const auto& [key, work] : agentsWorking())
        if (exactNow - work.since < kAgentWorkCounts) return true;
    return hasFreshAgentRelay();
}

bool AppModel::batteryAllowsKeepAwake() const {
    PowerSource& source = powerSource ? *powerSource : systemPowerSource();
    return powerAllowsKeepAwake(source.snapshot());
}

} // namespace brx
