#include "ui/Countdown.h"

#include <algorithm>
#include <cmath>

namespace brx {

int ceilSeconds(Timestamp to, Timestamp now) {
    const double left = std::ceil(to - now);
    if (!std::isfinite(left))
        return 0;
    return int(std::clamp(left, -1e9, 1e9)) + 0; // -0 reads as 0
}

Timestamp secondsClockStart(Timestamp toward, Timestamp now) {
    if (toward > now)
        return toward - std::ceil(toward - now);
    return toward;
}

Timestamp secondsClockTick(Timestamp toward, Timestamp now) {
    const Timestamp start = secondsClockStart(toward, now);
    if (now < start)
        return start;
    return start + std::floor(now - start);
}

bool countdownTicks(Timestamp start, Timestamp now) { return std::abs(start - now) < 120; }

double ringFraction(double fraction) {
    if (std::isnan(fraction))
        return 1;
    return std::clamp(fraction, 0.0, 1.0);
}

MeetingCountdown::MeetingCountdown(QObject* parent) : QObject(parent), clock_(&Clock::system()) {}

void MeetingCountdown::setClock(Clock& clock) {
    clock_ = &clock;
    refresh();
}

void MeetingCountdown::setStart(double start) {
    if (start == start_)
        return;
    start_ = start;
    emit inputsChanged();
    refresh();
}

void MeetingCountdown::setNow(double now) {
    if (now == now_)
        return;
    now_ = now;
    emit inputsChanged();
    refresh();
}

void MeetingCountdown::setSeconds(int seconds) {
    if (seconds == seconds_)
        return;
    seconds_ = seconds;
    emit secondsChanged();
}

void MeetingCountdown::refresh() {
    const quint64 generation = ++generation_;
    const Timestamp start{start_};
    if (!ticking()) {
        setSeconds(ceilSeconds(start, {now_}));
        return;
    }
    const Timestamp clockNow = clock_->now();
    const Timestamp tick = secondsClockTick(start, clockNow);
    setSeconds(ceilSeconds(start, tick));
    // The next tick, a whole second after this one.
    const double wait = std::max(0.0, (tick + 1.0) - clockNow);
    clock_->callAfter(wait, this, [this, generation] {
        if (generation == generation_)
            refresh();
    });
}

void CountdownRingFill::setFraction(double fraction) {
    if (fraction == fraction_ || (std::isnan(fraction) && std::isnan(fraction_)))
        return;
    fraction_ = fraction;
    emit changed();
}

} // namespace brx
