#pragma once

// The words of calendar holds: a hold's title, the label of a time slot,
// the line under a card with a hold, and the message of a failed write.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QString>

namespace brx {
struct HoldRef;
struct Loop;
} // namespace brx

namespace brx::day {

// The title of the card's hold event, by the card's kind ("Reply to Ana:
// ...", "Review: ..."); at most 100 characters, then trimmed and "…".
QString holdTitle(const Loop& loop);

// A time of day in the calendar's zone, in the locale's short style, such
// as "9:00\u202FAM": the one short time of the app's texts.
QString calendarTimeText(Timestamp t, const Calendar& calendar);

// A slot's label: "Today", "Tomorrow" or the weekday, then its start and end
// times, such as "Tomorrow, 9:00 AM – 9:30 AM".
QString slotLabel(const DateInterval& slot, Timestamp now, const Calendar& calendar);

// The line under a card with a hold: "On your calendar at 2:00 PM" today,
// else "On your calendar Thu at 2:00 PM".
QString holdReasonText(const HoldRef& hold, Timestamp now, const Calendar& calendar);
// The same for a hold starting at `start`.
QString holdReasonText(Timestamp start, Timestamp now, const Calendar& calendar);

// The message shown when writing a hold failed.
QString holdErrorText(const RequestError& error);
// The message shown when a write of `what` ("The hold", "Part of the plan")
// may have been made and the calendar couldn't be read to check: nothing is
// written until a look succeeds.
QString mayBeOnCalendarText(const QString& what);

} // namespace brx::day
