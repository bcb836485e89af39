#pragma once

#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Whether the card belongs in the morning's lead (model/records/MorningLead.cpp).
bool leadsTheMorning(const AppModel& model, const Loop& loop);
// The morning-lead test with the calendar and today's day number found once
// per computation (the system's time zone is costly to look up per card).
bool leadsTheMorningOn(const AppModel& model, const Loop& loop, qint64 today, const Calendar& calendar);
// An open recap card of a meeting that ended today, by `now`: it joins the
// morning's lead whoever it is for.
bool isRecapOfToday(const Loop& loop, Timestamp now, qint64 today, const Calendar& calendar);

} // namespace brx::day
