/*
 * Expands the field list of HeldClaim into its record implementation.
 */
#include "model/records/HeldClaim.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(HeldClaim, BRX_HELDCLAIM_FIELDS)

} // namespace brx
