#pragma once

// Putting a card off until a chosen time (sending/PutOff.cpp). A put-off
// card stays open and carries `snoozedUntil`; the list leaves it out until
// the clock passes that time, and nothing is scheduled for its return.
// Bringing one back early is list::unsnoozeLoop (model/ModelLoopChanges.h).

#include "foundation/Timestamp.h"

#include <QString>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::sending {

// The change of a card put off until `until`: its snooze end, and no longer
// set aside for the other person nor marked as written to meanwhile.
void putOffChange(Loop& loop, Timestamp until);

// Puts the card `id` off until `until` (a time already past brings it back
// at once): moves the focus off it, shows the undoable toast "Later: Arlo,
// back tomorrow at 9:00 AM" ("back at 4:30 PM" for today, no name for a
// card without a person) and records the history entry the undo takes
// back. Counts as starting the day when the plan is due. An unknown id
// changes nothing and shows nothing.
void snoozeLoop(AppModel& model, const QString& id, Timestamp until);

// "Keep aside": puts the card `id` off again until the moment its person's
// message cut short (Loop::keepAsideUntil), with the put-off's undoable
// notice. Nothing for an unknown id or when the card offers no such moment.
void keepAside(AppModel& model, const QString& id);

} // namespace brx::sending
