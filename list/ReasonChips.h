#pragma once

// Why an item stands on the list, as the short chips under its card: the
// chip of the agent run it shows, the chip of its hold on the calendar, and
// the chips of its kind.

#include "ui/CardReasons.h"

#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// The item's chips in display order, at most `limit` (none: no limit). The
// run chip comes first while the item is open and shows a run (with a limit
// below 2 alone); then the hold chip while the hold lies ahead and no send
// was cut off; then the chips of its kind, of which only a reply's follow
// the limit (what is left of it after the run and hold chips).
std::vector<ReasonChip> loopReasonChips(const Loop& loop, const AppModel& model, std::optional<int> limit);

// The chips of the item's kind alone: a failed send, a send cut off, else
// the recipe of its kind.
std::vector<ReasonChip> kindChips(const Loop& loop, const AppModel& model, std::optional<int> limit);

// The parts of an item's why as chips: empty parts, mentions ("Mentioned
// in ...") and "Direct message" left out, "Direct question" said as "Asked
// you directly", each with a capital; Dusk when it speaks of "waiting on
// this" or "today". In order: the tinted, the plain ones about minutes, the
// other plain ones.
std::vector<ReasonChip> whyChips(const QString& why);

// The chip of an agent's ask that could not be relayed to the user's phone:
// "Couldn't reach your phone · waiting here".
QString phoneUnreachableReason();

} // namespace list
} // namespace brx
