/*
 * Builds KnownAddressChoice's record functions from the field list in its header.
 */
#include "model/records/KnownAddressChoice.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(KnownAddressChoice, BRX_KNOWNADDRESSCHOICE_FIELDS)

} // namespace brx
