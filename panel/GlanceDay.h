#pragma once

// The counts of the day that the headline above the list words
// (PromiseLens::dayHeadline): who asks, what the user owes, what is late,
// what won't fit in what is left of today, what needs the user today.

#include "model/Loop.h"
#include "model/records/PromiseLens.h"

#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// Whether the card asks the user something: an approval or a question, or
// a coding agent's wait whose words (outside the terminal) put a question.
bool asksTheUser(const Loop& card);

// The day's counts over the open cards of `cards` (the needs-you list).
PromiseLens::Day glanceDay(AppModel& model, const std::vector<Loop>& cards);
PromiseLens::Day glanceDay(AppModel& model, const std::vector<const Loop*>& cards);

} // namespace brx::list
