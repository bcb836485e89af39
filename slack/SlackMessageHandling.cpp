#include "slack/SlackMessageHandling.h"

#include "google/AnsweredElsewhere.h"
#include "model/records/Moment.h"
#include "model/AppModel.h"
#include "model/ProblemTexts.h"
#include "model/SourcesState.h"

#include <QPointer>

namespace brx {

// Still missing: reading the message into a card (or closing, updating and
// following up the cards it answers), and answering `retry` or `later` when
// that fails for a passing reason or must wait for the AI. Until then a
// message is marked seen, the user's own messages are looked at for cards
// they answered elsewhere, and the handling is done.
QCoro::Task<SlackHandling> slack::handleSlackMessage(AppModel& model, SlackMessageEvent event) {
    const std::optional<QString> token = list::slackUserToken(model);
    if (!model.sources().slackIdentity || !token)
        co_return SlackHandling::done();
    model.sources().slackSeen.insert(event.channel + u':' + event.ts);
    if (event.user != model.sources().slackIdentity->userId)
        co_return SlackHandling::done();
    QPointer<AppModel> self(&model);
    QCoro::Task<void> channel = google::checkChannelAnswers(model, event);
    co_await std::move(channel);
    if (!self)
        co_return SlackHandling::done();
    QCoro::Task<void> direct = google::checkDirectMessageAnswers(model, event);
    co_await std::move(direct);
    co_return SlackHandling::done();
}

// Still missing: judging the message with what the caller knows of it, and
// taking it in past the sender's bar when the caller asks. Until then the
// message is handled as a live event.
QCoro::Task<SlackHandling> slack::handleSlackMessage(AppModel& model, SlackMessageEvent event,
                                                     SlackMessageContext context) {
    (void)context;
    QCoro::Task<SlackHandling> handled = slack::handleSlackMessage(model, std::move(event));
    co_return co_await std::move(handled);
}

bool slack::userRepliedAfter(const AppModel& model, const SlackMessageEvent& event) {
    const TextMap<QString>& last = model.sources().slackLastReply;
    const auto it = last.find(slackReplyKey(event));
    return it != last.end() && slackTimeValue(it->second) > slackTimeValue(event.ts);
}

} // namespace brx
