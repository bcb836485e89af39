#include "slack/SlackMessageHandling.h"

#include "list/Moment.h"
#include "model/AppModel.h"
#include "model/SourcesState.h"

namespace brx {

// Still missing: reading the message into a card (or closing, updating and
// following up the cards it answers), and keeping a message to try again.
// Until then a message is only marked seen.
QCoro::Task<> slack::handleSlackMessage(AppModel& model, SlackMessageEvent event) {
    const std::optional<QString> token = list::slackUserToken(model);
    if (!model.sources().slackIdentity || !token)
        co_return;
    model.sources().slackSeen.insert(event.channel + u':' + event.ts);
    co_return;
}

} // namespace brx
