#pragma once

#include "foundation/Clock.h"

#include <QPointer>
#include <vector>

namespace brx::test {

// A clock that moves only when advanced; waits end in the order they fall due.
class FakeClock final : public Clock {
public:
    explicit FakeClock(Timestamp start = Timestamp{800000000}) : now_(start) {}

    Timestamp now() const override { return now_; }
    double continuousNow() const override { return continuous_; }
    void callAfter(double seconds, QObject* context, std::function<void()> done) override;

    // Moves both clocks forward, ending every wait that falls due on the way
    // in the order they fall due (waits made on the way included), with the
    // clocks at each wait's time while it ends.
    void advance(double seconds);
    // Waits not ended yet.
    int pendingWaits() const { return int(waits_.size()); }
    // Waits not ended yet whose context is still there: what a real clock
    // still holds.
    int heldWaits() const;

private:
    struct Wait {
        double due;
        quint64 order;
        QPointer<QObject> context;
        std::function<void()> done;
    };
    Timestamp now_;
    double continuous_ = 1000;
    quint64 nextOrder_ = 0;
    std::vector<Wait> waits_;
};

} // namespace brx::test
