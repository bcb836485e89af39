#pragma once

// The checks a message of the user's in Slack can settle: kept promises,
// answers given elsewhere, promises written.

#include "model/records/SlackMessageEvent.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// The checks after one of the user's messages, one after the other: the
// promises it keeps, the card it answers later in its channel, the cards
// waiting elsewhere it answers, the promises it makes.
QCoro::Task<void> afterOwnSlackMessage(AppModel& model, SlackMessageEvent event);

} // namespace brx::slack
