#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Takes back what the current toast's action did, as the toast's undo data
// says (day/UndoLast.cpp): the closed day reopened, the day's first
// thing restored, then one of a taught rule forgotten, moved holds moved
// back, placed holds taken off, a join taken apart, a brought-back item put
// back, an added card removed; else the cards put back with the settings,
// the Linear issue and the history entries the action changed. Calendar,
// Linear and connector work runs afterwards in tasks nobody awaits. Nothing
// without a toast.
void undoLast(AppModel& model);

} // namespace brx::sending
