/*
 * Expands the record implementation for AgentSetupNote from its header's field list.
 */
#include "model/AgentSetupNote.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(AgentSetupNote, BRX_AGENTSETUPNOTE_FIELDS)

} // namespace brx
