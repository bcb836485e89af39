// Slack's turns in the one-second tick: the Slack lease and a paused
// catch-up.

#include "slack/SlackTicks.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "slack/SlackCatchUp.h"
#include "slack/SlackSyncSteps.h"

#include "foundation/Keychain.h"
#include "model/TickGate.h"

namespace brx {

namespace {

constexpr double kSlackLeaseEvery = 60; // seconds

} // namespace

// The check keeps `slackLeaseCheckedAt` itself.
void slack::slackLeaseTick(AppModel& model) {
    if (!model.sources().slackIdentity || model.core().prefs().demoMode ||
        !intervalHasPassed(model.sources().slackLeaseCheckedAt, model.core().exactNow, kSlackLeaseEvery))
        return;
    if (!model.hasSecret(Keychain::brenvixRenewal))
        return;
    handOff(slack::checkSlackLease(model), "Slack lease");
}

void slack::slackCatchUpRetryTick(AppModel& model) {
    if (!model.sources().slackHolding || model.sources().slackCatchingUp ||
        !model.sources().slackCatchUpRetryAt || model.core().exactNow < *model.sources().slackCatchUpRetryAt)
        return;
    if (model.sources().slackStatus() != QLatin1String("Connected"))
        return;
    model.sources().slackCatchUpRetryAt.reset();
    slack::startSlackCatchUp(model, true, false);
}

} // namespace brx
