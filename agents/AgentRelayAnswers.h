#pragma once

// The user's own Slack message read as the answer to an agent's question
// that was relayed to the user's Slack.

#include "model/records/SlackMessageEvent.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// True when the message answered a relayed question: nothing else is done
// with it then.
QCoro::Task<bool> takeAgentRelayAnswer(AppModel& model, SlackMessageEvent event);

} // namespace brx::agents
