#pragma once

// Today cut into rows: the meetings still ahead, the time held on the
// calendar for work, other busy blocks, and the free stretches between them.

#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <optional>
#include <variant>
#include <vector>

namespace brx {

struct DayTimeline {
    // A free stretch of the day.
    struct Free {
        Timestamp start;
        Timestamp end;
        friend bool operator==(const Free&, const Free&) = default;
    };
    std::variant<Meeting, HeldTime, BusyBlock, Free> row;

    // The free stretch of this row, or none for a meeting, hold or block.
    std::optional<Free> free() const;

    // The rows of the day in start order. Meetings, holds and blocks are all
    // listed (none dropped or clipped, overlapping ones too; equal starts keep
    // meetings before holds before blocks); between them, from `from` on and
    // not before `notBefore`, every gap of at least 45 minutes that ends by
    // `until` is a free row. A day with no entries gives no rows at all.
    static std::vector<DayTimeline> build(const std::vector<Meeting>& meetings, const std::vector<HeldTime>& held,
                                          const std::vector<BusyBlock>& blocks, Timestamp from, Timestamp until,
                                          std::optional<Timestamp> notBefore);
};

} // namespace brx
