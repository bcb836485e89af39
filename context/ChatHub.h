#pragma once

// The chat hub: the chat library, the running chat sessions, the agent choice
// and whether it is ready.

namespace brx {

// Still missing: the chat library over its file, the sessions and their
// processes, the agent choice and readiness, and the callbacks into the model
// (an item's title, opening an item). The model makes one hub on first use and
// keeps it.
class ChatHub {
  public:
    ChatHub() = default;
    ChatHub(const ChatHub&) = delete;
    ChatHub& operator=(const ChatHub&) = delete;
};

} // namespace brx
