#pragma once

// Where the open items stand for tomorrow in the day book: the still-open
// list, the line telling where one item stands in tomorrow's plan, what
// tomorrow starts with, and whom the user will see in the rest of today's
// meetings and tomorrow's. Pure functions of what they are given.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Book.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::day::dayBook {

// `open`, then the `snoozed` items that come back by `until` (at or before
// it) and are not already in `open` by id; coding agents' turns stay out
// (their hand-offs count), and nothing of `snoozed` without a time.
std::vector<Loop> stillOpen(const std::vector<Loop>& open, const std::vector<Loop>& snoozed,
                            std::optional<Timestamp> until);

// The item's line in tomorrow's plan: "First thing tomorrow", "Back at
// 3:00 PM" (today) or "Back with tomorrow's plan", "On your calendar at
// 2:00 PM" (today) or "On your calendar Thu at 2:00 PM", "Today, before
// wind-down" or "Today, before 4:00 PM", the first of these that applies,
// then the due words after " · "; none with neither.
std::optional<QString> planLine(const Book::Plan& plan, Timestamp now, Timestamp windDown, const Calendar& calendar);

// What tomorrow starts with: `firstTitle` as given when there is one, else
// tomorrow's earliest meeting as "Standup at 9:00 AM" (the first listed of
// several at that time); none without either.
std::optional<QString> tomorrowStartsWith(const std::optional<QString>& firstTitle,
                                          const std::vector<Meeting>& meetings, Timestamp now,
                                          const Calendar& calendar);

// The people of the meetings still to end today and of tomorrow's, each
// once a day (by address, else by name, in any case): today's before
// tomorrow's, by the meeting's start, then in meeting and attendee order.
// Meetings without attendees give nobody.
std::vector<Book::Seeing> seeing(const std::vector<Meeting>& meetings, Timestamp now, const Calendar& calendar);

// The people of `seeing` gathered under their meetings (same start and
// title), in the order first seen; each attendee with no answer.
std::vector<Book::Gathering> gatherings(const std::vector<Book::Seeing>& seeing);

} // namespace brx::day::dayBook
