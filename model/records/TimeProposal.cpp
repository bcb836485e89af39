/*
 * Supplies the implementation side of the time proposal record from its field list.
 */
#include "model/records/TimeProposal.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(TimeProposal, BRX_TIMEPROPOSAL_FIELDS)

} // namespace brx
