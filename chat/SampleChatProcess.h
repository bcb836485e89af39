#pragma once

// The demo's chat process: from the launch it tells which agent's output to
// imitate, the agent session and the question, and plays the lines that
// agent would print for a sample turn through a replay, at a typing pace.
// Also what the demo uses to find an agent (a path it names without looking)
// and to make the agent's process.

#include "chat/ChatSamples.h"
#include "chat/ReplayChatProcess.h"
#include "model/records/ChatAgent.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::chat {

class SampleChatProcess final : public ChatProcess {
  public:
    SampleChatProcess(std::optional<QString> preface, ChatSampleAnswers listAnswers, Clock& clock = Clock::system());

    // Never fails.
    std::expected<ChatOutput, ChatStartError> start(const ChatLaunch& launch) override;
    // Cancels the latest start's replay; nothing before a start.
    void cancel() override;

    const std::optional<QString>& preface() const { return preface_; }
    const ChatSampleAnswers& listAnswers() const { return listAnswers_; }
    // The replay of the latest start.
    const std::shared_ptr<ReplayChatProcess>& replay() const { return replay_; }

  private:
    const std::optional<QString> preface_;
    const ChatSampleAnswers listAnswers_;
    Clock& clock_;
    std::shared_ptr<ReplayChatProcess> replay_;
};

// The first line of every demo answer.
QString demoPreface();
// Where the demo says an agent's tool is; it looks nothing up, and the file
// need not exist.
QCoro::Task<std::optional<QString>> demoChatBinary(ChatAgent agent);
// A new sample process with the demo's preface and no known answers, its
// replies paced by `clock`.
std::shared_ptr<ChatProcess> makeDemoChatProcess(Clock& clock = Clock::system());

} // namespace brx::chat
