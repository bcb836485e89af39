/*
 * Runs four checks on a message the user wrote in Slack, strictly one after another. Each is
 * awaited to its end before the next begins, and the chain stops as soon as the model is gone.
 */
#include "triage/SlackOwnMessageChecks.h"

#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "triage/AnsweredElsewhere.h"
#include "triage/PromiseKeeping.h"
#include "triage/PromisesWrittenInSlack.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace brx {

QCoro::Task<void> slack::afterOwnSlackMessage(AppModel& model, SlackMessageEvent event) {
    ModelPointer self(&model);
    // The user's own Slack id, taken once: the checks act only on what the
    // user wrote.
    const QString me =
        sourcesState(model).slackIdentity ? sourcesState(model).slackIdentity->userId : QString();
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
    // The event is moved only into this last check; the three before it each need it whole.
    QCoro::Task<void> written = triage::promiseFromSlackMessage(model, std::move(event), me);
    co_await std::move(written);
}

} // namespace brx
