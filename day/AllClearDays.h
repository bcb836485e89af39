#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// All-clear days (day/AllClearDays.cpp): whether the work day has
// ended all clear now, and today recorded as such a day once.
bool isBrenvixNow(AppModel& model);
void recordAllClearDay(AppModel& model);

} // namespace brx::day
