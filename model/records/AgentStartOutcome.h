#pragma once

// What became of an agent start that the service asked this computer for, kept
// until it is reported back (agents/AgentStartsTick.h).

#include "foundation/Codec.h"

#include <optional>

namespace brx {

// `started`: the agent was started; `note`: the sentence on why not (left
// out of the JSON when there is none).
struct AgentStartOutcome {
#define BRX_AGENTSTARTOUTCOME_FIELDS(F) F(bool, started) F(std::optional<QString>, note)
    BRX_FIELDS(BRX_AGENTSTARTOUTCOME_FIELDS)
};
BRX_RECORD(AgentStartOutcome)

} // namespace brx
