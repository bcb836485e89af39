#pragma once

// The free-time plan: today's free stretches, the needs-you cards that fit
// into each of them, and moving the cards that do not fit to tomorrow
// morning. Everything is computed afresh from the model on each read, on the
// main thread; only moveLeftoversToTomorrow changes the model.

#include "model/DayTimeline.h"
#include "model/Loop.h"

#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Whether a card is planned into free time at all: open, and from a coding
// agent only as a handoff; a reminder for a meeting moment is not.
bool isPlannableCard(const Loop& card);
// Whether a promise's due date or a reply's asked-by date reads "Due today"
// or "Overdue".
bool isDueNow(const AppModel& model, const Loop& card);
// The seconds a card takes out of a stretch's budget.
double planningCost(const Loop& card);

// Today's free stretches in time order: the gaps of 45 minutes or more from
// the later of now and the morning time up to the wind-down time that no
// meeting, hold or busy block covers. None once the day is over or closed,
// and none before a connected Google calendar was read (outside demo mode).
std::vector<DayTimeline::Free> freeStretches(const AppModel& model);

// The cards taken into each stretch, keyed by its end: the plannable cards,
// those due now first, fill the stretches in time order, each up to half
// its length and at most an hour; a card too big for what is left is passed
// over for the next. The first form plans `cards`, the second the needs-you
// list.
FreeTimePlan freeTimePlan(const AppModel& model, const std::vector<Loop>& cards);
FreeTimePlan freeTimePlan(AppModel& model);

// The plannable needs-you cards that no stretch took; none once the day is
// over, while the first inbox read runs, or before the calendar was read.
std::vector<Loop> unplannedToday(AppModel& model);
// Whether every plannable needs-you card has a stretch and no coding agent's
// turn waits on the list; false while the first inbox read runs.
bool everythingFitsToday(AppModel& model);
// The unplanned cards that may move to tomorrow: not due now and not the
// card being edited.
std::vector<Loop> leftoversForTomorrow(AppModel& model);
// Whether the working day is closed, over, or two hours or less from its end.
bool dayNearlyOver(const AppModel& model);
// Puts the leftovers off until tomorrow morning under one toast that undoes
// it ("3 things moved to tomorrow's plan") and one history entry; nothing
// when there is nothing to move or no morning to move to.
void moveLeftoversToTomorrow(AppModel& model);

} // namespace brx::day
