#include "slack/SlackLease.h"

#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"

namespace brx {

namespace {

constexpr double kSlackLeaseEvery = 60; // seconds

} // namespace

// Still missing: asking the service which computer holds the Slack
// connection. Until then the check only stamps its time, so that the tick
// asks again a minute later and not every second.
QCoro::Task<void> slack::checkSlackLease(AppModel& model) {
    model.sources().slackLeaseCheckedAt = model.core().exactNow;
    co_return;
}

void slack::slackLeaseTick(AppModel& model) {
    if (!model.sources().slackIdentity || model.core().prefs().demoMode ||
        !intervalHasPassed(model.sources().slackLeaseCheckedAt, model.core().exactNow, kSlackLeaseEvery))
        return;
    if (!model.hasSecret(Keychain::brenvixRenewal))
        return;
    handOff(slack::checkSlackLease(model), "Slack lease");
}

QCoro::Task<bool> slack::holdsSlackLease(AppModel&, QString) { co_return true; }
void slack::stopSlackSocket(AppModel&) {}

} // namespace brx
