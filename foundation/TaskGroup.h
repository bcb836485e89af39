#pragma once

// Tasks run side by side: the results of tasks started together, gathered in
// the order they finish, and an operation bounded by a time limit on the
// model's clock. Everything runs on the calling (main) thread's event loop.

#include "foundation/Clock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx {

namespace taskgroup {

// Wakes a suspended coroutine through the event loop, never inside the code
// that decided to wake it.
inline void wakeLater(std::coroutine_handle<>& waiter) {
    if (!waiter) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [h = std::exchange(waiter, nullptr)] { h.resume(); }, Qt::QueuedConnection);
}

// A coroutine's wait for `ready()` of a shared state that wakes `waiter`.
template <class State> struct Waiting {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->ready(); }
    void await_suspend(std::coroutine_handle<> h) { state->waiter = h; }
    void await_resume() const noexcept {}
};

template <class T> struct Gathered {
    std::vector<T> results;
    std::size_t remaining = 0;
    std::exception_ptr failure;
    std::coroutine_handle<> waiter;
    bool ready() const { return remaining == 0; }
};

template <class T> QCoro::Task<> gatherOne(std::shared_ptr<Gathered<T>> state, QCoro::Task<T> task) {
    try {
        T value = co_await std::move(task);
        state->results.push_back(std::move(value));
    } catch (...) {
        if (!state->failure) state->failure = std::current_exception();
    }
    if (--state->remaining == 0) wakeLater(state->waiter);
}

template <class T> struct Race {
    std::optional<T> value;
    bool settled = false;
    std::exception_ptr failure;
    std::coroutine_handle<> waiter;
    // The context of the timer: gone once the race is settled, so a timer
    // that fires later does nothing.
    std::unique_ptr<QObject> timerContext = std::make_unique<QObject>();
    bool ready() const { return settled; }
    void settle() {
        settled = true;
        // Possibly called by the timer itself: the context goes once it is back.
        if (timerContext) timerContext.release()->deleteLater();
        wakeLater(waiter);
    }
};

template <class T> QCoro::Task<> runRacing(std::shared_ptr<Race<T>> race, QCoro::Task<T> task) {
    try {
        T value = co_await std::move(task);
        if (race->settled) co_return;
        race->value = std::move(value);
    } catch (...) {
        if (race->settled) co_return;
        race->failure = std::current_exception();
    }
    race->settle();
}

} // namespace taskgroup

// The results of tasks that are already running, in the order they finish.
// The tasks run side by side; a task that throws does not stop the others,
// and the first such error is thrown once all have ended.
template <class T> QCoro::Task<std::vector<T>> inFinishingOrder(std::vector<QCoro::Task<T>> tasks) {
    auto state = std::make_shared<taskgroup::Gathered<T>>();
    state->remaining = tasks.size();
    std::vector<QCoro::Task<>> gathering;
    gathering.reserve(tasks.size());
    for (QCoro::Task<T>& task : tasks)
        gathering.push_back(taskgroup::gatherOne<T>(state, std::move(task)));
    // A named awaiter: GCC 12 can destroy a temporary awaiter twice.
    taskgroup::Waiting<taskgroup::Gathered<T>> waiting{state};
    co_await waiting;
    if (state->failure) std::rethrow_exception(state->failure);
    co_return std::move(state->results);
}

// Runs `operation` (called with a token to stop on) against a limit of
// `seconds` on `clock`'s continuous clock. Gives its value when it ends
// first; none when the limit passes first, and then the operation's token is
// cancelled and nobody waits for it any longer. An error the operation
// throws before the limit is thrown on.
template <class T, class Operation>
QCoro::Task<std::optional<T>> withTimeLimit(Clock& clock, double seconds, Operation operation) {
    auto race = std::make_shared<taskgroup::Race<T>>();
    CancelToken token;
    QCoro::Task<> running = taskgroup::runRacing<T>(race, operation(token));
    if (!race->settled)
        clock.callAfter(seconds, race->timerContext.get(), [weak = std::weak_ptr(race), token]() mutable {
            const std::shared_ptr<taskgroup::Race<T>> r = weak.lock();
            if (!r || r->settled) return;
            token.cancel();
            r->settle();
        });
    taskgroup::Waiting<taskgroup::Race<T>> waiting{race};
    co_await waiting;
    if (race->failure) std::rethrow_exception(race->failure);
    co_return std::move(race->value);
}

} // namespace brx
