#include "model/records/SlackRetry.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SlackRetry, BRX_SLACKRETRY_FIELDS)

} // namespace brx
