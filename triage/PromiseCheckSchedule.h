#pragma once

// When the notes of a calendar meeting are read for promises: the meetings
// the calendars give, each once, the looks after a meeting ends, the card
// that asks the user to note their promises when there are no notes, the
// cards a meeting's own recap already made, and which records are old
// enough to forget.

#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingFindings.h"
#include "model/records/PromiseCheck.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// A meeting and the address of the Google account whose calendar gave it.
struct MeetingCandidate {
    Meeting meeting;
    QString account;
    friend bool operator==(const MeetingCandidate&, const MeetingCandidate&) = default;
};
using MeetingCandidates = std::vector<MeetingCandidate>;

// The looks after a meeting's end, in seconds: 1, 2, 4, 8 and 15 minutes,
// then 2 hours.
inline constexpr double kPromiseLookOffsets[] = {60, 120, 240, 480, 900, 7200};
// How long after its end a meeting counts as just ended: the last look but
// one plus a minute.
inline constexpr double kJustEndedWithin = 960;

// Adds the meetings of one account to `candidates`: a meeting whose check
// key is there already keeps its first account and only takes this copy's
// "confirmed" and "maybe" answers when they are set; any other is appended
// with `account`.
void mergeMeetings(const std::vector<Meeting>& meetings, const QString& account, MeetingCandidates& candidates);

// Whether the meeting's notes are due for a look at `now`: never before a
// minute past its end; then at once without a record; never again once
// something was found; otherwise when `now` reached the first look after
// the record's `checkedAt` (none after the 2-hour look).
bool promiseCheckDue(const Meeting& meeting, const std::optional<PromiseCheck>& record, Timestamp now);

// Whether a meeting with attendees ended at most 960 seconds before `now`.
bool meetingJustEnded(const std::vector<Meeting>& meetings, Timestamp now);

// Raises "nonotes:" + key, asking the user to note what they promised in
// the meeting read from `account`'s calendar: nothing for a tentative
// meeting, when the card exists, 26 hours or more after the end, or when
// nobody else (leaving out the user's addresses and `account`) was there.
void raiseNoNotesCard(AppModel& model, const Meeting& meeting, const QString& key, const QString& account);

// Whether the card came from the meeting's own recap mail: a "promise:recap:"
// or "owed:recap:" card whose promise names the meeting's title in any case
// and ended less than 6 hours from the meeting's end.
bool isRecapPromiseCard(const Loop& card, const Meeting& meeting);
bool hasRecapPromiseCard(const AppModel& model, const Meeting& meeting);

// The records kept when forgetting those at `cutoff` or older: a promise
// check by its meeting's end, a settled check by its date, findings by the
// meeting's end.
bool keepsPromiseCheck(const PromiseCheck& check, Timestamp cutoff);
bool keepsSettledCheck(Timestamp checked, Timestamp cutoff);
bool keepsMeetingFindings(const MeetingFindings& findings, Timestamp cutoff);

} // namespace brx::triage
