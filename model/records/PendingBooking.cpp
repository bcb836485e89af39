/*
 * Expands the record macro that implements PendingBooking from the header's field list.
 */
#include "model/records/PendingBooking.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PendingBooking, BRX_PENDINGBOOKING_FIELDS)

} // namespace brx
