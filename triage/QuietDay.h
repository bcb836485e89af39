#pragma once

// The quiet day: the short lines the glass views show about the rest of the
// day and what comes next, the meetings ahead behind them, and the waits
// that stayed quiet for weeks (asked about, then let go).

#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// ---- Lines about the day (read-only; "now" is the model's exact time).

// How long the working day still has and how many meetings are left in it
// ("2 h 15 min left · 2 meetings", "30 min left · no more meetings"); none
// before the morning time and from the day's end on.
std::optional<QString> quietDayLine(const AppModel& model);
// The same, for a caller that has today's morning and wind-down times at hand.
std::optional<QString> quietDayLine(const AppModel& model, Timestamp morning, Timestamp end);
// Whether the app knows the user's calendar: always in demo mode, never
// without a Google account, otherwise once the calendar has been read.
bool knowsTheCalendar(const AppModel& model);
// The next meeting to start, over today's meetings and then the week's.
std::optional<Meeting> nextMeetingAhead(const AppModel& model);
// The glance line: "Next: " with the next meeting and its day and time, and
// whom the user waits on ("waiting on Ann and Bo", or a count of people),
// joined by " · " and starting with a capital; "No meetings ahead" when
// there is neither and the calendar is known; none before that.
std::optional<QString> glanceSummaryLine(const std::optional<Meeting>& next, const std::vector<QString>& waitingOn,
                                         Timestamp now, bool calendarKnown);
// When a meeting starts, seen from `now`: "today 3:30 PM", "tomorrow
// 9:00 AM", else the short weekday and the time.
QString meetingDayWords(Timestamp date, Timestamp now);

// The meetings ahead (not yet ended) with one person (`address`) or one
// company (`domain`, which wins when given), both lower-cased: earliest
// first, one per event, at most `limit`.
std::vector<Meeting> meetingsAheadWith(const std::vector<Meeting>& meetings, Timestamp now,
                                       const std::optional<QString>& address, const std::optional<QString>& domain,
                                       qsizetype limit);
// The same over today's meetings and then the week's, from the model's now.
std::vector<Meeting> meetingsAheadWith(const AppModel& model, const std::optional<QString>& address,
                                       const std::optional<QString>& domain, qsizetype limit);
// The meeting that starts first after `date`; among equal starts the first
// in the list.
std::optional<Meeting> earliestMeetingAfter(const std::vector<Meeting>& meetings, Timestamp date);
// Sorts by start, earliest first (stable).
void sortMeetingsByStart(std::vector<Meeting>& meetings);

// ---- Quiet waits.

// A follow-up that has waited two weeks or more (not a promise, open, and
// not kept waiting by the user): its card asks whether the user still waits.
bool isQuietWait(const Loop& loop, Timestamp now);
bool isQuietWait(const AppModel& model, const Loop& loop);
// Once per sync cycle: asks about each quiet wait whose source this computer
// reads, and lets go ("Let go after three quiet weeks") of those asked about
// a week ago or more.
void letGoQuietWaits(AppModel& model);

} // namespace brx::triage
