#include "slack/SlackOwnMessages.h"

#include "google/AnsweredElsewhere.h"
#include "model/AppModel.h"
#include "model/SourcesState.h"
#include "triage/PromiseKeeping.h"
#include "triage/PromisesWrittenInSlack.h"

#include <QPointer>

namespace brx {

QCoro::Task<bool> slack::slackDMIsWith(AppModel& model, QString channel, QString user, SlackClient client) {
    TextMap<QString>& partners = model.sources().slackDMPartners;
    if (const auto it = partners.find(channel); it != partners.end())
        co_return it->second == user;
    QPointer<AppModel> self(&model);
    QCoro::Task<std::expected<std::optional<QString>, RequestError>> asking = client.directMessageUser(channel);
    const std::expected<std::optional<QString>, RequestError> partner = co_await std::move(asking);
    if (!self)
        co_return false;
    if (!partner || !*partner || (*partner)->isEmpty())
        co_return false;
    model.sources().slackDMPartners[channel] = **partner;
    co_return **partner == user;
}

QCoro::Task<void> slack::afterOwnSlackMessage(AppModel& model, SlackMessageEvent event) {
    QPointer<AppModel> self(&model);
    // The user's own Slack id, taken once: the checks act only on what the
    // user wrote.
    const QString me = model.sources().slackIdentity ? model.sources().slackIdentity->userId : QString();
    QCoro::Task<void> kept = triage::checkKeptOnSlack(model, event, me);
    co_await std::move(kept);
    if (!self)
        co_return;
    QCoro::Task<void> later = google::checkChannelAnswers(model, event);
    co_await std::move(later);
    if (!self)
        co_return;
    QCoro::Task<void> elsewhere = google::checkDirectMessageAnswers(model, event);
    co_await std::move(elsewhere);
    if (!self)
        co_return;
    QCoro::Task<void> written = triage::promiseFromSlackMessage(model, std::move(event), me);
    co_await std::move(written);
}

} // namespace brx
