#include "model/records/SlackHandOff.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SlackHandOff, BRX_SLACKHANDOFF_FIELDS)

} // namespace brx
