#include "context/ContextToolAnswers.h"

#include "context/ContextSearching.h"
#include "context/ContextLayer.h"
#include "context/SearchAnswerText.h"
#include "data/ContextSearch.h"
#include "foundation/TaskGroup.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"

namespace brx::context {

namespace {

const QString kQuitting = QStringLiteral("Brenvix is quitting.");

// The context search (the index, the live sources, a named person or
// company resolved), its answer written for the agent.
QCoro::Task<QString> searchAnswer(QPointer<AppModel> model, ContextSearchRequest request) {
    if (!model) co_return kQuitting;
    const std::shared_ptr<ContextLayer> layer = model->agents().contextLayer;
    if (!layer || !layer->store) co_return contextSearchTurnedOffText();
    QCoro::Task<ContextSearchOutcome> searching = searchContext(*model, request, kSearchBudgetSeconds);
    const ContextSearchOutcome outcome = co_await std::move(searching);
    co_return searchAnswerText(outcome, request);
}

} // namespace

QString searchTookTooLongText() {
    return QStringLiteral("Brenvix's search took too long. Try again, or narrow it to fewer sources.");
}

QString contextSearchTurnedOffText() {
    return QStringLiteral("Brenvix's context search was turned off, so there's nothing to show.");
}

QCoro::Task<QString> bounded(Clock& clock, double seconds, QString fallback,
                             std::function<QCoro::Task<QString>(CancelToken)> operation) {
    QCoro::Task<std::optional<QString>> racing = withTimeLimit<QString>(clock, seconds, std::move(operation));
    std::optional<QString> answer = co_await std::move(racing);
    if (!answer) co_return fallback;
    co_return std::move(*answer);
}

QString unlessContextSearchOff(const AppModel* model, QString answer) {
    if (!model || data::contextSearchAllowed(*model)) return answer;
    return contextSearchTurnedOffText();
}

ContextToolHandlers contextToolHandlers(QPointer<AppModel> model) {
    ContextToolHandlers handlers;
    handlers.search = [model](ContextSearchRequest request) -> QCoro::Task<QString> {
        if (!model) co_return kQuitting;
        // Named, not a temporary of the awaited call: GCC 12 can destroy
        // such a closure twice.
        std::function<QCoro::Task<QString>(CancelToken)> operation = [model, request](CancelToken) {
            return searchAnswer(model, request);
        };
        QCoro::Task<QString> running =
            bounded(*model->env().clock, kToolDeadlineSeconds, searchTookTooLongText(), std::move(operation));
        QString answer = co_await std::move(running);
        co_return unlessContextSearchOff(model.data(), std::move(answer));
    };
    return handlers;
}

} // namespace brx::context
