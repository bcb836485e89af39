#pragma once

// Arriving somewhere: the dispatcher that closes the heads-up of the place
// left and offers the heads-up at a source, the brief at a meeting, or takes
// the panel away; and the heads-up itself, which decides whether the
// where-you-are card opens to tell what needs the user there or comes
// settled, and remembers the visit and what it told. Main thread only.

#include "capture/HeadsUpMemory.h"
#include "model/Loop.h"

#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// The user arrived at `place`, whose page shows `item`; `drawnIn` when they
// stayed at the same source and the page no longer shows an item.
void arrive(AppModel& model, const PlaceInFront& place, const std::optional<Loop>& item, bool drawnIn);

// The heads-up at `source` (see arrive).
void headsUp(AppModel& model, LoopSource source, const std::optional<Loop>& item, bool drawnIn);

// Whether a meeting with people is under way now: its card comes settled
// and nothing opens by itself, since the screen may be shared.
bool meetingUnderWay(const AppModel& model);

} // namespace brx::windows
