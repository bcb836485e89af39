#pragma once

// A Slack message event whose handling is to be tried again.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "slack/SlackMessageEvent.h"

namespace brx {

// `attempts`: retries made so far (0 for an event that waits for a given
// time); `after`: not to be handled before then.
//
// Still missing: the Slack reader queues failed events here (keeping the
// newest 50) and the tick hands them back when they are due.
struct SlackRetry {
#define BRX_SLACKRETRY_FIELDS(F) F(SlackMessageEvent, event) F(qint64, attempts) F(Timestamp, after)
    BRX_FIELDS(BRX_SLACKRETRY_FIELDS)
};
BRX_RECORD(SlackRetry)

} // namespace brx
