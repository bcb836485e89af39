#include "slack/SlackPlanReplies.h"

namespace brx {

// Still missing: reading the plan's commands and acting on the numbered
// cards. Until then no message counts as an answer to the plan.
bool slack::handleSlackPlanReply(AppModel&, const SlackMessageEvent&) { return false; }

} // namespace brx
