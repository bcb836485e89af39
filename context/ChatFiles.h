#pragma once

// The chat library's files in the app's folder: "chats.json" and the "Chat"
// folder.

#include <QString>

namespace brx {

// Removes "chats.json" in `folder` (the app's folder, or a test's), then the
// "Chat" folder there with everything in it. Errors are ignored.
void removeChatFiles(const QString& folder);

// Removes every entry of the "Chat" folder in the app's folder whose name
// begins with "turn-": what the chats' turns left behind in an earlier run.
// A folder that cannot be listed or an entry that cannot be removed is
// passed over; a symbolic link is removed itself, never followed.
void removeLeftoverTurnFiles();
void removeLeftoverTurnFilesIn(const QString& folder);

} // namespace brx
