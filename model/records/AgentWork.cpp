/*
 * Expands the record implementations for agent work and its relays.
 */
#include "model/records/AgentWork.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(AgentWork, BRX_AGENTWORK_FIELDS)
BRX_RECORD_IMPL(AgentRelay, BRX_AGENTRELAY_FIELDS)

} // namespace brx
