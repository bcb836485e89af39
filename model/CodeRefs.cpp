/*
 * Expands the record macro for both types over the header's field lists.
 */
#include "model/CodeRefs.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PushedBranch, BRX_PUSHEDBRANCH_FIELDS)
BRX_RECORD_IMPL(PullRequestRef, BRX_PULLREQUESTREF_FIELDS)

} // namespace brx
