/*
 * Expands the RuleJudged field list into the record's out-of-line definitions.
 */
#include "model/records/RuleJudged.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(RuleJudged, BRX_RULEJUDGED_FIELDS)

} // namespace brx
