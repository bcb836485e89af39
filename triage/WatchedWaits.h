#pragma once

// Follow-up cards the system itself put off until the moment it looks
// whether the other person answered or delivered: while a card is still put
// off to exactly that moment, it is watched.

#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// The moment `card` is watched until: its put-off moment, while it is an
// open follow-up not set aside for them, put off to a later moment that is
// exactly the system's own for it (9:00 the morning after the day it was
// asked by; for a promise made to the user, its check moment). None
// otherwise.
std::optional<Timestamp> watchedUntil(const AppModel& model, const Loop& card);

// "Watching until " and when: "this morning", "tomorrow", the weekday within
// the week, else the month and day. A check at 9:00 reads as the day
// before, the day that was waited for. None for a card not watched.
std::optional<QString> watchingLine(const AppModel& model, const Loop& card);

// The watched cards, earliest moment first (equal moments in list order).
std::vector<Loop> watchedWaits(const AppModel& model);

} // namespace brx::triage
