#pragma once

// The app model's handling of one Slack message event: the live events of
// the socket and the messages the catch-up reads alike.

#include "slack/SlackMessageEvent.h"
#include "slack/SlackRetry.h"

#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Handles `event` on the main thread and tells whether it is done with it,
// or it is to be tried again (soon, or from a given time on); never fails.
// Nothing happens unless a Slack identity and the Slack user token are there;
// a message (channel and time) is handled once. The user's own top-level
// channel messages and direct messages are looked at for the cards they
// answer elsewhere (google/AnsweredElsewhere.h).
QCoro::Task<SlackHandling> handleSlackMessage(AppModel& model, SlackMessageEvent event);

} // namespace brx::slack
