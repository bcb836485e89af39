/*
 * Closes promises to send a calendar invite once there is proof that it went, and finds the time
 * such an invite could be for. Proof comes either from the invites a calendar read found or from a
 * booking made out of a reply. `inviteSlot` serves promises still open by searching the replies
 * sent to the same person. All three paths choose their promise cards through `isInvitePromise`,
 * and both closing paths gather the cards before they close the first.
 */
#include "triage/InvitePromises.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/MailReads.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Interaction.h"
#include "triage/PickedSlot.h"
#include "triage/PickedTime.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

namespace {

// How far apart a promise card and the reply or booking that keeps it lie.
constexpr double kKeptWithinSeconds = 86'400;
constexpr qsizetype kTitleCut = 40;

// Works in both directions, and exactly 86,400 seconds apart is already too far.
bool withinADay(Timestamp a, Timestamp b) { return std::abs(a - b) < kKeptWithinSeconds; }

QString lowerEmail(const Loop& loop) { return loop.counterpartEmail.value_or(QString()).toLower(); }

} // namespace

const QString triage::inviteWordsPattern = QStringLiteral(
    R"(\b(invite|invitation|calendar|schedule|set up (?:a |some )?(?:time|call|meeting|chat)|book (?:a |some )?(?:time|call|meeting))\b)");

bool triage::isInvitePromise(const Loop& loop) {
    // Built once, on the first call. The pattern is written in lower case, which is why the title
    // is lower-cased before the search.
    static const IcuRegex words(inviteWordsPattern);
    return loop.kind == Loop::Kind::promise && loop.status == Loop::Status::open && !loop.isDemo &&
           words.search(loop.title.toLower());
}

bool triage::isSentReply(const AppModel& model, const Loop& loop, const QString& address, const Loop& promise) {
    // A reply without a closing time falls back to the distant past and so fails the one-day test.
    return loop.kind == Loop::Kind::reply && loop.status == Loop::Status::done &&
           lowerEmail(loop) == address && loop.resolution.value_or(QString()).startsWith(u"Sent to") &&
           withinADay(loop.closedAt.value_or(google::kDistantPast), promise.receivedAt) &&
           !dayState(model).bookingAt().contains(loop.id);
}

QString triage::sentInviteText(const QString& title) {
    return QStringLiteral("Sent the invite: ") + cutText(title, kTitleCut);
}

void triage::keepInvitePromises(AppModel& model, const std::vector<SentInvite>& sent) {
    // Copies, because closing a card changes the list this loop walks.
    std::vector<Loop> cards;
    for (const Loop& l : coreState(model).loops())
        if (isInvitePromise(l) && l.counterpartEmail && l.promise)
            cards.push_back(l);
    for (const Loop& card : cards) {
        const QString address = lowerEmail(card);
        const SentInvite* earliest = nullptr;
        // The invite must go out after the promise's meeting ended: with an end at 10:30 and
        // invites at 10:10, 11:00 and 15:00, the one at 11:00 is taken. `address` is lower-cased,
        // so the guests have to be in lower case to match.
        for (const SentInvite& invite : sent)
            if (invite.guests.contains(address) && invite.sentAt > card.promise->meetingEnd &&
                (!earliest || invite.sentAt < earliest->sentAt))
                earliest = &invite;
        if (!earliest || !google::mayCloseOnItsOwn(model, card.id, earliest->sentAt))
            continue;
        // Closed with Undo; the history entry goes with the toast's Undo.
        const QString text = sentInviteText(earliest->title);
        closeLoop(model, card.id, text, true, true, Interaction::Outcome::answered, false, true);
        // The card of a coding agent is closed like the others but gets no history entry here.
        if (card.isFromCodingAgent())
            continue;
        const std::optional<QString> entry = data::recordActivity(model, Activity::Kind::closedOnItsOwn, card, text);
        if (!entry)
            continue;
        // The entry is tied to the toast only while that toast's Undo still belongs to this card;
        // otherwise Undo would take back the history of another one.
        coreState(model).mutateToast([&](std::optional<Toast>& t) {
            if (t && t->undo && t->undo->id == card.id)
                t->logged.push_back(*entry);
        });
    }
}

std::optional<triage::PromisedInvite> triage::inviteSlot(const AppModel& model, const Loop& card) {
    if (!isInvitePromise(card) || !card.counterpartEmail)
        return std::nullopt;
    const QString address = lowerEmail(card);
    std::vector<const Loop*> replies;
    for (const Loop& l : coreState(model).loops())
        if (isSentReply(model, l, address, card))
            replies.push_back(&l);
    // Latest first; replies closed at the same moment keep their order in the list.
    std::ranges::stable_sort(replies, [](const Loop* a, const Loop* b) {
        return a->closedAt.value_or(google::kDistantPast) > b->closedAt.value_or(google::kDistantPast);
    });
    for (const Loop* reply : replies) {
        const std::optional<DateInterval> slot = day::pickedSlot(model, *reply);
        // A time that has passed, or whose day the reply's text does not name, does not end the
        // search: the next older reply is tried.
        if (!slot || !(slot->start > coreState(model).exactNow) ||
            !day::textNamesSlotDay(*slot, reply->draft.value_or(QString()), Calendar::current()))
            continue;
        return PromisedInvite{reply->id, *slot};
    }
    return std::nullopt;
}

void triage::keepInvitePromisesAfterBooking(AppModel& model, const QString& address, const QString& title,
                                            const Loop& reply) {
    // A reply not closed yet is measured from the present moment.
    const Timestamp reference = reply.closedAt.value_or(coreState(model).exactNow);
    const QString to = address.toLower();
    QStringList ids;
    // Only ids are kept, since closing one card may move the others within the list.
    for (const Loop& l : coreState(model).loops())
        if (isInvitePromise(l) && lowerEmail(l) == to && withinADay(l.receivedAt, reference))
            ids.push_back(l.id);
    const QString text = sentInviteText(title);
    for (const QString& id : ids)
        google::closeOnItsOwn(model, id, text, std::nullopt, Interaction::Outcome::answered);
}

} // namespace brx
