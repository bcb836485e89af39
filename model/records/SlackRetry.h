#pragma once

// A Slack message event whose handling is to be tried again, as the retry
// queue keeps it (slack/SlackRetry.h works the queue).

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/SlackMessageEvent.h"

namespace brx {

// A queued event. `attempts`: retries made so far (0 for an event that waits
// for a given time or for the AI to answer again); `after`: not to be
// handled before then.
struct SlackRetry {
#define BRX_SLACKRETRY_FIELDS(F) F(SlackMessageEvent, event) F(qint64, attempts) F(Timestamp, after)
    BRX_FIELDS(BRX_SLACKRETRY_FIELDS)
};
BRX_RECORD(SlackRetry)

} // namespace brx
