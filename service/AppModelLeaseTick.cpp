// The source leases' turn in the one-second tick.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SyncState.h"

#include "model/TickGate.h"

namespace brx {

namespace {

constexpr double kLeasesEvery = 60; // seconds

} // namespace

// The refresh keeps `leasesCheckedAt` and runs one request at a time itself.
void AppModel::leaseTick() {
    if (!intervalHasPassed(sync().leasesCheckedAt, core().exactNow, kLeasesEvery) || !sharesListWithService())
        return;
    handOff(refreshSourceLeases(false), "source leases");
}

} // namespace brx
