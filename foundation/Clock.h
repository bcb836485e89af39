#pragma once

// The model's clock: wall time, a continuous clock that keeps counting while
// the machine sleeps, and waits on it. Tests use a fake clock that moves only
// when told to, so no test waits in real time.

#include "foundation/Timestamp.h"

#include <QObject>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace brx {

class Clock {
public:
    virtual ~Clock();

    // The wall-clock time now.
    virtual Timestamp now() const = 0;
    // Seconds on the continuous clock (an arbitrary origin).
    virtual double continuousNow() const = 0;
    // Calls `done` once `seconds` have passed on the continuous clock, on the
    // thread of `context` (the calling thread, which runs an event loop);
    // nothing happens when `context` is gone by then. The wait belongs to
    // `context`: it ends with it, and `done` with what it holds is let go of
    // then. A wait that ran out while the machine slept ends as soon as it
    // wakes. Waits cost no file descriptor each: make as many as needed.
    virtual void callAfter(double seconds, QObject* context, std::function<void()> done) = 0;

    // The running system's clock.
    static Clock& system();
};

// Asks work to stop. Copies share one state; cancelling is for good.
class CancelToken {
public:
    CancelToken();

    void cancel();
    bool isCancelled() const;
    // Runs `f` once when the token is cancelled (through the event loop, never
    // inside `cancel`); returns an id for `forget`.
    quint64 onCancel(std::function<void()> f) const;
    void forget(quint64 id) const;

    bool operator==(const CancelToken& other) const { return state_ == other.state_; }

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Waits `seconds` on the continuous clock of `clock`. True when the time has
// passed; false when `token` was cancelled first (at once when it already
// was).
QCoro::Task<bool> sleepFor(Clock& clock, double seconds, CancelToken token = CancelToken());

} // namespace brx
