#pragma once

// A service of the dispatch for the user's own Slack messages: who a direct
// conversation is with. The checks a message of the user's can settle are
// in triage/SlackOwnMessageChecks.h.

#include "model/records/SlackMessageEvent.h"
#include "slack/SlackClient.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Whether the direct conversation `channel` is the one with `user`: from
// `slackDMPartners`, else asked of Slack (the partner then kept). A failed
// or empty answer gives false and keeps nothing, so the next message asks
// again.
QCoro::Task<bool> slackDMIsWith(AppModel& model, QString channel, QString user, SlackClient client);

} // namespace brx::slack
