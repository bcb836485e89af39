// Slack's part of the sync pass: which computer holds the Slack connection,
// and the follow-up threads.

#include "slack/SlackSyncSteps.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/SourcesState.h"

namespace brx {

// Still missing: asking the service which computer holds the Slack
// connection (`slackHolding`). Until then the check only stamps its time,
// so that the tick asks again a minute later and not every second.
QCoro::Task<void> slack::checkSlackLease(AppModel& model) {
    model.sources().slackLeaseCheckedAt = model.core().exactNow;
    co_return;
}

// Still missing: reading the Slack threads of the "slack:followup:" cards
// and updating or closing those cards.
QCoro::Task<void> slack::readSlackFollowUps(AppModel&) { co_return; }

} // namespace brx
