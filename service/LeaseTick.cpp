// The source leases' turn in the one-second tick.

#include "service/LeaseTick.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"
#include "service/CrossMacSync.h"

#include "model/TickGate.h"

namespace brx {

// The refresh keeps `leasesCheckedAt` and runs one request at a time itself.
void service::leaseTick(AppModel& model) {
    if (!intervalHasPassed(syncState(model).leasesCheckedAt, coreState(model).exactNow,
                           service::kLeasesEvery) ||
        !service::sharesListWithService(model))
        return;
    handOff(service::refreshSourceLeases(model, false), "source leases");
}

} // namespace brx
