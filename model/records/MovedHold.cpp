/*
 * Holds the record code for MovedHold, built from the header's field list.
 */
#include "model/records/MovedHold.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(MovedHold, BRX_MOVEDHOLD_FIELDS)

} // namespace brx
