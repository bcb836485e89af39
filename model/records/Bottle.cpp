/*
 * Defines the bottle record's codec from the field list in its header.
 */
#include "model/records/Bottle.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Bottle, BRX_BOTTLE_FIELDS)

} // namespace brx
