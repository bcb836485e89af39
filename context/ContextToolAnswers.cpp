/*
 * Answers the three context tools with one text each. A handler wraps its work (a search, a
 * dossier or the reading of an item) in an operation and gives it to answerInTime, which races it
 * against the outer deadline and then asks whether context search is still allowed. Whatever the
 * work returns can therefore still be replaced by the too-long or the turned-off text. The model
 * is held through a pointer that can become null, so it is tested again wherever it is about to be
 * dereferenced.
 */
#include "context/ContextToolAnswers.h"

#include "context/ContextLayer.h"
#include "context/ContextReading.h"
#include "context/ContextSearching.h"
#include "context/EntityDossier.h"
#include "context/SearchAnswerText.h"
#include "data/ContextSearch.h"
#include "foundation/Clock.h"
#include "foundation/TaskGroup.h"
#include "model/AgentsState.h"
#include "model/ModelParts.h"
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::context {

namespace {

const QString kQuitting = QStringLiteral("Brenvix is quitting.");

// The context search (the index, the live sources, a named person or
// company resolved), its answer written for the agent.
QCoro::Task<QString> searchAnswer(ModelPointer model, ContextSearchRequest request) {
    if (!model) co_return kQuitting;
    // Holding its own shared pointer keeps the layer alive across the await below, even if the
    // model's state lets go of it meanwhile.
    const std::shared_ptr<ContextLayer> layer = agentsState(*model).contextLayer;
    if (!layer || !layer->store) co_return contextSearchTurnedOffText();
    // The live sources get 4 of the 20 seconds, so a slow one uses up the search's own budget and
    // there is still time to write the answer before the outer deadline.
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
    // Only a missing value means that time ran out; an empty string from the operation is an
    // answer and is passed on.
    if (!answer) co_return fallback;
    co_return std::move(*answer);
}

QString unlessContextSearchOff(const AppModel* model, QString answer) {
    if (!model || data::contextSearchAllowed(*model)) return answer;
    return contextSearchTurnedOffText();
}

namespace {

// The operation's answer within the outer deadline, or the too-long text;
// the turned-off text when context search was switched off meanwhile.
QCoro::Task<QString> answerInTime(ModelPointer model,
                                  std::function<QCoro::Task<QString>(CancelToken)> operation) {
    if (!model) co_return kQuitting;
    QCoro::Task<QString> running =
        bounded(*envOf(*model).clock, kToolDeadlineSeconds, searchTookTooLongText(), std::move(operation));
    // The setting is read after this await because it can change while the operation runs. If the
    // model went away meanwhile, its pointer is null below and the answer passes unchanged.
    QString answer = co_await std::move(running);
    co_return unlessContextSearchOff(model.data(), std::move(answer));
}

// Passes the pointer itself on to contextView, so it is not tested here.
QCoro::Task<QString> dossierAnswer(ModelPointer model, ContextSubject subject, LedgerReader ledger) {
    QCoro::Task<ContextView> building = contextView(model, subject.name, subject.kind, std::move(ledger));
    const ContextView view = co_await std::move(building);
    co_return view.markdown;
}

QCoro::Task<QString> readAnswer(ModelPointer model, ItemRead item) {
    if (!model) co_return kQuitting;
    QCoro::Task<QString> reading = readItem(*model, item.id, double(item.offset), kReadSeconds);
    co_return co_await std::move(reading);
}

} // namespace

ContextToolHandlers contextToolHandlers(ModelPointer model, LedgerReader ledger) {
    ContextToolHandlers handlers;
    // Each operation is named, not a temporary of the awaited call: GCC 12
    // can destroy such a closure twice.
    handlers.search = [model](ContextSearchRequest request) -> QCoro::Task<QString> {
        // The closure is no coroutine: it calls one that takes its arguments by value, so the
        // running search owns its copies and does not depend on the closure.
        std::function<QCoro::Task<QString>(CancelToken)> operation = [model, request](CancelToken) {
            return searchAnswer(model, request);
        };
        co_return co_await answerInTime(model, std::move(operation));
    };
    handlers.context = [model, ledger](ContextSubject subject) -> QCoro::Task<QString> {
        std::function<QCoro::Task<QString>(CancelToken)> operation = [model, subject, ledger](CancelToken) {
            return dossierAnswer(model, subject, ledger);
        };
        co_return co_await answerInTime(model, std::move(operation));
    };
    handlers.read = [model](ItemRead item) -> QCoro::Task<QString> {
        std::function<QCoro::Task<QString>(CancelToken)> operation = [model, item](CancelToken) {
            return readAnswer(model, item);
        };
        co_return co_await answerInTime(model, std::move(operation));
    };
    return handlers;
}

} // namespace brx::context
