#include "slack/SlackSharedText.h"

#include "model/AppModel.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "slack/SlackClient.h"
#include "slack/SlackText.h"

#include <QPointer>

namespace brx {

QCoro::Task<SharedSlackText> slack::sharedSlackText(AppModel& model, QString channel, QString ts,
                                                    std::optional<QString> replyThread) {
    const std::optional<QString> token = list::slackUserToken(model);
    if (!token)
        co_return SharedSlackText{true, std::nullopt};
    QPointer<AppModel> self(&model);
    const SlackClient client = SlackClient::of(model, *token);
    SlackClient::Result<std::optional<QString>> asked =
        client.messageText(std::move(channel), std::move(ts), std::move(replyThread));
    std::expected<std::optional<QString>, RequestError> answer = co_await std::move(asked);
    if (!self || !answer)
        co_return SharedSlackText{true, std::nullopt};
    if (!*answer)
        co_return SharedSlackText{false, std::nullopt};
    co_return SharedSlackText{false, slackPlainText(**answer, self->sources().slackNames)};
}

} // namespace brx
