#pragma once

// What the user owes the people of a meeting and what they wait on from
// them, as one short line for the meeting's row ("You owe Ana 3 things ·
// waiting on Bo and Cy"), and the two orders the day section lays its
// meetings and the next meeting's items out in.

#include "foundation/Codec.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::day {

// For each item in order, the first name of its counterpart (read from the
// counterpart's address, or nothing, when the name gives none); a name
// already given is not repeated.
TextList uniqueFirstNames(const std::vector<Loop>& loops);

// The line over a meeting's open items: "You owe " the one person (with the
// number of things when there are two or more) or the people as a list, then
// " · waiting on " the people of the follow-ups ("Waiting on " when nothing
// is owed). Reminders count in neither part. None when both parts are empty.
std::optional<QString> meetingOwedLine(const std::vector<Loop>& loops);

// The next meeting's open items with every reminder before the rest, each
// group in the order it came.
std::vector<Loop> remindersFirst(std::vector<Loop> loops);

// The day's meetings by start, earliest first; equal starts keep their order.
std::vector<Meeting> meetingsByStart(std::vector<Meeting> meetings);

} // namespace brx::day
