/*
 * Expands the FollowUpWait record's implementation from the header's field list.
 */
#include "model/records/FollowUpWait.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(FollowUpWait, BRX_FOLLOWUPWAIT_FIELDS)

} // namespace brx
