/*
 * Stops the registered process groups in two stages: SIGTERM for all, then SIGKILL for those still
 * alive at the deadline.
 */
#include "context/ChatProcesses.h"

#include "foundation/Clock.h"

#include <QLoggingCategory>
#include <vector>

#include <csignal>

namespace brx::context {

Q_LOGGING_CATEGORY(lcChatProcesses, "brenvix.chat")

namespace {

// How often the wait looks whether the groups are gone.
constexpr double kPollSeconds = 0.05;

// Signal 0 delivers nothing and just tests whether the group can be signalled.
bool groupIsAlive(qint64 group) { return ::kill(-pid_t(group), 0) == 0; }

} // namespace

ChatProcesses& ChatProcesses::shared() {
    static ChatProcesses one;
    return one;
}

QCoro::Task<> ChatProcesses::stopAll(Clock& clock, double seconds) {
    std::vector<qint64> alive;
    // kill(-1) would reach every process the user may signal, and 0 the app's own group, so both
    // are left out.
    for (qint64 group : groups_)
        if (group > 1 && ::kill(-pid_t(group), SIGTERM) == 0) alive.push_back(group);
    groups_.clear();

    const double deadline = clock.continuousNow() + seconds;
    while (!alive.empty()) {
        std::erase_if(alive, [](qint64 group) { return !groupIsAlive(group); });
        // Checked after the look above, so even a wait of 0 seconds looks once before killing.
        if (alive.empty() || clock.continuousNow() >= deadline) break;
        co_await sleepFor(clock, kPollSeconds);
    }
    for (qint64 group : alive) {
        qCWarning(lcChatProcesses) << "Brenvix: killed process group" << group << "that did not stop";
        ::kill(-pid_t(group), SIGKILL);
    }
}

} // namespace brx::context
