/*
 * Expands the record macro that implements PhoneAskState from its two fields.
 */
#include "model/records/PhoneAskState.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PhoneAskState, BRX_PHONEASKSTATE_FIELDS)

} // namespace brx
