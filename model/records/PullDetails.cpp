/*
 * Expands the record implementation of PullDetails from its field list.
 */
#include "model/records/PullDetails.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PullDetails, BRX_PULLDETAILS_FIELDS)

} // namespace brx
