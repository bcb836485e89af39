/*
 * Expands the record macro over Stance's field list, kept in the header.
 */
#include "ai/Stance.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Stance, BRX_STANCE_FIELDS)

} // namespace brx
