/*
 * Decides what following up an open promise card leads to, trying the cases in a fixed order:
 * Slack fix first, then a lost account, then an e-mail draft on the card, and last the link from
 * checkPromise. Drafting suspends the coroutine, so the card is looked up by id again before its
 * draft is read.
 */
#include "triage/PromiseActs.h"

#include "foundation/Text.h"
#include "google/PromiseAccount.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/EmailPromise.h"
#include "trackers/FixNotes.h"
#include "triage/FixNoteDrafts.h"
#include "triage/PromiseChecks.h"
#include "triage/PromiseDrafts.h"

#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

const Loop* findOpenCard(const AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    return card && card->status == Loop::Status::open ? card : nullptr;
}

} // namespace

QCoro::Task<std::optional<QUrl>> triage::followUpLink(AppModel& model, QString id) {
    // Tells after a wait whether the model still exists; `model` itself is a plain reference and
    // can't.
    ModelPointer self(&model);
    const Loop* found = findOpenCard(model, id);
    if (!found || listState(model).draftingLoopIDs().contains(id)) co_return std::nullopt;
    // A copy, so the tests below don't depend on a pointer into the model's cards staying valid.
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
            showToast(model, Toast::plain(QStringLiteral("Sample only. Nothing is written."),
                                          coreState(model).exactNow));
            co_return std::nullopt;
        }
        if (!card.draft) {
            co_await draftPromiseFollowUp(model, id);
            if (!self)
                co_return std::nullopt;
        }
        // `card` still shows the state before drafting; by now the card may be closed or removed,
        // or hold a new draft.
        const Loop* now = findOpenCard(model, id);
        if (!now)
            co_return std::nullopt;
        // A draft stands on the card: it is read and sent from there.
        if (now->draft && !trimmedText(*now->draft).isEmpty()) {
            coreState(model).setFocusedLoopID(id);
            co_return std::nullopt;
        }
        // Reached when the draft is still missing or only blanks, so checkPromise is told not to
        // draft.
        QCoro::Task<std::optional<QUrl>> link = checkPromise(model, id, /*mayDraft=*/false);
        co_return co_await std::move(link);
    }
    QCoro::Task<std::optional<QUrl>> link = checkPromise(model, id, /*mayDraft=*/true);
    co_return co_await std::move(link);
}

} // namespace brx
