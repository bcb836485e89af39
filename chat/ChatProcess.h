#pragma once

// What a chat session sees of one agent run: it hands the run a launch and
// reads back a stream of the run's output lines, ended by one exit. The
// runs themselves (a real child process, a replayed script, the demo's
// samples) are the session's to choose through its environment.
//
// Everything here runs on the main thread.

#include "chat/ChatLaunch.h"

#include <QString>
#include <QtGlobal>
#include <coroutine>
#include <deque>
#include <expected>
#include <memory>
#include <optional>

namespace brx::chat {

struct ChatProcessExit {
    enum class Reason { exited, cancelled, timedOut };
    // The exit code, or the number of the signal that ended the child.
    int status = 0;
    Reason reason = Reason::exited;
    // The last of standard error, as UTF-8 with bad bytes replaced.
    QString stderrTail;
    friend bool operator==(const ChatProcessExit&, const ChatProcessExit&) = default;
};

struct ChatProcessOutput {
    enum class Kind {
        line,   // one line of standard output, without its line feed
        exited, // the run has ended; nothing follows
        // Output that could not be read (a line longer than the longest an
        // agent may write, or more output waiting than a stream holds) was
        // dropped; the turn cannot be answered.
        unreadable,
    };
    Kind kind = Kind::line;
    QString line;
    ChatProcessExit exit;

    static ChatProcessOutput ofLine(QString text) { return {Kind::line, std::move(text), {}}; }
    static ChatProcessOutput ofExit(ChatProcessExit exit) { return {Kind::exited, {}, std::move(exit)}; }
    static ChatProcessOutput ofUnreadable() { return {Kind::unreadable, {}, {}}; }

    friend bool operator==(const ChatProcessOutput& a, const ChatProcessOutput& b) {
        if (a.kind != b.kind) return false;
        if (a.kind == Kind::line) return a.line == b.line;
        if (a.kind == Kind::exited) return a.exit == b.exit;
        return true;
    }
};

// The most bytes of lines a stream holds for a reader that lags behind;
// past it the lines are dropped and the stream says so once.
inline constexpr qsizetype kMostQueuedOutput = 64 * 1024 * 1024;

// A run's output in the order it was produced: the producer never waits and
// one reader takes the elements one at a time. Finishing it ends the reading
// once the elements before are taken.
class ChatOutputQueue {
  public:
    // Adds an element, unless the queue is finished. A line that would put
    // more than `kMostQueuedOutput` bytes in waiting is dropped, and the
    // first such drop adds an `unreadable` element instead.
    void put(ChatProcessOutput output);
    // No element follows.
    void finish();
    bool isFinished() const { return finished_; }
    // Elements put and not taken yet.
    std::size_t waiting() const { return items_.size(); }

    // `co_await queue->next()`: the next element, or none once the queue is
    // finished and empty. A reader that has to wait is woken through the
    // event loop, never inside `put`.
    struct [[nodiscard]] Next {
        ChatOutputQueue* queue;
        bool await_ready() const noexcept { return !queue->items_.empty() || queue->finished_; }
        void await_suspend(std::coroutine_handle<> h) { queue->reader_ = h; }
        std::optional<ChatProcessOutput> await_resume() { return queue->take(); }
    };
    Next next() { return Next{this}; }
    // The next element when one is there, without waiting.
    std::optional<ChatProcessOutput> take();

  private:
    void wake();
    std::deque<ChatProcessOutput> items_;
    qsizetype queuedBytes_ = 0;
    bool finished_ = false;
    bool overflowed_ = false;
    std::coroutine_handle<> reader_;
};

using ChatOutput = std::shared_ptr<ChatOutputQueue>;

// Why a run could not start.
struct ChatStartError {
    enum class Kind {
        notInstalled, // the agent's program is not there
        turnFolder,   // the run's own folder was not new and empty
        other,
    };
    Kind kind = Kind::other;
    QString message;
    friend bool operator==(const ChatStartError&, const ChatStartError&) = default;

    static ChatStartError turnFolderNotNew();
};

} // namespace brx::chat

namespace brx {

// One agent run. A process object serves one launch: `start` once, then read
// the stream; `cancel` asks the run to stop, at any time and any number of
// times (before the start too), and never fails.
class ChatProcess {
  public:
    ChatProcess() = default;
    virtual ~ChatProcess() = default;
    ChatProcess(const ChatProcess&) = delete;
    ChatProcess& operator=(const ChatProcess&) = delete;

    // The live stream of the run, or why it did not start (then nothing
    // runs and there is no stream).
    virtual std::expected<chat::ChatOutput, chat::ChatStartError> start(const chat::ChatLaunch& launch) = 0;
    virtual void cancel() = 0;
};

} // namespace brx
