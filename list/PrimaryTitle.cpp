#include "list/PrimaryTitle.h"

#include "day/OpenSlots.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "list/ReplyRow.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "trackers/FixCards.h"
#include "trackers/OthersToTell.h"
#include "triage/Intros.h"
#include "triage/IntrosOwed.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace brx {

namespace {

// The send title of a promise card about an introduction the user owes,
// once its ask was answered (or declined): "Introduce them", or "Write to" the person who
// asked when the introduction was declined.
std::optional<QString> introTitle(const AppModel& model, const Loop& card) {
    if (card.kind != Loop::Kind::promise || !card.promise || !card.promise->introTo)
        return std::nullopt;
    const IntroAsk& ask = *card.promise->introTo;
    if (!ask.answeredAt && ask.declined != true)
        return std::nullopt;
    return triage::introActionTitle(card, model);
}

const FixReporterList& reportersOf(const Loop& card) {
    static const FixReporterList none;
    return card.promise && card.promise->reporters ? *card.promise->reporters : none;
}

// How many joined reporters of a customer fix the card's send writes to,
// beside the card's own person: once merged, everyone still to tell; before
// that, those whose note is ready. A reporter told already or left out is
// past telling, whatever note they keep.
std::size_t customerNotesToSend(const Loop& card) {
    if (!card.promise || !card.promise->fixes)
        return 0;
    if (card.promise->mergedAt)
        return trackers::reportersToTell(card).size();
    return trackers::notesReadyToSend(card).size();
}

} // namespace

QString list::primaryTitle(const AppModel& model, const Loop& card, bool named) {
    if (const std::optional<QString> introduced = introducedNames(card, model))
        return named ? QStringLiteral("Send to ") + *introduced : QStringLiteral("Send");
    if (const std::optional<QString> owed = introTitle(model, card))
        return *owed;
    if (card.update)
        return QStringLiteral("Open in Gmail");
    if (const std::size_t notes = customerNotesToSend(card); notes > 0) {
        const bool everyone = notes == reportersOf(card).size();
        return QStringLiteral("Send to ") + (everyone ? QStringLiteral("all ") : QString()) +
               QString::number(notes + 1);
    }
    // The reply's own title: follow-ups, reply-all, recaps, Reply-To
    // elsewhere or to several, and the named forms.
    return sendTitle(card, model, named);
}

bool list::offeredTimesGone(const AppModel& model, const Loop& card) {
    if (card.repliesToNoReply() || card.kind == Loop::Kind::promise || card.kind == Loop::Kind::recap)
        return false;
    if (card.timesOffered && *card.timesOffered <= coreState(model).exactNow) return true;
    return day::takenOfferedSlot(model, card).has_value();
}

} // namespace brx
