#pragma once

// The user's writing rules that go into every draft of a channel.

#include "ai/WritingChannel.h"
#include "ai/WritingMemory.h"

namespace brx {

// The rules the user taught, in the order taught, then the rules learned for
// the channel that are not also taught, in their order.
TextList writingRules(WritingChannel channel, const WritingMemory& memory);

} // namespace brx
