/*
 * Expands the record implementations of the draft and its recipient.
 */
#include "model/records/AgentDraft.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(AgentDraft::Recipient, BRX_AGENTDRAFT_RECIPIENT_FIELDS)
BRX_RECORD_IMPL(AgentDraft, BRX_AGENTDRAFT_FIELDS)

} // namespace brx
