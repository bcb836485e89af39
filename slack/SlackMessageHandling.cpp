#include "slack/SlackMessageHandling.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: the gates, the directories and the judgment.
QCoro::Task<SlackHandling> slack::handleSlackMessage(AppModel&, SlackMessageEvent, SlackMentionContext) {
    co_return SlackHandling::done();
}

} // namespace brx
