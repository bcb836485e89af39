/*
 * Generates SlackMessageEvent's record code from the header's field list.
 */
#include "slack/SlackMessageEvent.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SlackMessageEvent, BRX_SLACKMESSAGEEVENT_FIELDS)

} // namespace brx
