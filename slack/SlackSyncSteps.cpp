// Slack's part of the sync pass: the follow-up threads.

#include "slack/SlackSyncSteps.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: reading the Slack threads of the "slack:followup:" cards
// and updating or closing those cards.
QCoro::Task<void> slack::readSlackFollowUps(AppModel&) { co_return; }

} // namespace brx
