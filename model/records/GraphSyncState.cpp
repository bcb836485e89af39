/*
 * Expands the field list of GraphSyncState into its record implementation.
 */
#include "model/records/GraphSyncState.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(GraphSyncState, BRX_GRAPHSYNCSTATE_FIELDS)

} // namespace brx
