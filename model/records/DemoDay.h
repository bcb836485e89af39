#pragma once

// The sample day of demo mode: a few cards and a meeting, all marked as
// samples, so that a new user sees what the app does before connecting
// anything.
//
// Still missing: the full sample day (its cards of every source, their
// drafts, and the day's meetings); until then it holds one card per common
// source and one meeting.

#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"
#include "model/Loop.h"

#include <vector>

namespace brx {

// The sample cards for the day of `now`, greeting `firstName` where a card
// speaks to the user; ids begin with "demo:" and every card has isDemo.
std::vector<Loop> demoDayLoops(Timestamp now, const QString& firstName);

// The sample meetings for the day of `now`; ids begin with "demo-".
std::vector<Meeting> demoDayMeetings(Timestamp now);

} // namespace brx
