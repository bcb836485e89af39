#pragma once

// A chat process that passes another's output through unchanged and tells
// every agent session id it sees, in the launch's arguments and in the
// output, to a note: the app keeps these so that the hooks of the agents'
// own runs of a chat are not taken for the user's own work.

#include "chat/ChatProcess.h"

#include <functional>
#include <memory>
#include <optional>

namespace brx::chat {

class RecordingChatProcess final : public ChatProcess {
  public:
    using Note = std::function<void(const QString& sessionID)>;
    RecordingChatProcess(std::shared_ptr<ChatProcess> inner, Note note);

    // The ids after "--session-id" and "--resume" are noted before the inner
    // process starts; its start error passes through unchanged.
    std::expected<ChatOutput, ChatStartError> start(const ChatLaunch& launch) override;
    void cancel() override { inner_->cancel(); }

    const std::shared_ptr<ChatProcess>& inner() const { return inner_; }

  private:
    const std::shared_ptr<ChatProcess> inner_;
    const Note note_;
};

// The agent session a line of output names: a Codex "thread.started"
// event's thread id, or a Claude Code "system"/"init" line's session id.
std::optional<QString> agentSessionID(const QString& line);

} // namespace brx::chat
