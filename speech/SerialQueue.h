#pragma once

// A thread of its own that runs jobs one at a time in the order they came.
// It may be made suspended: jobs wait until `resume()`.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace brx::speech {

class SerialQueue {
public:
    explicit SerialQueue(bool suspended);
    // Resumes, runs what is queued, then ends the thread.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> job);
    // Queues `job` and waits until it ran (also until the work before it
    // ran). Never from the queue's own thread.
    void sync(const std::function<void()>& job);
    void resume();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool suspended_;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace brx::speech
