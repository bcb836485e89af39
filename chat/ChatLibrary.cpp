#include "chat/ChatLibrary.h"

#include <algorithm>
#include <iterator>

namespace brx::chat {

std::vector<ChatThread> recentChatThreads(const std::vector<ChatThread>& threads, Timestamp now) {
    const Timestamp since = now - kRecentChatSeconds;
    std::vector<ChatThread> out;
    std::ranges::copy_if(threads, std::back_inserter(out),
                         [since](const ChatThread& thread) { return thread.updatedAt > since; });
    return out;
}

} // namespace brx::chat
