/*
 * Supplies the implementation side of the sync problem record from its field list.
 */
#include "model/records/SyncProblem.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SyncProblem, BRX_SYNCPROBLEM_FIELDS)

} // namespace brx
