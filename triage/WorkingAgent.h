#pragma once

#include "model/LoopEnums.h"

namespace brx {
struct Loop;
} // namespace brx

namespace brx::triage {

// The coding agent that works on a card: its agent run's agent, else the
// promise's agent session's agent, else the promise's work agent; Claude
// Code when none is known (a name that is no agent counts as none).
LoopSource workingAgent(const Loop& loop);

} // namespace brx::triage
