#pragma once

// Driving the event loop and coroutines from tests.

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::test {

// Runs the event loop until `done` holds or `ms` pass (for network and
// queued work, never as a stand-in for the app's own waits).
inline bool spinUntil(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

// Runs the event loop until the task has finished, and returns its value.
template <class T> T finish(QCoro::Task<T>&& task) { return QCoro::waitFor(std::move(task)); }

// Runs the event loop until the task has finished, ending on the way every
// wait of `clock` (a fake clock) that is already due, such as a wait of no
// time; the clock itself does not move.
template <class T, class C> T finishEndingDueWaits(QCoro::Task<T>&& task, C& clock) {
    std::optional<T> result;
    auto keep = [](QCoro::Task<T> t, std::optional<T>& out) -> QCoro::Task<> { out = co_await std::move(t); };
    QCoro::Task<> running = keep(std::move(task), result);
    while (!result) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        clock.advance(0);
    }
    return std::move(*result);
}

} // namespace brx::test
