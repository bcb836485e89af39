/*
 * Fetches one Slack message's text with a single request and writes its markup out using the names
 * the model holds once the answer is in.
 */
#include "slack/SlackSharedText.h"

#include "foundation/APIError.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "slack/SlackClient.h"
#include "slack/SlackText.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

QCoro::Task<SharedSlackText> slack::sharedSlackText(AppModel& model, QString channel, QString ts,
                                                    std::optional<QString> replyThread) {
    const std::optional<QString> token = list::slackUserToken(model);
    if (!token)
        co_return SharedSlackText{true, std::nullopt};
    // The model can go away during the wait below, so afterwards it is reached only through this
    // pointer, once checked.
    ModelPointer self(&model);
    const SlackClient client = SlackClient::of(model, *token);
    SlackClient::Result<std::optional<QString>> asked =
        client.messageText(std::move(channel), std::move(ts), std::move(replyThread));
    std::expected<std::optional<QString>, RequestError> answer = co_await std::move(asked);
    if (!self || !answer)
        co_return SharedSlackText{true, std::nullopt};
    // Slack answered but gave no text: not a failure, so the flag stays false, unlike the returns
    // above.
    if (!*answer)
        co_return SharedSlackText{false, std::nullopt};
    co_return SharedSlackText{false, slackPlainText(**answer, sourcesState(*self).slackNames)};
}

} // namespace brx
