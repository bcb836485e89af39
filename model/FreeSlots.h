#pragma once

// Free time on the user's calendar: the gaps between busy intervals inside a
// day's window, and the slots the holds, the plans and the replies take from
// them. Plain functions; none keeps state or calls a service.
//
// A window edge given in minutes after midnight is a wall-clock time of the
// day (8:45 stays 8:45 on the days the clocks change): a time the change
// skips is taken at the next time that exists, a time that happens twice at
// its first occurrence.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QDate>
#include <optional>
#include <set>
#include <vector>

namespace brx::day {

// Monday to Friday as weekday numbers counted from Sunday (2 to 6): the days
// holds and hold plans are placed on, whatever the user's work days.
const std::set<int>& holdWeekdays();

// The busy intervals sorted by start, earliest first.
void sortIntervalsByStart(std::vector<DateInterval>& intervals);

// The moment `minutes` after the start of `day` as wall-clock time (minutes
// of 1440 or more run into the following days); none when it cannot be
// formed.
std::optional<Timestamp> dayMinute(QDate day, int minutes, const Calendar& calendar);

// The free gaps of `day` between the window's edges (minutes after
// midnight), not before `from`, that are at least `shortest` seconds long, in
// time order. `sortedBusy` is sorted by start and may overlap. No gaps when
// an edge cannot be formed.
std::vector<DateInterval> dayGaps(const std::vector<DateInterval>& sortedBusy, Timestamp from, QDate day,
                                  int windowStart, int windowEnd, double shortest, const Calendar& calendar);

// `t` moved forward to the next multiple of `step` seconds of the local
// clock's minute and second (step 900 for quarter hours, 1800 for half
// hours); unchanged when already on one. A fraction of a second is carried.
Timestamp roundedUpTo(Timestamp t, int step, const Calendar& calendar);

// The earliest slot of `duration` seconds on a Monday to Friday of the seven
// days from the day of `from`, inside the window (minutes after midnight),
// clear of `busy` (any order) and starting on a quarter hour; none when no
// gap fits. `from` counts in whole seconds.
std::optional<DateInterval> findFreeSlot(std::vector<DateInterval> busy, Timestamp from, int dayStartMinutes,
                                         int dayEndMinutes, const Calendar& calendar, double duration);

// The part of the working day a hold plan goes in.
enum class DayPart { any, morning, afternoon, evening };

// The window of `part` in minutes after midnight for a working day from
// `dayStart` to `dayEnd`.
std::pair<int, int> partWindow(DayPart part, int dayStart, int dayEnd);

// The slots of a hold plan: at most one per day of `days` (in that order), a
// Monday to Friday inside the window of `part`, clear of `busy`, starting on
// a quarter hour and `length` seconds long; then thinned to `times`, spread
// evenly over the days that had room. None unless 0 < length <= one day.
std::vector<DateInterval> freeSlots(int times, const std::vector<Timestamp>& days, DayPart part,
                                    std::vector<DateInterval> busy, Timestamp from, int dayStart, double length,
                                    int dayEnd, const Calendar& calendar);

// The indices `times` picks among `count` found slots, spread evenly and
// ascending (0 and count - 1 among them when times > 1).
std::vector<int> thinnedIndices(int times, int count);

// The date moved up to the next whole or half hour of `calendar`'s clock;
// unchanged when it is on one (fractions of a second neither counted nor
// removed).
Timestamp roundedUpToHalfHour(Timestamp date, const Calendar& calendar);

// From the free intervals, in order, at most `limit` slots, one a calendar
// day: each starts at its interval's start rounded up to the half hour and
// lasts `lengthSeconds`, or until the interval ends when that comes first;
// a slot shorter than half an hour is dropped and leaves its day open.
std::vector<DateInterval> oneSlotPerDay(const std::vector<DateInterval>& free, int limit, const Calendar& calendar,
                                        double lengthSeconds);

// The open times a reply may offer at `now`: the gaps of at least half an
// hour, from an hour after now, in the meeting window (minutes after
// midnight) on the meeting `days` of the fourteen days from the day of that
// earliest start; three at most, one a day, an hour long at most.
std::vector<DateInterval> openTimesIn(std::vector<DateInterval> busy, Timestamp now, int from, int until,
                                      const std::set<int>& days, const Calendar& calendar);

} // namespace brx::day
