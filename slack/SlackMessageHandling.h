#pragma once

// The app model's handling of one Slack message event: the live events of
// the socket and the messages the catch-up reads alike.

#include "slack/SlackMessageEvent.h"

#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Handles `event` on the main thread; never fails. Nothing happens unless a
// Slack identity and the Slack user token are there; a message (channel and
// time) is handled once.
QCoro::Task<> handleSlackMessage(AppModel& model, SlackMessageEvent event);

} // namespace brx::slack
