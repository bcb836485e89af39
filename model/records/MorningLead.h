#pragma once

#include "model/records/CalendarDayNumber.h"
#include "model/Loop.h"

#include <QtGlobal>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Whether the card belongs in the morning's lead (model/records/MorningLead.cpp).
bool leadsTheMorning(const AppModel& model, const Loop& loop);
// The morning-lead test with the calendar and today's day number found once
// per computation (the system's time zone is costly to look up per card).
bool leadsTheMorningOn(const AppModel& model, const Loop& loop, qint64 today, const Calendar& calendar);

} // namespace brx::day
