/*
 * Expands the record implementation of PromiseCheck from its field list.
 */
#include "model/records/PromiseCheck.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PromiseCheck, BRX_PROMISECHECK_FIELDS)

} // namespace brx
