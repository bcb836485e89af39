#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// All-clear days (day/AllClearDays.cpp): whether the work day has
// ended all clear now, and today recorded as such a day once.
bool isBrenvixNow(AppModel& model);
void recordAllClearDay(AppModel& model);
// How many of the last five work days ended all clear, today included when
// it is a work day: a count over those five days, not a run.
int brenvixStreak(const AppModel& model);
// How many cards arrived today up to now, whatever became of them: no
// coding-agent turns, and sample cards only in demo mode.
int cameInToday(const AppModel& model);

} // namespace brx::day
