#pragma once

// The extras a coding agent adds to the card of a customer report.

#include "model/CardExtra.h"

#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::agents {

// The extras for the card, in order; empty when none apply.
std::vector<CardExtra> agentExtras(AppModel& model, const Loop& loop);

} // namespace brx::agents
