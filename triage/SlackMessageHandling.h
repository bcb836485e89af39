#pragma once

// The handling of one Slack message written by somebody else: the gates
// that drop what never concerns the user (before any Slack read), the Slack
// people and place directories, the outside flag, the reminders and promise
// checks of a direct message, then the judgment (triage/SlackJudging.h).

#include "model/records/SlackMessageEvent.h"
#include "slack/SlackMentionContext.h"
#include "slack/SlackRetry.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// `context` is the message's mention context (slack/SlackMentionContext.h).
// A failed Slack read is reported and answers `retry` when it may pass,
// else `done`.
QCoro::Task<SlackHandling> handleSlackMessage(AppModel& model, SlackMessageEvent event, SlackMentionContext context);

} // namespace brx::slack
