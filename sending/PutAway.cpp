/*
 * Takes cards off the user's list, singly or all together, while approvals and questions stay
 * where they are. putAway picks a call by the card's kind; notMine and dismissEverything close
 * cards themselves and then attach a history entry to the toast on show. The whole-list actions
 * share one rule for which cards count, so setAsideCount has to stay in step with cardsToSetAside.
 * Cards are copied before they are closed, because the history entries need them as they were.
 */
#include "sending/PutAway.h"

#include "agents/HandoffSteps.h"
#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/records/TeamInbox.h"
#include "triage/Answers.h"

#include <QSet>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Dismissal reasons for the usage report (triage/Answers.h).
constexpr qint64 kNotForMe = 0;
constexpr qint64 kNotMine = 1;
constexpr qint64 kSweep = 4;

// Approvals and questions wait on an answer only the user can give: no
// action that sets cards aside touches them.
bool awaitsAnAnswer(const Loop& loop) {
    return loop.kind == Loop::Kind::approval || loop.kind == Loop::Kind::question;
}

// Both callers run this before they look for cards, so the day counts as started even when the
// action then finds nothing to do.
void startPlanIfDue(AppModel& model) {
    if (isPlanDue(model)) markPlanStarted(model);
}

} // namespace

void sending::putAway(AppModel& model, const QString& id) {
    const Loop* found = findLoop(model, id);
    if (!found || found->status != Loop::Status::open || awaitsAnAnswer(*found))
        return;
    // There is no default, so a kind added to the enum does nothing here until it gets a case of
    // its own.
    switch (found->kind) {
    case Loop::Kind::followUp:
    case Loop::Kind::waiting: list::markDone(model, id); return;
    case Loop::Kind::handoff:
        if (found->agentDraft)
            list::declineAgentDraft(model, id);
        else
            agents::removeHandoff(model, id);
        return;
    case Loop::Kind::reply:
    case Loop::Kind::review:
    case Loop::Kind::promise:
    case Loop::Kind::recap:
    case Loop::Kind::reminder: list::dismissLoop(model, id, kNotForMe); return;
    case Loop::Kind::approval:
    case Loop::Kind::question: return;
    }
}

bool sending::isMeetingPromise(const Loop& loop) {
    if (loop.kind != Loop::Kind::promise || loop.status != Loop::Status::open || loop.promiseForMe())
        return false;
    // A meeting name made only of white space counts as no meeting.
    if (!loop.promise || !loop.promise->meeting || loop.promise->meeting->trimmed().isEmpty())
        return false;
    return !standsForNoRequest(loop.id);
}

void sending::notMine(AppModel& model, const QString& id) {
    startPlanIfDue(model);
    const Loop* found = findLoop(model, id);
    if (!found || !isMeetingPromise(*found))
        return;
    // Closing changes the stored card that found points to, so the name and the history entry are
    // taken from this copy.
    const Loop before = *found;
    const std::optional<QString> first = list::personFirstName(before, model);
    const QString words = first ? QStringLiteral("Not mine: ") + *first : QStringLiteral("Not mine");
    closeLoop(model, id, QStringLiteral("Not yours"), /*undoable=*/true, /*toast=*/true, std::nullopt,
              /*byJudgment=*/false, /*quiet=*/false, words);
    ActivityDetails details;
    details.reason = kNotMine;
    // Has to follow closeLoop, which shows the toast this entry is attached to.
    list::logOnShownToast(model, data::recordActivity(model, Activity::Kind::dismissed, before,
                                                      QStringLiteral("Not yours"), details));
}

std::vector<Loop> sending::cardsToSetAside(AppModel& model) {
    std::vector<Loop> pool = list::allNeedingYou(model);
    std::vector<Loop> cards;
    QSet<QString> seen;
    for (Loop& loop : pool) {
        if (awaitsAnAnswer(loop) || seen.contains(loop.id))
            continue;
        // The id is noted before the move below, after which loop.id can no longer be relied on.
        seen.insert(loop.id);
        cards.push_back(std::move(loop));
    }
    return cards;
}

qint64 sending::setAsideCount(AppModel& model) {
    // As cardsToSetAside, counting in place: the needs-you cards are not copied.
    QSet<QString> seen;
    // The set holds each id once: needs-you cards a and b with team inbox cards b and c count as
    // 3, not 4.
    const auto count = [&seen](const Loop& loop) {
        if (!awaitsAnAnswer(loop))
            seen.insert(loop.id);
    };
    // These three lists must stay the ones cardsToSetAside draws from, or the number shown would
    // differ from the number dismissed.
    for (const Loop* loop : needsYouPointers(model))
        count(*loop);
    for (const Loop& loop : triage::teamInboxCards(model))
        count(loop);
    for (const Loop& loop : list::followUpsNeedingYou(model))
        count(loop);
    return qint64(seen.size());
}

void sending::dismissEverything(AppModel& model) {
    startPlanIfDue(model);
    // Fixed before the first close, since closing cards changes the lists they come from; the same
    // copies later serve the undo and the history entry.
    const std::vector<Loop> cards = cardsToSetAside(model);
    if (cards.empty())
        return;
    for (const Loop& card : cards)
        closeLoop(model, card.id, QStringLiteral("Dismissed"), /*undoable=*/false, /*toast=*/false);
    const QString count =
        cards.size() == 1 ? QStringLiteral("1 thing") : QString::number(cards.size()) + QStringLiteral(" things");
    Toast toast = Toast::plain(QStringLiteral("Not for me: ") + count, coreState(model).exactNow);
    // The single closes offer no undo, so this toast has to carry every card itself.
    toast.undoAlso = cards;
    showToast(model, std::move(toast));
    list::logOnShownToast(model, data::recordGroupActivity(model, Activity::Kind::dismissed, cards,
                                                           QStringLiteral("Everything in the list"), std::nullopt,
                                                           kSweep));
}

} // namespace brx
