#include "slack/SlackChannelChoices.h"

#include "foundation/APIError.h"
#include "model/AppModel.h"
#include "model/DayState.h"
#include "model/Problems.h"
#include "model/records/Moment.h"
#include "slack/SlackClient.h"

namespace brx {

QCoro::Task<> slack::loadSlackChannelChoices(QPointer<AppModel> model) {
    if (!model || model->day().slackChannelChoices()) co_return;
    const std::optional<QString> token = list::slackUserToken(*model);
    if (!token) co_return;
    auto listed = co_await SlackClient::of(*model, *token).memberChannels(kChannelChoicePages);
    if (!model) co_return;
    if (!listed) {
        model->recordProblem(QStringLiteral("Slack: couldn't read your channels (") + describe(listed.error()) +
                                 QStringLiteral(")"),
                             ErrorSource{ErrorSource::Kind::slack, {}});
        co_return;
    }
    // Another load may have kept its list while this one waited.
    if (!model->day().slackChannelChoices()) model->day().setSlackChannelChoices(std::move(*listed));
}

} // namespace brx
