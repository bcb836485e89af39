/*
 * Builds Learned's record functions from the field list in its header.
 */
#include "model/records/Learned.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Learned, BRX_LEARNED_FIELDS)

} // namespace brx
