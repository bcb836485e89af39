#pragma once

// The day's times and entries the model's views of the moment compute with.
// Each takes the moment standing for now and the calendar to read it in.

#include "model/records/BusyBlock.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/HeldTime.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace brx {

// The day `days` calendar days from that of `now` in `calendar` (-1 the day
// before) at hour:minute:00: the next existing time when the clocks skip it,
// the first when it happens twice; none when that day has no such time (an
// hour or minute out of range among them).
std::optional<Timestamp> dayAt(Timestamp now, qint64 days, qint64 hour, qint64 minute, const Calendar& calendar);
// The day of `now` at hour:minute:00 (dayAt with no days); `now` itself when
// the day has no such time.
Timestamp todayAt(Timestamp now, qint64 hour, qint64 minute, const Calendar& calendar);

// The wind-down time on the day of `now`: todayAt with the settings' wind-down
// hour and minute.
inline Timestamp windDownTime(Timestamp now, qint64 hour, qint64 minute, const Calendar& calendar) {
    return todayAt(now, hour, minute, calendar);
}

// Words for a due date seen from `now`, by calendar days: "Overdue" for a
// day before today, "Due today", "Due tomorrow", none otherwise or without
// a date.
std::optional<QString> dueWordsFor(std::optional<Timestamp> date, Timestamp now, const Calendar& calendar);

// The weekday of the moment counted from Sunday: 1 is Sunday, 7 Saturday; 0
// when the calendar cannot place the moment.
int weekdayNumber(Timestamp t, const Calendar& calendar);

// The work days when the setting names none: Monday to Friday, as weekday
// numbers counted from Sunday (2 to 6).
const std::set<int>& defaultWorkDays();
// The weekday numbers of `workDays` from 1 to 7, or defaultWorkDays when it
// holds none.
std::set<int> workDaysOrDefault(const std::vector<qint64>& workDays);

// Whether the day of `now` is a work day: one of workDaysOrDefault.
bool isWorkDay(Timestamp now, const std::vector<qint64>& workDays, const Calendar& calendar);

// The first meeting, in the order given, that starts after `now` on the same
// day. The order decides, not the earliest start.
std::optional<Meeting> nextMeetingOnDay(const std::vector<Meeting>& meetings, Timestamp now,
                                        const Calendar& calendar);

// The start of the next meeting today (nextMeetingOnDay) when the user is
// free until then: no meeting of any kind is on at `now` and the start lies
// more than 15 minutes ahead. The meeting of the moment is the caller's test.
std::optional<Timestamp> nextStartWhenFree(const std::vector<Meeting>& meetings, Timestamp now,
                                           const Calendar& calendar);

// The entries that start on the day of `now` and have not ended, in the order
// given: one on now counts, one that began the day before does not.
std::vector<HeldTime> leftOnDay(const std::vector<HeldTime>& entries, Timestamp now, const Calendar& calendar);
std::vector<BusyBlock> leftOnDay(const std::vector<BusyBlock>& entries, Timestamp now, const Calendar& calendar);
std::vector<Meeting> leftOnDay(const std::vector<Meeting>& entries, Timestamp now, const Calendar& calendar);


} // namespace brx
