#pragma once

// An edit to a Slack message that arrived before the message's card: kept
// until the card exists.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

// `text`: the new text, absent for a deletion; `at`: when the edit came.
// The Slack reader keeps these and applies them to the card once it is made.
struct SlackPendingChange {
#define BRX_SLACKPENDINGCHANGE_FIELDS(F) F(std::optional<QString>, text) F(Timestamp, at)
    BRX_FIELDS(BRX_SLACKPENDINGCHANGE_FIELDS)
};
BRX_RECORD(SlackPendingChange)

} // namespace brx
