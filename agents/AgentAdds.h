#pragma once

// Cards that coding agents add to the user's list from one line in the
// user's words ("add_to_list"): something owed, something for the user
// alone, or something to bring up with someone. Added without a notice and
// marked with the agent that added it.

#include "agents/ToolServer.h"
#include "model/LoopEnums.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// The longest line an agent may add, in user-perceived characters once its
// white space is collapsed.
inline constexpr qsizetype kMaxAddedLine = 300;

// Adds the line for `agent`, and answers what landed where; a line with
// fewer than three letters or longer than the limit is refused and nothing
// changes.
ToolReply addToListFromAgent(AppModel& model, const QString& line, LoopSource agent);

} // namespace brx::agents
