/*
 * Builds MailJudged's record functions from the field list in its header.
 */
#include "model/records/MailJudged.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(MailJudged, BRX_MAILJUDGED_FIELDS)

} // namespace brx
