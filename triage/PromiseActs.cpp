#include "triage/PromiseActs.h"

#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/records/EmailPromise.h"
#include "trackers/FixNotes.h"
#include "google/PromiseAccount.h"
#include "triage/FixNoteDrafts.h"
#include "triage/PromiseChecks.h"
#include "triage/PromiseDrafts.h"

#include <QPointer>

namespace brx {

namespace {

const Loop* findOpenCard(const AppModel& model, const QString& id) {
    const Loop* card = model.findLoop(id);
    return card && card->status == Loop::Status::open ? card : nullptr;
}

} // namespace

QCoro::Task<std::optional<QUrl>> triage::followUpLink(AppModel& model, QString id) {
    QPointer<AppModel> self(&model);
    const Loop* found = findOpenCard(model, id);
    if (!found || model.list().draftingLoopIDs().contains(id))
        co_return std::nullopt;
    const Loop card = *found;

    if (trackers::isFixFromSlack(card)) {
        co_await triage::draftFixSlackReply(model, id);
        co_return std::nullopt;
    }
    if (promiseAccountGone(model, card))
        co_return std::nullopt;
    const std::optional<GoogleAccount> account = googleAccountForPromise(model, card);

    if (isEmailPromise(card) && account) {
        if (card.isDemo) {
            model.showToast(Toast::plain(QStringLiteral("Sample only. Nothing is written."), model.core().exactNow));
            co_return std::nullopt;
        }
        if (!card.draft) {
            co_await draftPromiseFollowUp(model, id);
            if (!self)
                co_return std::nullopt;
        }
        const Loop* now = findOpenCard(model, id);
        if (!now)
            co_return std::nullopt;
        // A draft stands on the card: it is read and sent from there.
        if (now->draft && !trimmedText(*now->draft).isEmpty()) {
            model.core().setFocusedLoopID(id);
            co_return std::nullopt;
        }
        QCoro::Task<std::optional<QUrl>> link = checkPromise(model, id, /*mayDraft=*/false);
        co_return co_await std::move(link);
    }
    QCoro::Task<std::optional<QUrl>> link = checkPromise(model, id, /*mayDraft=*/true);
    co_return co_await std::move(link);
}

} // namespace brx
