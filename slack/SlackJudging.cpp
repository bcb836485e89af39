#include "slack/SlackJudging.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: judging the message into a card or a left-out entry.
QCoro::Task<SlackHandling> slack::judgeSlackMessage(AppModel&, SlackJudging) { co_return SlackHandling::done(); }

} // namespace brx
