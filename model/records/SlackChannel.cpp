#include "model/records/SlackChannel.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SlackChannel, BRX_SLACKCHANNEL_FIELDS)

} // namespace brx
