/*
 * Builds ConnectionSyncState's out-of-line record code from the header's field list.
 */
#include "model/records/ConnectionSyncState.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(ConnectionSyncState, BRX_CONNECTIONSYNCSTATE_FIELDS)

} // namespace brx
