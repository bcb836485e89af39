#pragma once

// Putting an accepted plan on the user's Google calendar: a fixed-time entry
// at its time, or working time placed in the user's free time, written as
// holds or plain events, known to the app at once and announced in a toast
// whose Undo takes them off again.

#include "day/CalendarPlan.h"
#include "model/ModelParts.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Writes the plan to the primary calendar of the first Google account with
// an address, one entry after the other; every entry of one call carries the
// same "plan:" marker. The outcome reaches the user only through the toast:
// what was written ("Held on your calendar: ...", "Held 3 times: ...",
// "Added to your calendar: ..."), or why nothing or not everything was, with
// an Undo of what was written before the failure. A write whose answer was
// lost is looked for by its marker before it counts as failed, so nothing is
// written twice and nothing written is left out of Undo. The plan is
// recorded with the saved state before its first write leaves and kept
// until every entry is written (or none can have been): the same plan asked
// for again, in this run or after a restart, takes up its id and its times
// and looks for each entry before writing it.
QCoro::Task<> addToCalendar(ModelPointer model, CalendarPlan plan);

} // namespace brx::day
