#include "slack/SlackMentionContext.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: the user's names and threads.
QCoro::Task<slack::SlackMentionContext> slack::slackMentionContext(AppModel&, SlackMessageEvent, QString,
                                                                   SlackClient) {
    co_return SlackMentionContext{};
}

} // namespace brx
