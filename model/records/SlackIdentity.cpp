#include "model/records/SlackIdentity.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SlackIdentity, BRX_SLACKIDENTITY_FIELDS)

} // namespace brx
