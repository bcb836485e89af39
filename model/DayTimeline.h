#pragma once

// Today cut into rows: the meetings still ahead, the time held on the
// calendar for work, other busy blocks, and the free stretches between them;
// with the words for a length of time and the chips of a meeting row.

#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QString>
#include <cstddef>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace brx {

// The cards planned into today's free stretches, keyed by the END of the
// stretch that took them; a stretch that took nothing has no entry.
using FreeTimePlan = std::map<Timestamp, std::vector<Loop>>;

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

    // The row's identity: a meeting's own id, "held-" or "block-" and the
    // hold's or block's id, and for a free stretch "free-" and its END in
    // Unix seconds, shortest and never in exponent form ("free-1741129200.0").
    QString id() const;

    // The rows of the day in start order. Meetings, holds and blocks are all
    // listed (none dropped or clipped, overlapping ones too; equal starts keep
    // meetings before holds before blocks); between them, from `from` on and
    // not before `notBefore`, every gap of at least 45 minutes that ends by
    // `until` is a free row. A day with no entries gives no rows at all.
    static std::vector<DayTimeline> build(const std::vector<Meeting>& meetings, const std::vector<HeldTime>& held,
                                          const std::vector<BusyBlock>& blocks, Timestamp from, Timestamp until,
                                          std::optional<Timestamp> notBefore);
};

// The index of the first free row that ends strictly after `after` and into
// which the plan put nothing: the free stretch that is the user's own.
std::optional<std::size_t> firstOpenFreeStretch(const std::vector<DayTimeline>& rows, const FreeTimePlan& plan,
                                                Timestamp after);

// A length of time in words, cut toward zero: whole minutes below an hour
// either way ("45 min", "-5 min"), else hours, with the minutes cut down to a
// multiple of 5 when more than 4 ("1 h", "1 h 25 min", "-1 h"). A length
// that is not a number, infinite or too long for a whole number of minutes
// reads "0 min".
QString lengthText(double seconds);

// The chips of a meeting row: its attendees' open items grouped by what the
// user has to do with whom.
struct TimelineRow {
    struct ChipGroup {
        // The colour of a chip: the palette's sea, or the app's dusk colour.
        enum class Tint { sea, dusk };

        // A prefix and a first name ("You owe Ann").
        QString label;
        Tint tint = Tint::dusk;
        // The items behind the chip, in their input order; never empty.
        std::vector<Loop> loops;
    };

    // The items grouped by label in order of first appearance, the groups led
    // by a reminder first ("Bring up with Bob", then "You owe Ann").
    static std::vector<ChipGroup> chipGroups(const std::vector<Loop>& loops);
};

// One line for all of a meeting's chips: the groups with the same prefix
// merged, their names in an "and" list of the user's locale, a count after a
// name with more than one item ("Bring up with Bob · You owe Ann (2) and Cy").
QString chipSummary(const std::vector<TimelineRow::ChipGroup>& groups);

// "Waiting on Ann about “Budget”" for one item, else "Waiting on 3 people".
QString waitingLine(const std::vector<Loop>& loops);

} // namespace brx
