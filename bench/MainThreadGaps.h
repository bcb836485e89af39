#pragma once

// How long the main thread could not run while a task was awaited.

#include "tests/support/Async.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <qcoro/qcorotask.h>

namespace brx::bench {

// Waits for the task while a timer on the main thread notes the longest
// gap between its ticks: how long the main thread could not run.
template <class T> T awaitWatchingMain(QCoro::Task<T>&& task, double& longestGapMs) {
    QElapsedTimer since;
    since.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, double(since.nsecsElapsed()) / 1e6);
        since.restart();
    });
    tick.start();
    T value = test::finish(std::move(task));
    longestGapMs = std::max(longestGapMs, double(since.nsecsElapsed()) / 1e6);
    return value;
}

} // namespace brx::bench
