/*
 * Builds ClosedItem's out-of-line record code from the header's field list; KeptClosedToday has
 * none.
 */
#include "model/records/ClosedItem.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(ClosedItem, BRX_CLOSEDITEM_FIELDS)

} // namespace brx
