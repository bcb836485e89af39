// Slack's part of the sync pass: which computer holds the Slack connection,
// and the follow-up threads.

#include "model/AppModel.h"

namespace brx {

// Still missing: asking the service which computer holds the Slack
// connection (`slackHolding`, `slackLeaseCheckedAt`).
QCoro::Task<void> AppModel::checkSlackLease() { co_return; }

// Still missing: reading the Slack threads of the "slack:followup:" cards
// and updating or closing those cards.
QCoro::Task<void> AppModel::readSlackFollowUps() { co_return; }

} // namespace brx
