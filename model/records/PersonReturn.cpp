/*
 * Expands the record macro that implements PersonReturn from its two optional ids.
 */
#include "model/records/PersonReturn.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PersonReturn, BRX_PERSONRETURN_FIELDS)

} // namespace brx
