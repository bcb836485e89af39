#pragma once

// Two services of the dispatch for the user's own Slack messages: who a
// direct conversation is with, and the checks a message of the user's can
// settle (kept promises, answers given elsewhere, promises written).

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

// The checks after one of the user's messages, one after the other: the
// promises it keeps, the card it answers later in its channel, the cards
// waiting elsewhere it answers, the promises it makes.
QCoro::Task<void> afterOwnSlackMessage(AppModel& model, SlackMessageEvent event);

} // namespace brx::slack
