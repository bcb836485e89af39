#include "model/records/Meeting.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Meeting::Attendee, BRX_MEETING_ATTENDEE_FIELDS)
BRX_RECORD_IMPL(Meeting, BRX_MEETING_FIELDS)

} // namespace brx
