#pragma once

// Meetings that moved on the calendar: each upcoming meeting's start is
// remembered (`meetingStarts`), and a change of it is kept as a move from
// where it was (`meetingMoves`), both in the state file; the meeting card and
// the morning summary say so.

#include "foundation/SystemZone.h"
#include "model/records/Meeting.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// Today's meetings, then those of the week not among them, in order.
std::vector<Meeting> todayAndWeek(const std::vector<Meeting>& today, const std::vector<Meeting>& week);

// One noticing pass over `meetings`: a meeting that has not ended whose start
// changed gets (or keeps, with a new time noticed) a move from its first
// remembered start, and loses it when it goes back there; every start seen is
// remembered. Starts a day old and their moves are forgotten.
void noticeMeetingMoves(AppModel& model, const std::vector<Meeting>& meetings);

// The meeting's move was noticed less than 18 hours ago.
bool wasMovedRecently(const AppModel& model, const Meeting& meeting);

// "Moved from " and the old start: its time alone on the same day as the
// new start, else its short weekday and time. None without a move.
std::optional<QString> movedNote(const AppModel& model, const Meeting& meeting, const QLocale& locale = QLocale(),
                                 const QTimeZone& zone = systemZone());

// "Moved: " and up to three of today's later meetings (after the next one)
// moved recently, each "<title>, now <time>", as the locale's "and" list;
// none when none moved.
std::optional<QString> movedLaterTodayLine(const AppModel& model, const QLocale& locale = QLocale(),
                                           const QTimeZone& zone = systemZone());

} // namespace brx::meetings
