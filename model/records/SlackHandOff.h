#pragma once

// Where a hand-off goes when it is sent as a Slack direct message.

#include "foundation/Codec.h"

namespace brx {

// `user`: the receiver's Slack user id; `channel`: the direct-message
// conversation between the user and the receiver.
struct SlackHandOff {
#define BRX_SLACKHANDOFF_FIELDS(F) F(QString, user) F(QString, channel)
    BRX_FIELDS(BRX_SLACKHANDOFF_FIELDS)
};
BRX_RECORD(SlackHandOff)

} // namespace brx
