/*
 * Expands the record macro that implements PrepSteps from its two fields.
 */
#include "model/records/PrepSteps.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PrepSteps, BRX_PREPSTEPS_FIELDS)

} // namespace brx
