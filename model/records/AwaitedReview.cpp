/*
 * Expands the record implementation from the header's field list.
 */
#include "model/records/AwaitedReview.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(AwaitedReview, BRX_AWAITEDREVIEW_FIELDS)

} // namespace brx
