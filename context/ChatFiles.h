#pragma once

// The chat library's files in the app's folder: "chats.json" and the "Chat"
// folder.

#include <QString>

namespace brx {

// Removes "chats.json" in the app's folder, then the "Chat" folder there with
// everything in it. Errors are ignored; nothing happens without an app folder.
void removeChatFiles();

// The same in `folder` (the app's folder, or a test's).
void removeChatFilesIn(const QString& folder);

} // namespace brx
