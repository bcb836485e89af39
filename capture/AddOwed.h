#pragma once

// Adding a thing the user owes (triage/OwedLines.h) to the list as a promise
// item.

#include "triage/OwedLines.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// Adds `owed` as an open promise item ("added:" and a new id) and gives its
// id. Unless `quietly`, starts the day's plan when due, focuses the item and
// shows "Added for <name>" or "Added to your list" with an undo; quietly,
// only asks for a save.
QString addOwed(AppModel& model, const Owed& owed, bool quietly);

} // namespace brx::capture
