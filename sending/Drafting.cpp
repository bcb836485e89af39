// Drafting requests of a card: whether a card may be drafted now, one draft
// request per card at a time, and opening a card's short e-mail in Gmail.

#include "sending/Drafting.h"
#include "data/TrackUsage.h"

#include "ai/AIClients.h"
#include "ai/AIPause.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "google/PromiseAccount.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/TickGate.h"
#include "triage/DraftReply.h"
#include "triage/PromiseChecks.h"

#include "ai/Drafter.h"
#include "foundation/Text.h"
#include "model/records/DraftResult.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcDrafting, "brenvix.ai.drafting")

std::optional<QString> messageIdOf(const Loop& card) {
    return card.gmail ? std::optional<QString>(card.gmail->messageId) : std::nullopt;
}

std::optional<QString> slackTsOf(const Loop& card) {
    return card.slack ? std::optional<QString>(card.slack->ts) : std::nullopt;
}

// The id is held by value because the task can outlive the caller's string. The model is tested
// again after the await, since it may be gone by the time the check answers.
QCoro::Task<> openProof(ModelPointer model, QString id) {
    if (!model)
        co_return;
    const std::optional<QUrl> proof = co_await triage::checkPromise(*model, id, true);
    if (!model || !proof)
        co_return;
    openWebLink (*model)(*proof);
}

} // namespace

bool ai::canDraft(const AppModel& model, const Loop& card) {
    if (!ai::drafter(model) || ai::isStillPaused(model, syncState(model).draftsPausedUntil)) return false;
    // An empty draft is a draft too.
    if (card.draft || card.status != LoopStatus::open || card.isDemo)
        return false;
    if (card.kind != LoopKind::reply && card.kind != LoopKind::followUp)
        return false;
    if (card.repliesToNoReply())
        return false;
    // A Slack card passes without an account check. Every other card needs a Google account whose
    // address is present and not empty.
    if (card.slack)
        return true;
    const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), card);
    return account && account->email && !account->email->isEmpty();
}

QCoro::Task<> ai::requestDraft(AppModel& model, QString id) {
    std::optional<Drafter> chosen = ai::drafter(model);
    // canDraft does not look at running requests, so this test alone keeps a second request off
    // the same card. Nothing is awaited between it and the insert below, so two calls on the main
    // thread cannot both get through.
    if (!chosen || listState(model).draftingLoopIDs().contains(id)) co_return;
    const Loop* found = findLoop(model, id);
    if (!found || !ai::canDraft(model, *found))
        co_return;
    // A copy, because the list that `found` points into may change during the await. It is also
    // the snapshot the card is compared with afterwards.
    const Loop card = *found;

    listState(model).mutateDraftingLoopIDs([&](TextSet& ids) { ids.insert(id); });
    const ModelPointer self(&model);
    // Three layers, three endings: the outer optional stays empty when the writer throws, the
    // expected holds an error when the request fails, and the inner optional is empty when the
    // card gets no draft.
    std::optional<std::expected<std::optional<DraftResult>, RequestError>> outcome;
    try {
        outcome = co_await sending::draftReply(model, card, std::move(*chosen));
    } catch (const std::exception& e) {
        qCWarning(lcDrafting) << "draft writer failed:" << e.what();
    } catch (...) {
        qCWarning(lcDrafting) << "draft writer failed";
    }
    if (!self)
        co_return;

    if (outcome && !outcome->has_value()) {
        qCInfo(lcDrafting).noquote() << "draft request failed:" << describeForLog(outcome->error());
        // The daily limit pauses drafting until the next reset, like every
        // other failed draft request.
        ai::aiErrorNote(model, outcome->error());
    } else if (outcome && outcome->value()) {
        const DraftResult& result = *outcome->value();
        // The card must not have changed meanwhile: closed or sent, drafted
        // by the user, or answered again (a newer message on its thread).
        const Loop* now = findLoop(model, id);
        // Absent ids compare equal, so a Slack card without a Gmail message passes the first
        // comparison and is decided by its ts.
        if (now && now->status == LoopStatus::open && !now->draft && messageIdOf(*now) == messageIdOf(card) &&
            slackTsOf(*now) == slackTsOf(card))
            list::putModelDraft(model, id, result.text, result.gist, result.stance, result.offered);
        // Reported from the snapshot, also when the card changed and the result was dropped above.
        // Failures and empty results do not get here.
        data::trackUsage(model, QStringLiteral("draft_requested"),
                         {{QStringLiteral("source"), enumText(card.source)},
                          {QStringLiteral("kind"), enumText(card.kind)},
                          {QStringLiteral("has_draft"), card.draft && !trimmedText(*card.draft).isEmpty()}});
    }
    // Reached after success, failure and exception alike, which is why exceptions are caught
    // above: an id left in draftingLoopIDs would make every later request for the card return at
    // once.
    triage::endDrafting(model, id);
}

void ai::draftCard(AppModel& model, const QString& id) {
    handOff(ai::requestDraft(model, id), "draft request");
}

void ai::openFollowUpProof(AppModel& model, const QString& id) {
    handOff(openProof(ModelPointer(&model), id), "follow-up proof");
}

} // namespace brx
