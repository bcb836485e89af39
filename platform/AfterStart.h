#pragma once

// Work the program's first window does not need, kept off its start: while
// the start is held (from before the model is made until that window has
// drawn its first frame) such work waits, and runs, in the order it was
// handed, as the start ends. Where nothing holds the start (a test, a tool)
// it runs at once.

#include <QObject>
#include <functional>

namespace brx {

// From now until startIsOver(), afterStart() keeps its work.
void holdWhileStarting();

// Runs `work` now, or once the start is over while it is held; never when
// `context` has gone by then. Main thread only.
void afterStart(QObject* context, std::function<void()> work);

// Ends the held start: runs the work kept meanwhile. Later calls do nothing.
void startIsOver();

} // namespace brx
