#pragma once

// Driving the event loop and coroutines from tests.

#include <QTest>
#include <functional>
#include <qcoro/qcorotask.h>

namespace brx::test {

// Runs the event loop until `done` holds or `ms` pass (for network and
// queued work, never as a stand-in for the app's own waits).
inline bool spinUntil(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

// Runs the event loop until the task has finished, and returns its value.
template <class T> T finish(QCoro::Task<T>&& task) { return QCoro::waitFor(std::move(task)); }

} // namespace brx::test
