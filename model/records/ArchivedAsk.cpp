/*
 * Expands the record implementation from the header's field list.
 */
#include "model/records/ArchivedAsk.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(ArchivedAsk, BRX_ARCHIVEDASK_FIELDS)

} // namespace brx
