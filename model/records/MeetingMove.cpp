/*
 * Expands the header's field list into the record's out-of-line code.
 */
#include "model/records/MeetingMove.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(MeetingMove, BRX_MEETINGMOVE_FIELDS)

} // namespace brx
