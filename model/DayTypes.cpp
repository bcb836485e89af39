/*
 * Expands the record implementations of the day values from the field lists in their header, the
 * nested Pair before its owner.
 */
#include "model/DayTypes.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(TheyWroteTogether::Pair, BRX_THEYWROTETOGETHER_PAIR_FIELDS)
BRX_RECORD_IMPL(TheyWroteTogether, BRX_THEYWROTETOGETHER_FIELDS)
BRX_RECORD_IMPL(PickedBottle, BRX_PICKEDBOTTLE_FIELDS)
BRX_RECORD_IMPL(FetchedBusyTimes, BRX_FETCHEDBUSYTIMES_FIELDS)
BRX_RECORD_IMPL(AskedPrepTarget, BRX_ASKEDPREPTARGET_FIELDS)

} // namespace brx
