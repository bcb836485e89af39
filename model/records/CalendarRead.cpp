/*
 * Defines the calendar read's codec from the field list in its header.
 */
#include "model/records/CalendarRead.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(CalendarRead, BRX_CALENDARREAD_FIELDS)

} // namespace brx
