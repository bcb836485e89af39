#pragma once

// The words that name a day and a moment on the pages: "Today", "Yesterday",
// the weekday or the month and day, with the time of day where it is shown.

#include "foundation/Timestamp.h"
#include "model/records/MeetingRecord.h"
#include "model/records/CalendarDayNumber.h"

#include <QString>

namespace brx::windows {

// Both moments on one calendar day (a day that cannot be formed matches none).
bool sameDay(Timestamp a, Timestamp b, const Calendar& calendar);

// "Today 4:05 PM", "Yesterday 9:30 AM", the weekday and time within the
// past six days, else the month and day alone ("Mar 5"), in the user's
// locale.
QString dayTimeLabel(Timestamp at, Timestamp now, const Calendar& calendar = Calendar::current());
// The heading of a day in the meetings list and the recent dictations:
// "Today", "Yesterday", the weekday for days under a week back (and for
// days ahead), else the month and day.
QString dayTitle(Timestamp day, Timestamp now, const Calendar& calendar = Calendar::current());
// A recording in one line: its day and time, its length in whole minutes
// (at least 1) and its attendees, joined by " · ".
QString meetingRecordLine(const MeetingRecord& record, Timestamp now,
                          const Calendar& calendar = Calendar::current());

} // namespace brx::windows
