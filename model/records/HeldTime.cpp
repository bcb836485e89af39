/*
 * Expands the field list of HeldTime into its record implementation.
 */
#include "model/records/HeldTime.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(HeldTime, BRX_HELDTIME_FIELDS)

} // namespace brx
