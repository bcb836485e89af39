#pragma once

#include "model/records/Meeting.h"
#include "model/Loop.h"

#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The first reply or promise of `in` (the ordered needs-you list when none)
// owed to someone in the meeting, for meetings of at most six people; with
// `includeFollowUps`, else the first such follow-up (day/CardOwed.cpp).
std::optional<Loop> cardOwedToMeeting(const AppModel& model, const Meeting& meeting, bool includeFollowUps,
                                      const std::optional<std::vector<Loop>>& in = std::nullopt);

} // namespace brx::day
