/*
 * Expands the record implementation for AgentStartAsk from its header's field list.
 */
#include "model/AgentStartAsk.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(AgentStartAsk, BRX_AGENTSTARTASK_FIELDS)

} // namespace brx
