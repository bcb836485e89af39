/*
 * Defines the busy stretch's codec from the field list in its header.
 */
#include "model/records/BusyBlock.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(BusyBlock, BRX_BUSYBLOCK_FIELDS)

} // namespace brx
