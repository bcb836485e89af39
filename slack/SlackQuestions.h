#pragma once

// The questions the user asks in Slack, remembered so that an answer can
// close them and a silence can bring a follow-up.

#include "model/records/SlackMessageEvent.h"

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Remembers the user's message as a waiting question when it is one. Never
// calls Slack.
void noteSlackQuestion(AppModel& model, const SlackMessageEvent& event);

} // namespace brx::slack
