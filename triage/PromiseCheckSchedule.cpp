/*
 * Holds the rules for when a meeting is checked for promises, when a card asks for missing notes,
 * and which stored results are kept. Meetings from several accounts are first merged into one
 * candidate list; promiseCheckDue then weighs a meeting against its last check. Only merging and
 * raising a card change anything, the first in the caller's list and the second in the model; the
 * other functions just answer yes or no.
 */
#include "triage/PromiseCheckSchedule.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingPeople.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

namespace {

// A no-notes card goes unasked this long after the meeting's end: 26 hours.
constexpr double kNoNotesWithin = 93'600;
// How near a recap card's meeting end must be to the meeting's: 6 hours.
constexpr double kRecapWithin = 21'600;
constexpr double kNoNotesRank = 1.5;

} // namespace

// Adds meetings to `candidates`, one entry per meetingCheckKey. On a duplicate the first entry
// keeps its account and details, and the later one can only turn the confirmed and maybe flags on,
// never off.
void triage::mergeMeetings(const std::vector<Meeting>& meetings, const QString& account,
                           MeetingCandidates& candidates) {
    for (const Meeting& meeting : meetings) {
        const QString key = meetingCheckKey(meeting);
        const auto there = std::ranges::find_if(
            candidates, [&](const MeetingCandidate& c) { return meetingCheckKey(c.meeting) == key; });
        if (there == candidates.end()) {
            candidates.push_back({meeting, account});
            continue;
        }
        there->meeting.confirmedByMe = there->meeting.confirmedByMe || meeting.confirmedByMe;
        there->meeting.maybeByMe = there->meeting.maybeByMe || meeting.maybeByMe;
    }
}

bool triage::promiseCheckDue(const Meeting& meeting, const std::optional<PromiseCheck>& record, Timestamp now) {
    if (now < meeting.end + kPromiseLookOffsets[0])
        return false;
    if (!record)
        return true;
    if (record->found)
        return false;
    // The first look later than the last check decides, which relies on the offsets being in
    // ascending order. With looks at, say, 10 and 60 minutes after the end, a check at minute 20
    // makes the next one due at minute 60; a check at minute 70 leaves none.
    for (const double offset : kPromiseLookOffsets)
        if (const Timestamp look = meeting.end + offset; look > record->checkedAt)
            return now >= look;
    return false;
}

bool triage::meetingJustEnded(const std::vector<Meeting>& meetings, Timestamp now) {
    return std::ranges::any_of(meetings, [&](const Meeting& m) {
        return !m.attendees.empty() && now >= m.end && now - m.end <= kJustEndedWithin;
    });
}

void triage::raiseNoNotesCard(AppModel& model, const Meeting& meeting, const QString& key, const QString& account) {
    const QString id = QLatin1String(LoopIdPrefix::noNotes) + key;
    // The id is built from the meeting's key, so a card already in the model, open or not, stops a
    // second one. At exactly 26 hours after the end it is too late.
    if (meeting.isTentative || findLoop(model, id) ||
        coreState(model).exactNow - meeting.end >= kNoNotesWithin)
        return;
    // The user's own addresses don't count as other people, so a meeting with nobody else gets no
    // card.
    TextSet excluded{lowercased(account.trimmed())};
    for (const QString& own : allOwnAddresses(model))
        excluded.insert(lowercased(own));
    if (meetings::meetingOthers(meeting.attendees, excluded, true).empty())
        return;

    Loop card;
    card.id = id;
    card.source = Loop::Source::granola;
    card.kind = Loop::Kind::promise;
    card.status = Loop::Status::open;
    card.title = QStringLiteral("Note what you promised in ") + meeting.title;
    card.why = QStringLiteral("Granola has no notes from it");
    card.rank = kNoNotesRank;
    card.receivedAt = meeting.end;
    card.isDemo = false;
    PromiseRef promise;
    promise.meeting = meeting.title;
    promise.meetingEnd = meeting.end;
    promise.account = account;
    promise.forMe = true;
    card.promise = promise;
    addLoop(model, std::move(card));
    scheduleSave(model);
}

// Matches by title, ignoring case, and by end time, since the card holds no meeting key here. An
// end moved from 15:00 to 20:59 still matches, 21:00 doesn't, and the same title a day later is
// another meeting.
bool triage::isRecapPromiseCard(const Loop& card, const Meeting& meeting) {
    if (!hasIdPrefix(card.id, LoopIdPrefix::promiseRecap) && !hasIdPrefix(card.id, "owed:recap:"))
        return false;
    if (!card.promise || !card.promise->meeting)
        return false;
    return lowercased(*card.promise->meeting) == lowercased(meeting.title) &&
           std::abs(meeting.end - card.promise->meetingEnd) < kRecapWithin;
}

bool triage::hasRecapPromiseCard(const AppModel& model, const Meeting& meeting) {
    return std::ranges::any_of(coreState(model).loops(),
                               [&](const Loop& card) { return isRecapPromiseCard(card, meeting); });
}

// An entry exactly at the cutoff is dropped, here and in the two below. Settled checks age from
// the time of the check, the others from the meeting's end.
bool triage::keepsPromiseCheck(const PromiseCheck& check, Timestamp cutoff) { return check.meetingEnd > cutoff; }
bool triage::keepsSettledCheck(Timestamp checked, Timestamp cutoff) { return checked > cutoff; }
bool triage::keepsMeetingFindings(const MeetingFindings& findings, Timestamp cutoff) {
    return findings.end > cutoff;
}

} // namespace brx
