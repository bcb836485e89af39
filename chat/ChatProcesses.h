#pragma once

// The agent runs whose child is running or whose child's process group
// still has members, so that quitting can stop them all within a limit.
// A run lists itself once its child is launched and takes itself off when
// its run and its group are done; the list holds it alive meanwhile.
//
// Everything here runs on the main thread.

#include <map>
#include <memory>
#include <qcoro/qcorotask.h>

namespace brx {
class Clock;
} // namespace brx

namespace brx::chat {

// What the registry asks of a run.
class ChatRun {
  public:
    virtual ~ChatRun() = default;
    // Asks the run to stop, as a cancel does (SIGTERM to its group or its
    // child), with its own forced stop armed.
    virtual void terminate() = 0;
    // Whether the run is over: its child has ended and no member of its
    // group is left.
    virtual bool settled() = 0;
    // SIGKILL to what is left of the run, and its files removed.
    virtual void forceStop() = 0;
};

class ChatProcesses {
  public:
    // The one registry of the application.
    static ChatProcesses& shared();

    // Lists a run (again: nothing changes).
    void add(const std::shared_ptr<ChatRun>& run);
    // Takes a run off; nothing happens when it is not listed.
    void remove(const ChatRun* run);
    bool isEmpty() const { return running_.empty(); }
    std::size_t size() const { return running_.size(); }

    // Asks every run listed now to stop and waits, checking every 20 ms on
    // `clock`'s continuous clock, until all have settled or `seconds` have
    // passed; then stops each of them by force. Runs listed meanwhile are not
    // part of it. The runs take themselves off as they end.
    QCoro::Task<> stopAll(Clock& clock, double seconds = 2);

  private:
    std::map<const ChatRun*, std::shared_ptr<ChatRun>> running_;
};

} // namespace brx::chat
