#pragma once

// The later choices of a card (what putting it off offers) and the reads of
// today's free time they and the command palette use.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "triage/SnoozeOption.h"

#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// A free stretch of today.
struct FreeStretch {
    Timestamp start;
    Timestamp end;
    friend bool operator==(const FreeStretch&, const FreeStretch&) = default;
};

// The choices for putting `card` off, built from the clock, the day's
// settings and meetings, a meeting with the card's person (matched by its
// address, any case), its due date and the next free start. No side effects.
std::vector<SnoozeOption> laterChoices(const AppModel& model, const Loop& card);

// When the user is next free today: the start of the first free row of
// today's timeline that begins after now; none when there is none.
std::optional<Timestamp> nextFreeStart(const AppModel& model);

// The first stretch of at least 45 minutes left today, between the later of
// now and the morning time and the wind-down: overlapping meetings, holds
// and blocks leave no gap between them. None when nothing that long is left.
std::optional<FreeStretch> freeStretchToday(const AppModel& model);

} // namespace brx::sending
