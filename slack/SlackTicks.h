#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Slack (slack/SlackTicks.cpp): a paused catch-up whose retry time has
// come. The lease's turn is slack/SlackLease.h.
void slackCatchUpRetryTick(AppModel& model);

} // namespace brx::slack
