#pragma once

// A Slack channel the user is a member of.

#include "foundation/Codec.h"

namespace brx {

// Its id and "#" with its name.
struct SlackChannel {
#define BRX_SLACKCHANNEL_FIELDS(F) F(QString, id) F(QString, name)
    BRX_FIELDS(BRX_SLACKCHANNEL_FIELDS)
};
BRX_RECORD(SlackChannel)

} // namespace brx
