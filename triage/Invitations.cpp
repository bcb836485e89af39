/*
 * Turns one account's calendar read into invitation cards and keeps them in step with later reads.
 * `checkInvitations` holds back reads that come too soon, awaits the client, hands the result to
 * `applyInvitations` and then rebuilds the merged week of meetings. Card ids start with the
 * lower-cased account, and both the closing of missing cards and `forgetInvitations` rely on that
 * prefix to pick out one account's cards. A card that is no longer open comes back only through
 * `Loop::reopenedForMove`.
 */
#include "triage/Invitations.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "google/GoogleAccounts.h"
#include "google/MergedMeetings.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "trackers/AwaitedCards.h"
#include "triage/AwaitedInvitations.h"
#include "triage/InvitePromises.h"
#include "triage/SnoozeOption.h"

#include <QLocale>
#include <QPointer>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

namespace {

QString invitePrefix(const QString& account) {
    return QLatin1String(LoopIdPrefix::invite) + lowercased(account) + u':';
}

// The invitation's time, when its end comes after its start.
std::optional<DateInterval> invitedInterval(const Invitation& invitation) {
    // Without a usable end the card is still raised, but with no time: it then gets no clash check
    // and cannot be reopened by a move.
    if (!invitation.end || *invitation.end <= invitation.start)
        return std::nullopt;
    return DateInterval{invitation.start, *invitation.end - invitation.start};
}

// The comparison is strict: a start 23 hours ahead ranks 1.8, one exactly a day ahead ranks 1.0.
double invitationRank(Timestamp start, Timestamp now) { return start - now < triage::kInvitationSoon ? 1.8 : 1.0; }

} // namespace

QString triage::invitationCardId(const QString& account, const QString& eventId) {
    return invitePrefix(account) + eventId;
}

std::optional<triage::InviteParts> triage::inviteParts(const QString& id) {
    if (!hasIdPrefix(id, LoopIdPrefix::invite))
        return std::nullopt;
    const QString rest = id.mid(qsizetype(std::strlen(LoopIdPrefix::invite)));
    const qsizetype colon = rest.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    InviteParts parts{rest.left(colon), rest.mid(colon + 1)};
    if (parts.account.isEmpty() || parts.eventId.isEmpty())
        return std::nullopt;
    return parts;
}

QString triage::invitationWhy(Timestamp start, Timestamp now, const Calendar& calendar) {
    return QStringLiteral("Asks you to RSVP \u00B7 ") + whenWords(start, now, calendar);
}

// `applyInvitations` also uses these words to recognise a card that was reopened for a move, so
// `movedWhy` has to keep starting with them.
QString triage::movedWords(const Loop& card) {
    const QString first = firstName(card.counterpart, {});
    return first.isEmpty() ? QStringLiteral("Moved") : first + QStringLiteral(" moved it");
}

QString triage::movedWhy(const Loop& card, Timestamp start, Timestamp now, const Calendar& calendar) {
    return movedWords(card) + QStringLiteral(" to ") + whenWords(start, now, calendar) +
           QStringLiteral(" \u00B7 Asks you to RSVP");
}

// Works on a copy and leaves this card as it is; the caller has to put the copy into the list.
std::optional<Loop> Loop::reopenedForMove(const std::optional<DateInterval>& to, Timestamp now) const {
    // Only a done card with an unanswered proposal and a known earlier time qualifies, and the new
    // start must still lie ahead. With the 60-second limit, a move from 10:00:00 to 10:00:59
    // leaves the card closed and one to 10:01:00 reopens it.
    if (status != Status::done || !proposal || proposal->answer || !invitedFor || !to || to->start <= now ||
        std::abs(to->start - invitedFor->start) < triage::kInvitationMovedBy)
        return std::nullopt;
    Loop copy = *this;
    copy.status = Status::open;
    copy.draft.reset();
    copy.originalDraft.reset();
    copy.modelDraft.reset();
    copy.draftEditedAt.reset();
    copy.resolution.reset();
    copy.closedAt.reset();
    copy.closedByJudgment.reset();
    // With the proposal gone, closing the card again ends the matter: a later move reopens it only
    // after a new proposal.
    copy.proposal.reset();
    copy.reopenedAt = now;
    copy.invitedFor = to;
    copy.why = triage::movedWhy(*this, to->start, now, Calendar::current());
    return copy;
}

