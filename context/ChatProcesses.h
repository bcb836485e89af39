#pragma once

// The chat and agent child processes that are running, each in a process
// group of its own, so that quitting can stop them all.
//
// Still missing: the chat processes register their groups here as they start
// and go.

#include <QtGlobal>
#include <qcoro/qcorotask.h>
#include <set>

namespace brx {
class Clock;
} // namespace brx

namespace brx::context {

class ChatProcesses {
  public:
    // The one registry of the process.
    static ChatProcesses& shared();

    // A child's process group (its leader's process id) and its end.
    void add(qint64 group) { groups_.insert(group); }
    void remove(qint64 group) { groups_.erase(group); }
    const std::set<qint64>& groups() const { return groups_; }

    // Asks every group to stop (SIGTERM) and waits until all are gone, at
    // most `seconds` on `clock`'s continuous clock; the groups still alive
    // then are killed (SIGKILL). The registry is empty afterwards.
    QCoro::Task<> stopAll(Clock& clock, double seconds = 2);

  private:
    std::set<qint64> groups_;
};

} // namespace brx::context
