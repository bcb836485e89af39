#pragma once

// Which cards the to-do window lists, and in which order: today's to-dos
// (urgent first), at most five that might need the user, and the to-dos
// closed today. Pure functions of the cards, the time and the calendar; the
// model forms read the model as it is and change nothing.

#include "model/records/CalendarDayNumber.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QSet>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The latest of the moments the card was last active at: received, reopened,
// snoozed until, asked by, and its promise's due date.
Timestamp lastActiveAt(const Loop& loop);
// Noon of tomorrow (the start of tomorrow plus twelve hours).
Timestamp todoHorizon(Timestamp now, const Calendar& calendar);
// The ids of the cards that lead their task within `loops`: those whose
// `sameAs` is absent or names no card of the list.
QSet<QString> leadIDs(const std::vector<Loop>& loops);

std::vector<Loop> pickTodos(const std::vector<Loop>& pool, Timestamp now, const Calendar& calendar);
std::vector<Loop> pickMaybes(const std::vector<Loop>& pool, Timestamp now, const Calendar& calendar);
// Over every card; `demoMode` picks the sample cards or the real ones.
std::vector<Loop> pickDoneToday(const AppModel& model, const std::vector<Loop>& loops, bool demoMode,
                                Timestamp now, const Calendar& calendar);

// The pool of to-dos and maybes: the kept needs-you list, then the cards
// snoozed past now.
std::vector<Loop> todoPool(AppModel& model);
std::vector<Loop> todos(AppModel& model);
std::vector<Loop> maybes(AppModel& model);
std::vector<Loop> doneToday(const AppModel& model);

} // namespace brx::list
