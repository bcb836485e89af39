#pragma once

// The times an untouched draft offers that have since been taken, and
// writing such a draft again with times that are free now.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/ModelParts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The first time, in the draft's order, that the card's draft offers, that
// is still ahead and that a meeting, hold or busy block of the calendar now
// overlaps (touching does not count). None for a card without a draft, with
// a draft the user edited, or offering no times.
std::optional<DateInterval> takenOfferedSlot(const AppModel& model, const Loop& loop);

// Writes the draft of the open card `id` again with fresh open times. The
// new draft replaces the old one only while the card is still open and its
// draft unchanged; a failure is recorded as a problem ("Couldn't draft: ...").
// A card already being drafted is left alone.
QCoro::Task<> rewriteWithFreeTimes(ModelPointer model, QString id);

} // namespace brx::day
