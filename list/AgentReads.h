#pragma once

// What coding agents read of the user's list and day through their tools
// ("get_list", "get_today"): titles, people, dates and states, never message
// bodies, each card named as "[[card:<id>]]" so the agent can quote it back.

#include "agents/ToolServer.h"
#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The list as an agent reads it: what the user owes, whom they wait on and
// what is set aside, each block with its count; only what concerns `person`
// (part of a name or an address) when given.
QString agentListText(AppModel& model, const std::optional<QString>& person, MCPListKind kind);

// One card's line: who and what, when it came in, what presses, and its
// reference.
QString agentCardLine(const AppModel& model, const Loop& card);

// The rest of the day: the date and time with the wind-down, the meetings
// left, the free stretches with their plan, what is due and what won't fit.
QString agentDayText(AppModel& model);

} // namespace brx::list
