#pragma once

// What the user did on one day as counts and one short phrase ("2 replies,
// 1 nudge, 3 done"), and names joined the way a sentence needs them. Pure
// functions of their inputs.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::day {

// How the items closed on one day were handled: replies sent or made
// elsewhere, nudges on follow-ups, promises kept, other things finished, and
// things let go.
struct DayTally {
    qint64 replies = 0;
    qint64 nudges = 0;
    qint64 promisesKept = 0;
    qint64 done = 0;
    qint64 dismissed = 0;
    friend bool operator==(const DayTally&, const DayTally&) = default;

    // The tally of the cards closed on the day of `until`, at or before it
    // (samples and coding agents' turns left out).
    static DayTally count(const std::vector<Loop>& loops, Timestamp until, const Calendar& calendar);
    // The counts above zero as "1 reply", "2 nudges", "1 promise kept",
    // "3 done", "1 dismissed", joined by ", "; none when all are zero.
    std::optional<QString> text() const;
};

// Names for a sentence: up to three in the locale's list format ("Ana, Bo,
// and Cy"); from four on the first three joined by ", " and " and 1 other"
// or " and N others". No names: empty.
QString listOfNames(const TextList& names);

} // namespace brx::day
