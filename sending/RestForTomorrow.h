#pragma once

// Leaving the rest of the day for tomorrow (sending/RestForTomorrow.cpp):
// every card still waiting on the user today comes back with tomorrow's
// plan, under one undoable toast, and the card to begin tomorrow with may be
// suggested on the way (sending/FirstThing.h).

#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// When cards left for tomorrow come back: the settings' morning time, but
// no later than 05:00, on today's date while that is still ahead, else on
// the next day (the next existing time when the clocks skip it, the first
// when it happens twice). None when that time cannot be formed.
std::optional<Timestamp> tomorrowMorning(const AppModel& model);

// The cards that leaving for tomorrow puts off: the open needs-you cards,
// then the open cards put off to later today (before tomorrowMorning; no
// follow-ups, no Linear cards), in list order. Coding agents' turns and the
// card being edited stay. Empty when tomorrowMorning cannot be formed.
std::vector<Loop> cardsForTomorrow(AppModel& model);

// The needs-you list still holds an open card that is neither a coding
// agent's turn nor the card being edited (with nothing being edited, any
// open card but an agent's turn): what "Leave for tomorrow" waits for, and
// what picks the closing advice of the end-of-day text.
bool editingLoopIsListed(AppModel& model);

// Puts every card of cardsForTomorrow off until tomorrowMorning, clears the
// focus, may pick tomorrow's first thing, shows one toast ("4 things back
// with tomorrow's plan") that undoes it all and records one history entry.
// Nothing when there is nothing to leave.
void leaveForTomorrow(AppModel& model);

} // namespace brx::sending
