#include "model/records/SlackPendingChange.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SlackPendingChange, BRX_SLACKPENDINGCHANGE_FIELDS)

} // namespace brx
