#pragma once

// What became of an agent start that the service asked this Mac for, kept
// until it is reported back.

#include "foundation/Codec.h"

#include <optional>

namespace brx {

// `started`: the agent was started; `note`: a short word on why not, or on
// what happened.
//
// Still missing: the service client's agent-start fetch fills these in and
// reports them back to the service.
struct AgentStartOutcome {
#define BRX_AGENTSTARTOUTCOME_FIELDS(F) F(bool, started) F(std::optional<QString>, note)
    BRX_FIELDS(BRX_AGENTSTARTOUTCOME_FIELDS)
};
BRX_RECORD(AgentStartOutcome)

} // namespace brx
