#pragma once

// The earliest free slot of a given length in the working days, and the
// label of a time slot.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::day {

// The earliest slot of `duration` seconds, starting on a quarter hour, from
// `from` on, over seven days from the day of `from`, Monday to Friday only,
// between `dayStartMinutes` and `dayEndMinutes` after each day's midnight
// (wall-clock times of `calendar`), clear of every `busy` interval (any
// order, overlaps allowed); none when nothing fits.
std::optional<DateInterval> findFreeSlot(std::vector<DateInterval> busy, Timestamp from, int dayStartMinutes,
                                         int dayEndMinutes, const Calendar& calendar, double duration);

// "Today", "Tomorrow" or the weekday of the slot's start, ", ", and its start
// and end times in the short style joined by " – ".
QString slotLabel(const DateInterval& slot, Timestamp now, const Calendar& calendar);

} // namespace brx::day
