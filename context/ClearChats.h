#pragma once

namespace brx {
class AppModel;
}

namespace brx::context {

// Closes the open chats and removes every chat thread: chats answer from
// the context index, which is going.
void clearChats(AppModel& model);
// How often the chats were cleared in this process (for tests: the chats
// live above this area).
int chatsClearedCount();

} // namespace brx::context
