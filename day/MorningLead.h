#pragma once

#include "model/Loop.h"

#include <QtGlobal>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Whether the card belongs in the morning's lead (day/MorningLead.cpp).
bool leadsTheMorning(const AppModel& model, const Loop& loop);
// The morning-lead test with today's day number found once per computation.
bool leadsTheMorningOn(const AppModel& model, const Loop& loop, qint64 today);

} // namespace brx::day
