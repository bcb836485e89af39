#pragma once

// The source filter of the list; no filter shows every source.

#include "foundation/Enum.h"

namespace brx {

enum class ListSource { email, meetings, agents, slack, linear, github };
BRX_ENUM(ListSource, "email", "meetings", "agents", "slack", "linear", "github")

} // namespace brx
