// Slack's turns in the one-second tick: the Slack lease and a paused
// catch-up.

#include "model/AppModel.h"

#include "foundation/Keychain.h"
#include "model/TickGate.h"

namespace brx {

namespace {

constexpr double kSlackLeaseEvery = 60; // seconds

} // namespace

// The check keeps `slackLeaseCheckedAt` itself.
void AppModel::slackLeaseTick() {
    if (!slackIdentity || prefs().demoMode || !intervalHasPassed(slackLeaseCheckedAt, exactNow, kSlackLeaseEvery))
        return;
    if (!hasSecret(Keychain::brenvixRenewal))
        return;
    handOff(checkSlackLease(), "Slack lease");
}

void AppModel::slackCatchUpRetryTick() {
    if (!slackHolding || slackCatchingUp || !slackCatchUpRetryAt || exactNow < *slackCatchUpRetryAt)
        return;
    if (slackStatus() != QLatin1String("Connected"))
        return;
    slackCatchUpRetryAt.reset();
    startSlackCatchUp(true, false);
}

// Still missing: Slack's catch-up after a gap (listing the conversations and
// reading them page by page); until then nothing is read.
void AppModel::startSlackCatchUp(bool isRetry, bool force) {
    Q_UNUSED(isRetry);
    Q_UNUSED(force);
}

} // namespace brx
