#pragma once

// The rhythm of the work the one-second tick offers each second: each kind
// of work keeps the time it last went and runs again once its interval has
// passed; what must wait runs as a task of its own.

#include "foundation/Timestamp.h"

#include <QLoggingCategory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

// The log of the program's long-running tasks.
Q_DECLARE_LOGGING_CATEGORY(lcTasks)

// True when `interval` seconds or more have passed from `last` to `now`. Never
// having gone counts as long ago, and so does a `last` later than `now` (the
// clock was set back), so that no work stalls until the clock catches up.
inline bool intervalHasPassed(const std::optional<Timestamp>& last, Timestamp now, double interval) {
    return !last || now < *last || now - *last >= interval;
}

// Runs `task` to its end; a failure is logged under `name` rather than lost.
QCoro::Task<> runLogged(QCoro::Task<> task, const char* name);

// Lets `task` run to its end on the main thread with nobody waiting on it;
// a failure is logged under `name` rather than lost.
void handOff(QCoro::Task<> task, const char* name);

} // namespace brx
