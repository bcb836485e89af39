#pragma once

// Learning the user's writing rules: once three edits of a channel are newer
// than its last learning run, the drafting model is asked which style rules
// the user's changes show, and its answer becomes the channel's learned
// rules. One run per channel at a time; nothing without the user's agreement
// to share data.

#include "model/records/WritingChannel.h"
#include "foundation/TaskHandle.h"

#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::ai {

// Starts a learning run of the channel when one is due and gives its handle
// (finished once the answer is stored or dropped); none when no run starts.
// A failed request changes nothing; the next edit starts a new run.
std::optional<TaskHandle> learnWritingIfDue(AppModel& model, WritingChannel channel);

} // namespace brx::ai
