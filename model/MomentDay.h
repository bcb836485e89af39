#pragma once

// The day's times the model's views of the moment compute with.

#include "day/CalendarDayNumber.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <optional>

namespace brx {

// The wind-down time on the day of `now` in `calendar`: that day at
// hour:minute:00, the next existing time when the clocks skip it, the first
// when it happens twice; `now` itself when the day has no such time (an
// hour or minute out of range among them).
Timestamp windDownTime(Timestamp now, qint64 hour, qint64 minute, const Calendar& calendar);

// Words for a due date seen from `now`, by calendar days: "Overdue" for a
// day before today, "Due today", "Due tomorrow", none otherwise or without
// a date.
std::optional<QString> dueWordsFor(std::optional<Timestamp> date, Timestamp now, const Calendar& calendar);

} // namespace brx
