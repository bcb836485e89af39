/*
 * Builds LinearDueIssue's record functions from the field list in its header.
 */
#include "model/records/LinearDueIssue.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(LinearDueIssue, BRX_LINEARDUEISSUE_FIELDS)

} // namespace brx
