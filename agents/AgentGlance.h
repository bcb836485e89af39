#pragma once

// A glance at a coding agent's item: the task it works on, the folder it
// works in, and the notes and files of its last turn.
//
// Still missing: the task the agent was started with and the notes and
// files of its turn; this least version gives the working folder alone.

#include "foundation/Codec.h"

#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

struct AgentGlance {
    std::optional<QString> task;
    // The last path component of the agent's working folder; none when the
    // item's text already ends with " in " and that name.
    std::optional<QString> place;
    TextList notes;
    TextList files;
    friend bool operator==(const AgentGlance&, const AgentGlance&) = default;
};

// The glance of an item from a coding agent; none for any other item.
std::optional<AgentGlance> agentGlance(const AppModel& model, const Loop& loop);

} // namespace brx
