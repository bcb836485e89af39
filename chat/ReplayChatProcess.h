#pragma once

// A chat process that starts no child: it plays a fixed script of output
// lines at a set pace on a clock, then the script's exit, as an agent run
// would deliver them. The demo's samples play through it, and tests run
// sessions on it.

#include "chat/ChatProcess.h"
#include "foundation/Clock.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace brx::chat {

class ReplayChatProcess final : public ChatProcess {
  public:
    struct Script {
        QStringList lines;
        // Delivered after the last line; without one the stream stays open
        // until `cancel`.
        std::optional<ChatProcessExit> exit;
        // The wait before each line, in seconds; none when zero or less.
        double pause = 0;
        // When set, `start` fails with it.
        std::optional<ChatStartError> startError;
    };

    explicit ReplayChatProcess(Script script, Clock& clock = Clock::system());
    ~ReplayChatProcess() override;

    std::expected<ChatOutput, ChatStartError> start(const ChatLaunch& launch) override;
    // Ends the stream at once with status 15, reason cancelled and no
    // standard error; lines not played yet are dropped.
    void cancel() override;

    // What was asked of it, for tests: every launch passed to `start` (also
    // those that failed) and the number of cancels.
    const std::vector<ChatLaunch>& launches() const { return launches_; }
    int cancels() const { return cancels_; }

  private:
    void playFrom(int next);
    void deliver(int next);
    void finishWith(const ChatProcessExit& exit);

    const Script script_;
    Clock& clock_;
    std::vector<ChatLaunch> launches_;
    ChatOutput output_;
    bool finished_ = false;
    int cancels_ = 0;
    // The context of the pauses: gone with the object, so a pause that ends
    // later plays nothing.
    std::unique_ptr<QObject> pacing_ = std::make_unique<QObject>();
};

} // namespace brx::chat
