#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Slack (slack/SlackTicks.cpp): the Slack lease check every 60 s,
// and a paused catch-up whose retry time has come.
void slackLeaseTick(AppModel& model);
void slackCatchUpRetryTick(AppModel& model);

} // namespace brx::slack
