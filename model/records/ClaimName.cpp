/*
 * Builds ClaimName's out-of-line record code from the field list its header defines.
 */
#include "model/records/ClaimName.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(ClaimName, BRX_CLAIMNAME_FIELDS)

} // namespace brx
