/*
 * Expands the shared record macro for the thread brief types' field lists.
 */
#include "triage/ThreadBrief.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(ThreadFile, BRX_THREADFILE_FIELDS)
BRX_RECORD_IMPL(ThreadBrief, BRX_THREADBRIEF_FIELDS)
BRX_RECORD_IMPL(ThreadBriefs, BRX_THREADBRIEFS_FIELDS)

} // namespace brx
