#include "slack/SlackThreadReplies.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: closing what the message answers.
void slack::noteSlackAnswer(AppModel&, const SlackMessageEvent&) {}

} // namespace brx
