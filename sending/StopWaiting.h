#pragma once

// Stopping waits on several follow-ups at once, and the waits let go without
// the user (sending/StopWaiting.cpp).

#include "foundation/Codec.h"
#include "model/Loop.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Stops waiting on the open cards among `ids` and on mail whose subject
// starts with `pattern` (added to the settings once, and saved): the cards
// close "Stopped waiting" together under one toast that undoes them and,
// when this added it, the pattern.
void acceptStopWaitingLike(AppModel& model, const QString& pattern, const TextList& ids);

// Stops waiting on every follow-up on the list, under one toast that undoes
// them all; the toast shows even when there were none.
void stopWaitingOnAll(AppModel& model);

// The follow-ups closed without the user ("Sent by an automation", "Let go
// after three quiet weeks") since the user last saw them, in list order.
std::vector<Loop> letGoLoops(const AppModel& model);

// The user has seen the waits let go: the list empties until others close.
void markLetGoSeen(AppModel& model);

} // namespace brx::sending
