#pragma once

// What a Slack message from somebody else answers: an outside person's
// thread a colleague answered, the user's own questions, the follow-up
// cards waiting on that person, and who a direct message is with. Main
// thread; never calls Slack and never waits.

#include "model/records/SlackMessageEvent.h"

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

void noteSlackAnswer(AppModel& model, const SlackMessageEvent& event);

} // namespace brx::slack
