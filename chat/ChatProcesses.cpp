#include "chat/ChatProcesses.h"

#include "foundation/Clock.h"

#include <vector>

namespace brx::chat {

namespace {

// How often the stop looks whether the runs have settled.
constexpr double kPollSeconds = 0.02;

} // namespace

ChatProcesses& ChatProcesses::shared() {
    static ChatProcesses one;
    return one;
}

void ChatProcesses::add(const std::shared_ptr<ChatRun>& run) {
    if (run) running_[run.get()] = run;
}

void ChatProcesses::remove(const ChatRun* run) {
    // Taken out of the map before it goes, so a run whose last holder was the
    // map finds the map consistent while it is destroyed.
    auto it = running_.find(run);
    if (it == running_.end()) return;
    std::shared_ptr<ChatRun> last = std::move(it->second);
    running_.erase(it);
}

QCoro::Task<> ChatProcesses::stopAll(Clock& clock, double seconds) {
    std::vector<std::shared_ptr<ChatRun>> runs;
    for (const auto& [key, run] : running_) runs.push_back(run);
    if (runs.empty()) co_return;
    for (const auto& run : runs) run->terminate();

    const double deadline = clock.continuousNow() + seconds;
    while (clock.continuousNow() < deadline) {
        bool allSettled = true;
        for (const auto& run : runs)
            if (!run->settled()) {
                allSettled = false;
                break;
            }
        if (allSettled) break;
        QCoro::Task<bool> pause = sleepFor(clock, kPollSeconds);
        co_await std::move(pause);
    }
    for (const auto& run : runs) run->forceStop();
}

} // namespace brx::chat
