/*
 * Tells whether a direct conversation is with a given user, answering from the kept partners first
 * and asking Slack only for a channel not yet among them.
 */
#include "slack/SlackOwnMessages.h"

#include "foundation/APIError.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

QCoro::Task<bool> slack::slackDMIsWith(AppModel& model, QString channel, QString user, SlackClient client) {
    TextMap<QString>& partners = sourcesState(model).slackDMPartners;
    if (const auto it = partners.find(channel); it != partners.end())
        co_return it->second == user;
    ModelPointer self(&model);
    QCoro::Task<std::expected<std::optional<QString>, RequestError>> asking = client.directMessageUser(channel);
    const std::expected<std::optional<QString>, RequestError> partner = co_await std::move(asking);
    if (!self)
        co_return false;
    if (!partner || !*partner || (*partner)->isEmpty())
        co_return false;
    // Kept even when it is not `user`, so a later question about this channel is settled without a
    // call.
    sourcesState(model).slackDMPartners[channel] = **partner;
    co_return **partner == user;
}

} // namespace brx
