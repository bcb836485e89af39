#include "slack/SlackConnection.h"

#include "google/AnsweredElsewhere.h"
#include "model/records/Moment.h"
#include "model/AppModel.h"
#include "model/ProblemTexts.h"
#include "model/SourcesState.h"

#include <QPointer>

namespace brx {

// Still missing: the identity check, the lease and the socket. Until they
// exist the task only waits to be cancelled.
QCoro::Task<> slack::runSlackConnection(AppModel& model, QString, QString, bool, CancelToken stop) {
    co_await sleepFor(*model.env().clock, 1e9, stop);
}

void slack::slackSocketStatus(AppModel&, std::optional<QString>) {}
void slack::noteSlackClock(AppModel&, Timestamp, Timestamp) {}

QCoro::Task<void> slack::takeSlackEvent(AppModel& model, SlackMessageEvent event) {
    if (!model.sources().slackIdentity || !list::slackUserToken(model))
        co_return;
    model.sources().slackSeen.insert(event.channel + u':' + event.ts);
    QCoro::Task<SlackHandling> handling = handleSlackEvent(model, std::move(event));
    co_await std::move(handling);
}

// Still missing: the dispatch. Until then the user's own messages are
// looked at for the cards they answered elsewhere.
QCoro::Task<SlackHandling> slack::handleSlackEvent(AppModel& model, SlackMessageEvent event) {
    if (!model.sources().slackIdentity || !list::slackUserToken(model))
        co_return SlackHandling::done();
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

} // namespace brx
