#pragma once

// An agent start the user asked for: the card it is for and when.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

struct AgentStartAsk {
#define BRX_AGENTSTARTASK_FIELDS(F) F(QString, loopID) F(Timestamp, at)
    BRX_FIELDS(BRX_AGENTSTARTASK_FIELDS)
};
BRX_RECORD(AgentStartAsk)

} // namespace brx
