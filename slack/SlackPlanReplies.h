#pragma once

// The user's answers in the thread of the morning plan posted to their own
// Slack conversation ("done 1", "later 2", "dismiss 3").

#include "model/records/SlackMessageEvent.h"

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// True when the message is a reply in the plan's thread and was acted on:
// nothing else is done with it then.
bool handleSlackPlanReply(AppModel& model, const SlackMessageEvent& event);

} // namespace brx::slack
