/*
 * Finds what an open invitation's time runs into and stores the result under the card's id.
 * `checkInviteClash` loads the busy times, gathers named candidates from the model and lets
 * `findInviteClash` decide. The busy times are the proof that the time is taken; the candidates
 * mainly give that clash a name.
 */
#include "triage/InviteClash.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/PeopleBook.h"
#include "triage/Invitations.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Closer than this to the invitation's own start or end, a busy time is
// taken to be the invitation itself.
constexpr double kSameTimeWithin = 60;

// Each starts before the other ends; touching intervals do not overlap.
bool overlap(const DateInterval& a, const DateInterval& b) { return a.start < b.end() && b.start < a.end(); }

// An entry that ends before it starts gets length zero: 10:00 to 09:30 becomes an empty interval
// at 10:00, which overlaps only an interval that starts before 10:00 and ends after it.
template <class Entry> void addCandidates(std::vector<triage::ClashCandidate>& to, const std::vector<Entry>& from) {
    for (const Entry& e : from)
        to.push_back({e.id, e.title, DateInterval{e.start, std::max(0.0, e.end - e.start)}});
}

} // namespace

// The order counts: among candidates with the same start `findInviteClash` keeps the first, so one
// from the week's meetings wins over a busy block.
std::vector<triage::ClashCandidate> triage::clashCandidates(const AppModel& model) {
    std::vector<ClashCandidate> all;
    addCandidates(all, dayState(model).weekMeetings());
    addCandidates(all, coreState(model).meetings());
    addCandidates(all, dayState(model).busyBlocks());
    addCandidates(all, dayState(model).heldTimes());
    return all;
}

std::optional<InviteClash> triage::findInviteClash(const DateInterval& invite, const QString& cardTitle,
                                                   const std::optional<QString>& eventID,
                                                   const std::vector<DateInterval>& busy,
                                                   const std::vector<ClashCandidate>& candidates) {
    std::vector<DateInterval> taken;
    for (const DateInterval& b : busy)
        if (overlap(b, invite))
            taken.push_back(b);
    if (taken.empty())
        return std::nullopt;

    const ClashCandidate* earliest = nullptr;
    for (const ClashCandidate& c : candidates) {
        if (!overlap(c.time, invite))
            continue;
        // For the event id "e1" this passes over "e1" and "e1_x" but still considers "e12".
        if (eventID && (c.id == *eventID || c.id.startsWith(*eventID + u'_')))
            continue;
        if (c.title == cardTitle && c.time.start == invite.start)
            continue;
        // A candidate that none of the overlapping busy times bears out is not a clash, even when
        // it overlaps the invitation.
        if (std::ranges::none_of(taken, [&](const DateInterval& b) { return overlap(c.time, b); }))
            continue;
        if (!earliest || c.time.start < earliest->time.start)
            earliest = &c;
    }
    if (earliest)
        return InviteClash{earliest->title, earliest->time, earliest->id};

    // The invitation may itself show up as a busy time, with no id to know it by, so a match at
    // either edge rules a busy time out. For an invitation from 10:00 to 11:00, busy from 10:00 to
    // 12:00 is passed over and busy from 09:30 to 10:30 is returned.
    for (const DateInterval& b : taken)
        if (std::abs(b.start - invite.start) >= kSameTimeWithin && std::abs(b.end() - invite.end()) >= kSameTimeWithin)
            return InviteClash{std::nullopt, b, std::nullopt};
    return std::nullopt;
}

namespace {

// The card `id` when it is an open invitation card with a time.
const Loop* openInvitation(const AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (!card || card->source != Loop::Source::calendar || card->kind != Loop::Kind::review ||
        card->status != Loop::Status::open || !card->invitedFor)
        return nullptr;
    return card;
}

} // namespace

QCoro::Task<void> triage::checkInviteClash(AppModel& model, QString id) {
    if (sourcesState(model).googleAccounts().empty()) co_return;
    const Loop* card = openInvitation(model, id);
    if (!card || card->invitedFor->end() <= coreState(model).exactNow) co_return;

    const ModelPointer alive(&model);
    const std::optional<std::vector<DateInterval>> busy = co_await loadBusyTimes(model);
    // Busy times that could not be read say nothing about the calendar: the
    // earlier entry stays as it was.
    if (!alive || !busy)
        co_return;
    // Looked up again because the card may have been closed, changed or removed during the wait;
    // the earlier pointer must not be used after it.
    card = openInvitation(model, id);
    if (!card)
        co_return;
    std::optional<QString> eventID;
    if (const std::optional<InviteParts> parts = inviteParts(id))
        eventID = parts->eventId;

    const std::optional<InviteClash> clash =
        findInviteClash(*card->invitedFor, card->title, eventID, *busy, clashCandidates(model));
    // The model is changed only when the entry would differ, and an entry whose clash has gone is
    // removed.
    const auto found = dayState(model).inviteClashes().find(id);
    if (clash && (found == dayState(model).inviteClashes().end() || !(found->second == *clash)))
        dayState(model).mutateInviteClashes([&](TextMap<InviteClash>& all) { all[id] = *clash; });
    else if (!clash && found != dayState(model).inviteClashes().end())
        dayState(model).mutateInviteClashes([&](TextMap<InviteClash>& all) { all.erase(id); });
}

} // namespace brx
