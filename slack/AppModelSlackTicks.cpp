// Slack's turns in the one-second tick: the Slack lease and a paused
// catch-up.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"

#include "foundation/Keychain.h"
#include "model/TickGate.h"

namespace brx {

namespace {

constexpr double kSlackLeaseEvery = 60; // seconds

} // namespace

// The check keeps `slackLeaseCheckedAt` itself.
void AppModel::slackLeaseTick() {
    if (!sources().slackIdentity || core().prefs().demoMode ||
        !intervalHasPassed(sources().slackLeaseCheckedAt, core().exactNow, kSlackLeaseEvery))
        return;
    if (!hasSecret(Keychain::brenvixRenewal))
        return;
    handOff(checkSlackLease(), "Slack lease");
}

void AppModel::slackCatchUpRetryTick() {
    if (!sources().slackHolding || sources().slackCatchingUp || !sources().slackCatchUpRetryAt ||
        core().exactNow < *sources().slackCatchUpRetryAt)
        return;
    if (sources().slackStatus() != QLatin1String("Connected"))
        return;
    sources().slackCatchUpRetryAt.reset();
    startSlackCatchUp(true, false);
}

// Still missing: Slack's catch-up after a gap (listing the conversations and
// reading them page by page); until then nothing is read.
void AppModel::startSlackCatchUp(bool isRetry, bool force) {
    Q_UNUSED(isRetry);
    Q_UNUSED(force);
}

} // namespace brx
