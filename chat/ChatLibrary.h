#pragma once

// The saved-chat library.

#include "chat/ChatThread.h"
#include "foundation/Timestamp.h"

#include <vector>

namespace brx::chat {

// A thread counts as recent while it changed in the last 90 days.
inline constexpr double kRecentChatSeconds = 7'776'000;

// The threads that changed after `now` less 90 days, in their order.
std::vector<ChatThread> recentChatThreads(const std::vector<ChatThread>& threads, Timestamp now);

} // namespace brx::chat
