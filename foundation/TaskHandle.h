#pragma once

// The handle of a long-running piece of work the model keeps (a work loop, a
// sign-in, a read). Cancelling asks the work to stop at its next wait; the
// work itself reports when it has ended.
//
// Still missing: the task machinery of the start-up (a cancellable sleep on
// the model clock and the tasks that run on it) drives these handles; until
// then a handle is only a shared flag pair.

#include <memory>
#include <optional>

namespace brx {

class TaskHandle {
public:
    TaskHandle() : state_(std::make_shared<State>()) {}

    // Asks the work to stop.
    void cancel() { state_->cancelled = true; }
    bool isCancelled() const { return state_->cancelled; }
    // True until the work marks itself finished.
    bool isRunning() const { return !state_->finished; }
    void markFinished() { state_->finished = true; }

    // Two handles are equal when they stand for the same work.
    bool operator==(const TaskHandle& other) const { return state_ == other.state_; }

private:
    struct State {
        bool cancelled = false;
        bool finished = false;
    };
    std::shared_ptr<State> state_;
};

// A handle of work that ends with a value.
template <class T> class TaskHandleOf : public TaskHandle {
public:
    const std::optional<T>& result() const { return *result_; }
    void finish(T value) {
        *result_ = std::move(value);
        markFinished();
    }

private:
    std::shared_ptr<std::optional<T>> result_ = std::make_shared<std::optional<T>>();
};

} // namespace brx