void triage::applyInvitations(AppModel& model, const std::vector<Invitation>& invitations, const QString& account,
                              bool complete, const Calendar& calendar) {
    const Timestamp now = coreState(model).exactNow;
    std::set<QString> current;
    for (const Invitation& invitation : invitations) {
        // Left out of `current` too, so a complete read treats the card of a meeting that has
        // begun as missing.
        if (invitation.start <= now)
            continue;
        const QString id = invitationCardId(account, invitation.id);
        // Entered before the stored card is looked at, so an invitation whose card stays closed
        // still counts as found.
        current.insert(id);
        const QString why = invitationWhy(invitation.start, now, calendar);
        const double rank = invitationRank(invitation.start, now);
        // The page opens from the card, so only an https page is kept.
        const std::optional<Url> link = httpsPage(invitation.link);
        const std::optional<DateInterval> interval = invitedInterval(invitation);

        if (const Loop* stored = findLoop(model, id)) {
            if (stored->status != Loop::Status::open) {
                std::optional<Loop> reopened = stored->reopenedForMove(interval, now);
                if (!reopened)
                    continue;
                // `reopenedForMove` sees to the time and the reason only; the rest of what the
                // event may have changed is taken over here.
                reopened->title = invitation.title;
                reopened->rank = rank;
                reopened->link = link;
                coreState(model).mutateLoops([&](std::vector<Loop>& list) {
                    if (const auto it = std::ranges::find(list, id, &Loop::id); it != list.end())
                        *it = std::move(*reopened);
                });
                refreshPill(model);
                scheduleSave(model);
                continue;
            }
            // A card reopened for a move keeps its moved wording on later reads instead of falling
            // back to the plain reason.
            const QString nextWhy = stored->why.startsWith(movedWords(*stored))
                                        ? movedWhy(*stored, invitation.start, now, calendar)
                                        : why;
            // The list is changed only when something differs. `why` and `rank` are worked out
            // from the present time, so they can differ even when the event itself did not change.
            if (stored->title == invitation.title && stored->why == nextWhy && stored->rank == rank &&
                stored->link == link && stored->invitedFor == interval)
                continue;
            changeLoop(model, id, [&](Loop& l) {
                l.title = invitation.title;
                l.why = nextWhy;
                l.rank = rank;
                l.link = link;
                l.invitedFor = interval;
            });
            continue;
        }

        Loop card;
        card.id = id;
        card.source = Loop::Source::calendar;
        card.kind = Loop::Kind::review;
        card.status = Loop::Status::open;
        card.title = invitation.title;
        card.counterpart = invitation.organizer;
        card.counterpartEmail = invitation.organizerEmail;
        card.why = why;
        card.rank = rank;
        card.receivedAt = invitation.sentAt.value_or(now);
        card.link = link;
        card.invitedFor = interval;
        card.isDemo = false;
        takeIncomingLoop(model, std::move(card));
    }
    // An incomplete read cannot show that an invitation is gone, so nothing is closed on its word.
    if (!complete)
        return;

    const QString prefix = invitePrefix(account);
    closeAndPruneMissing(
        model, [&](const Loop& card) { return card.id.startsWith(prefix); }, current,
        QLatin1String(kNothingToAnswer));
}

QCoro::Task<void> triage::checkInvitations(AppModel& model, std::shared_ptr<CalendarClient> client,
                                           QString account, bool mayRead) {
    // Kept under the lower-cased address, the way the card ids have it, so
    // forgetting the account always clears it.
    const QString key = lowercased(account);
    // A read at 10:00:00 holds back the next until 10:15:00, when exactly 900 seconds have passed
    // and the test lets it through.
    if (const auto read = dayState(model).invitationsCheckedAt.find(key);
        read != dayState(model).invitationsCheckedAt.end() &&
        coreState(model).exactNow - read->second < kInvitationReadEvery)
        co_return;

    const ModelPointer alive(&model);
    const Timestamp now = coreState(model).exactNow;
    const std::expected<ReadInvitations, RequestError> week = co_await client->readInvitations(now);
    // The model may have gone or the account been removed during the read. `alive` is tested first
    // because the account test uses the model.
    if (!alive || !week || !google::hasGoogleAccount(model, account))
        co_return;
    // Written only once a read succeeded, so a failed one leaves the account due.
    dayState(model).invitationsCheckedAt[key] = coreState(model).exactNow;

    if (mayRead) {
        const Calendar calendar = Calendar::current();
        applyInvitations(model, week->invitations, account, week->complete, calendar);
        updateAwaitedRSVPs(model, week->awaited, account, week->complete, QLocale(), calendar.timeZone);
        keepInvitePromises(model, week->sent);
    }

    dayState(model).weekMeetingsByAccount[account] = week->meetings;
    // Merged anew from every account's last stored week, so one account's read does not drop the
    // meetings of the others.
    dayState(model).setWeekMeetings(
        google::mergedMeetings(dayState(model).weekMeetingsByAccount, allOwnAddresses(model)));
}

void triage::forgetInvitations(AppModel& model, const QString& account) {
    const QString prefix = invitePrefix(account);
    const auto ours = [&](const Loop& card) { return card.id.startsWith(prefix); };
    if (std::ranges::any_of(coreState(model).loops(), ours))
        coreState(model).mutateLoops([&](std::vector<Loop>& list) { std::erase_if(list, ours); });
    refreshPill(model);
    dayState(model).invitationsCheckedAt.erase(lowercased(account));
    // Looked for first, so the clashes are not changed when the account has none.
    if (std::ranges::any_of(dayState(model).inviteClashes(),
                            [&](const auto& e) { return e.first.startsWith(prefix); }))
        dayState(model).mutateInviteClashes([&](TextMap<InviteClash>& all) {
            std::erase_if(all, [&](const auto& e) { return e.first.startsWith(prefix); });
        });
}

} // namespace brx
