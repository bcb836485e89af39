/*
 * Expands the record implementation of FinishedTogether from its header's field list.
 */
#include "model/FinishedTogether.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(FinishedTogether, BRX_FINISHEDTOGETHER_FIELDS)

} // namespace brx
