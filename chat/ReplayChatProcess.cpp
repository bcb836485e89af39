/*
 * Plays a script into an output queue, with playFrom waiting on the clock and deliver putting the
 * line and asking for the next. Both the script's end and a cancel go through finishWith, which
 * closes the queue once.
 */
#include "chat/ReplayChatProcess.h"

namespace brx::chat {

ReplayChatProcess::ReplayChatProcess(Script script, Clock& clock) : script_(std::move(script)), clock_(clock) {}

ReplayChatProcess::~ReplayChatProcess() = default;

std::expected<ChatOutput, ChatStartError> ReplayChatProcess::start(const ChatLaunch& launch) {
    launches_.push_back(launch);
    if (script_.startError) return std::unexpected(*script_.startError);
    output_ = std::make_shared<ChatOutputQueue>();
    finished_ = false;
    playFrom(0);
    return output_;
}

// The pause comes before a line, not before the exit: three lines at 0.5 seconds arrive at 0.5,
// 1.0 and 1.5, and the exit directly after the third.
void ReplayChatProcess::playFrom(int next) {
    if (next < script_.lines.size() && script_.pause > 0) {
        clock_.callAfter(script_.pause, pacing_.get(), [this, next] { deliver(next); });
        return;
    }
    deliver(next);
}

void ReplayChatProcess::deliver(int next) {
    // Without a pause every line goes at once.
    for (; next < script_.lines.size(); ++next) {
        // A cancel does not remove a pause already scheduled; its callback still runs and stops
        // here.
        if (finished_ || !output_) return;
        output_->put(ChatProcessOutput::ofLine(script_.lines[next]));
        if (script_.pause > 0) {
            playFrom(next + 1);
            return;
        }
    }
    if (script_.exit) finishWith(*script_.exit);
}

void ReplayChatProcess::finishWith(const ChatProcessExit& exit) {
    // Keeps a stream to a single exit: a cancel after the end, or before any start, is counted but
    // puts nothing out.
    if (finished_ || !output_) return;
    finished_ = true;
    output_->put(ChatProcessOutput::ofExit(exit));
    output_->finish();
}

void ReplayChatProcess::cancel() {
    ++cancels_;
    finishWith({15, ChatProcessExit::Reason::cancelled, {}});
}

} // namespace brx::chat
