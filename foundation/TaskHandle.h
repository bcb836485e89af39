#pragma once

// The handle of a long-running piece of work the model keeps (a work loop, a
// sign-in, a read). Cancelling asks the work to stop: a wait on the model's
// clock under the handle's token ends at once, and the work ends at its next
// check. The work itself reports when it has ended.

#include "foundation/Clock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
    // Marks the work finished and wakes every caller waiting for it, each
    // through the event loop.
    void markFinished() {
        state_->finished = true;
        std::vector<std::shared_ptr<Waiter>> waiters = std::move(state_->waiters);
        for (const std::shared_ptr<Waiter>& w : waiters)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [w] {
                    if (w->handle) std::exchange(w->handle, nullptr).resume();
                },
                Qt::QueuedConnection);
    }

    // `co_await handle.finished()` goes on once the work is finished (at once
    // when it already is). Many callers may wait for the same work; one that
    // goes away meanwhile stops nothing and is simply not woken.
    struct [[nodiscard]] FinishedAwaiter;
    FinishedAwaiter finished() const;

    // Two handles are equal when they stand for the same work.
    bool operator==(const TaskHandle& other) const { return state_ == other.state_; }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
    };
    struct State {
        CancelToken token;
        bool finished = false;
        std::vector<std::shared_ptr<Waiter>> waiters;
    };
    std::shared_ptr<State> state_;
};

struct TaskHandle::FinishedAwaiter {
    std::shared_ptr<State> state;
    std::shared_ptr<Waiter> waiter = std::make_shared<Waiter>();

    FinishedAwaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
    // A copy waits on its own.
    FinishedAwaiter(const FinishedAwaiter& other) : state(other.state) {}
    FinishedAwaiter& operator=(const FinishedAwaiter&) = delete;
    // The waiting coroutine is gone: it must never be woken.
    ~FinishedAwaiter() { waiter->handle = nullptr; }

    bool await_ready() const noexcept { return state->finished; }
    void await_suspend(std::coroutine_handle<> h) {
        waiter->handle = h;
        state->waiters.push_back(waiter);
    }
    void await_resume() const noexcept {}
};

inline TaskHandle::FinishedAwaiter TaskHandle::finished() const { return FinishedAwaiter(state_); }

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
