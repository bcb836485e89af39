#pragma once

// The channels whose writing the app learns: e-mail and Slack.

#include "foundation/Enum.h"

namespace brx {

enum class WritingChannel { email, slack };
BRX_ENUM(WritingChannel, "email", "slack")

} // namespace brx
