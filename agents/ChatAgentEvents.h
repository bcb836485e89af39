#pragma once

// Telling a hook event of the program's own chat runs from the user's own
// agent work.

#include <QString>
#include <optional>
#include <set>

namespace brx::agents {

// True when the event's session id is one the chat runs named, or when its
// working folder is the chat folder or lies inside it (links resolved, a
// leading "/private" ignored). An empty id or folder matches nothing.
bool isChatAgentEvent(const QString& sessionID, const std::optional<QString>& cwd,
                      const std::set<QString>& cliSessions, const QString& chatFolder);

} // namespace brx::agents
