#include "foundation/Clock.h"

#include <QTimer>
#include <cmath>
#include <ctime>

namespace brx {

Clock::~Clock() = default;

namespace {

class SystemClock final : public Clock {
public:
    Timestamp now() const override { return Timestamp::now(); }

    double continuousNow() const override {
        timespec ts{};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    }

    void callAfter(double seconds, QObject* context, std::function<void()> done) override {
        // Qt's timers run on the monotonic clock, which pauses while the
        // machine sleeps; the short waits the model makes do not mind.
        const int ms = seconds <= 0 ? 0 : int(std::lround(std::min(seconds, 2e6) * 1000));
        QTimer::singleShot(ms, context, std::move(done));
    }
};

} // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

} // namespace brx
