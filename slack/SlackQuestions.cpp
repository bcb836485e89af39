#include "slack/SlackQuestions.h"

namespace brx {

// Still missing: telling a question from other messages and keeping it in
// `slackQuestions`. Until then no question is remembered, and none is
// followed up.
void slack::noteSlackQuestion(AppModel&, const SlackMessageEvent&) {}

} // namespace brx
