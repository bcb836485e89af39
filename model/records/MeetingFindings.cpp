/*
 * Expands the header's field lists into the out-of-line code of both records.
 */
#include "model/records/MeetingFindings.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(MeetingFindings::Outcome, BRX_MEETINGFINDINGS_OUTCOME_FIELDS)
BRX_RECORD_IMPL(MeetingFindings, BRX_MEETINGFINDINGS_FIELDS)

} // namespace brx
