/*
 * Lists the user's Slack channels once, sorts them by name and keeps them in the day state,
 * turning a failed listing into a recorded problem.
 */
#include "slack/SlackChannelChoices.h"

#include "foundation/APIError.h"
#include "foundation/StandardOrder.h"
#include "model/DayState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/records/Moment.h"
#include "slack/SlackClient.h"
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

QCoro::Task<> slack::loadSlackChannelChoices(ModelPointer model) {
    if (!model || dayState(*model).slackChannelChoices()) co_return;
    const std::optional<QString> token = list::slackUserToken(*model);
    if (!token) co_return;
    auto listed = co_await SlackClient::of(*model, *token).memberChannels(kChannelChoicePages);
    // The model may have gone during the await, so the pointer is tested again before a list or
    // even a problem is stored on it.
    if (!model) co_return;
    if (!listed) {
        recordProblem(*model, QStringLiteral("Couldn't list Slack channels: ") + describe(listed.error()),
                      ErrorSource{ErrorSource::Kind::slack, {}});
        co_return;
    }
    // Channels whose names compare equal stay in the order they were listed.
    std::ranges::stable_sort(*listed, [](const SlackClient::Channel& a, const SlackClient::Channel& b) {
        return standardCompare(a.name, b.name) < 0;
    });
    // Another load may have kept its list while this one waited.
    if (!dayState(*model).slackChannelChoices()) dayState(*model).setSlackChannelChoices(std::move(*listed));
}

} // namespace brx
