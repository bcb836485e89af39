#pragma once

// The model's clock: wall time, a continuous clock that keeps counting while
// the machine sleeps, and waits on it. Tests use a fake clock that moves only
// when told to, so no test waits in real time.
//
// Still missing: the start-up's clock work (cancellable sleeps for the
// model's long-running tasks) builds on this.

#include "foundation/Timestamp.h"

#include <QObject>
#include <functional>

namespace brx {

class Clock {
public:
    virtual ~Clock();

    // The wall-clock time now.
    virtual Timestamp now() const = 0;
    // Seconds on the continuous clock (an arbitrary origin).
    virtual double continuousNow() const = 0;
    // Calls `done` once `seconds` have passed on the continuous clock, on the
    // thread of `context`; nothing happens when `context` is gone by then.
    virtual void callAfter(double seconds, QObject* context, std::function<void()> done) = 0;

    // The running system's clock.
    static Clock& system();
};

} // namespace brx
