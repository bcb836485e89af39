#pragma once

// Posting the reply of a card that answers a Slack message.

#include "model/Loop.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Posts the card's draft into its Slack conversation: through the service
// when it holds the card's source and the reply is not broadcast, else from
// this computer under a claim; the card closes, or is marked unsure or
// failed, and the user's own replies held meanwhile are replayed.
QCoro::Task<> sendSlackReply(AppModel& model, Loop card);

} // namespace brx::sending
