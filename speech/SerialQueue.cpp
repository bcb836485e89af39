/*
 * Runs jobs one at a time, in order of arrival, on a thread of its own; while suspended it only
 * collects them.
 */
#include "speech/SerialQueue.h"

namespace brx::speech {

SerialQueue::SerialQueue(bool suspended) : suspended_(suspended), thread_([this] { run(); }) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        // Lifting the suspension lets jobs still waiting run before the join; otherwise the thread
        // would never end.
        suspended_ = false;
    }
    wake_.notify_all();
    thread_.join();
}

void SerialQueue::async(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

// Must not be called from a job of this queue, which would wait for itself; on a suspended queue
// it blocks until resume().
void SerialQueue::sync(const std::function<void()>& job) {
    std::mutex doneMutex;
    std::condition_variable doneWake;
    bool done = false;
    async([&] {
        job();
        std::lock_guard lock(doneMutex);
        done = true;
        // Notified under the lock, since the caller may return and destroy doneWake once it sees
        // `done`.
        doneWake.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneWake.wait(lock, [&] { return done; });
}

void SerialQueue::resume() {
    {
        std::lock_guard lock(mutex_);
        suspended_ = false;
    }
    wake_.notify_all();
}

void SerialQueue::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return (!suspended_ && !jobs_.empty()) || (ending_ && jobs_.empty()); });
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace brx::speech
