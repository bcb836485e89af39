/*
 * Generates the JSON reading and writing of `Snapshot`.
 */
#include "state/Snapshot.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Snapshot, BRX_SNAPSHOT_FIELDS)

} // namespace brx
