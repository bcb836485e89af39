#pragma once

#include "model/records/Meeting.h"
#include "model/Loop.h"

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// ---- Short texts of the day the windows show (day/SyncLine.cpp,
// day/NeedsYouSummary.cpp, day/Greeting.cpp,
// day/EndOfDay.cpp). Each is computed when asked, reads the model
// through observation with `exactNow` as the present moment, and changes
// nothing.

// The panel's sync line: demo mode, a catch-up or look-back read under way,
// when the mail was last read (with the drafting pause), or the sources
// watched when no Google account is connected.
QString syncStatusText(const AppModel& model);
// The drafting pause is in force now.
bool draftsPaused(const AppModel& model);

// The one-line count of what needs the user ("3 replies, 1 review, …"), or
// "Nothing needs you yet".
QString needsYouSummary(const AppModel& model);

// "Good morning", "Good afternoon", "Good evening" or "Still up" by the hour
// of now, followed by ", " and the first name when one is set.
QString greeting(const AppModel& model);
// Where the day stands, in one line, for the head of the panel, with the
// connection trouble after it.
QString statusLine(AppModel& model);
// " · first up: " and the title of a promise to oneself (cut at 30
// characters) or the first name of the item's counterpart.
QString firstUpSuffix(const AppModel& model, const Loop& loop);

// The paragraph that closes the working day: what is left and about how
// long it takes, what is due, and the first meeting of tomorrow.
QString endOfDayText(AppModel& model);
// "Tomorrow starts with <title> at <time>."
QString tomorrowStartsLine(const AppModel& model, const Meeting& meeting);

// ---- The status line's parts.

// (The lead of a long list, morningLeadSplit, is declared with the day
// summary.)
// The status text of a lead: how many items matter today and how many can wait.
QString morningLeadLine(const AppModel& model, const std::vector<Loop>& lead, qsizetype rest);
// "1 matters today", or the count and " matter today": the lead's count as
// the morning line and the cards page both say it.
QString mattersToday(std::size_t count);
// Where the user stands in the working day and how much of `cards` (the
// needs-you list, not empty) waits: in a meeting until when, when the day
// starts, free until the next meeting and how many cards fit before it, free
// the rest of the day, or how many things need the user; with the count and
// the summed minutes of the cards.
QString dayStatus(const AppModel& model, const std::vector<Loop>& cards);
// The card owed to a meeting as a reminder before it: "Reply to Ann before
// your 2:00 PM", "Finish what you promised Ann before your 2:00 PM",
// "Waiting on Ann · ask at your 2:00 PM".
QString meetingCardLine(const Loop& card, const Meeting& meeting);
// The card owed to today's next meeting (follow-ups included) with the
// meeting, while the user is free until it.
std::optional<std::pair<Loop, Meeting>> nextMeetingCard(const AppModel& model);

} // namespace brx::day
