/*
 * Expands the record implementation from the header's field list.
 */
#include "model/records/AgentStartOutcome.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(AgentStartOutcome, BRX_AGENTSTARTOUTCOME_FIELDS)

} // namespace brx
