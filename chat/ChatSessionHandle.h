#pragma once

// What the hub needs of a chat's live session: its thread, whether a turn
// runs, and stopping that turn (its process cancelled, the turn ended as
// cancelled).

#include "chat/ChatThread.h"

namespace brx {

class ChatSessionHandle {
  public:
    virtual ~ChatSessionHandle() = default;
    virtual const ChatThread& chatThread() const = 0;
    virtual bool isRunning() const = 0;
    virtual void stopTurn() = 0;
};

} // namespace brx
