/*
 * Expands the record macro that implements PlanMaybeWritten from its five fields.
 */
#include "model/records/PlanMaybeWritten.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PlanMaybeWritten, BRX_PLANMAYBEWRITTEN_FIELDS)

} // namespace brx
