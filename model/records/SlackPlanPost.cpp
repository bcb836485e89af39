#include "model/records/SlackPlanPost.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SlackPlanPost, BRX_SLACKPLANPOST_FIELDS)

} // namespace brx
