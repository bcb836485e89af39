#pragma once

// The handle of a long-running piece of work the model keeps (a work loop, a
// sign-in, a read). Cancelling asks the work to stop: a wait on the model's
// clock under the handle's token ends at once, and the work ends at its next
// check. The work itself reports when it has ended.

#include "foundation/Clock.h"

#include <memory>
#include <optional>

namespace brx {

class TaskHandle {
public:
    TaskHandle() : state_(std::make_shared<State>()) {}

    // Asks the work to stop.
    void cancel() { state_->token.cancel(); }
    bool isCancelled() const { return state_->token.isCancelled(); }
    // The token the work waits under.
    const CancelToken& token() const { return state_->token; }
    // True until the work marks itself finished.
    bool isRunning() const { return !state_->finished; }
    void markFinished() { state_->finished = true; }

    // Two handles are equal when they stand for the same work.
    bool operator==(const TaskHandle& other) const { return state_ == other.state_; }

private:
    struct State {
        CancelToken token;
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
