/*
 * Counts whole seconds to a moment and keeps views in step with them. The free functions do the
 * arithmetic, SecondsClock uses them to schedule one callback at a time, and MeetingCountdown
 * switches such a clock on near the start and otherwise counts from the caller's now. Both classes
 * put changes through one method, restart or refresh, which brings the state up to date.
 */
#include "ui/Countdown.h"

#include <algorithm>
#include <cmath>

namespace brx {

int ceilSeconds(Timestamp to, Timestamp now) {
    const double left = std::ceil(to - now);
    // NaN and infinities give 0. The clamp comes before the cast because converting a double
    // outside int's range is undefined.
    if (!std::isfinite(left))
        return 0;
    return int(std::clamp(left, -1e9, 1e9)) + 0; // -0 reads as 0
}

Timestamp secondsClockStart(Timestamp toward, Timestamp now) {
    // For a moment at 100 and now at 97.4, 2.6 rounds up to 3 and the start is 97.
    if (toward > now)
        return toward - std::ceil(toward - now);
    return toward;
}

Timestamp secondsClockTick(Timestamp toward, Timestamp now) {
    const Timestamp start = secondsClockStart(toward, now);
    if (now < start)
        return start;
    // Counts on from the moment once it has passed: with toward at 100 and now at 102.7 the tick
    // is 102.
    return start + std::floor(now - start);
}

bool countdownTicks(Timestamp start, Timestamp now) { return std::abs(start - now) < 120; }

double ringFraction(double fraction) {
    // Tested first because std::clamp would let NaN through.
    if (std::isnan(fraction))
        return 1;
    return std::clamp(fraction, 0.0, 1.0);
}

SecondsClock::SecondsClock(QObject* parent) : QObject(parent), clock_(&Clock::system()) {}

void SecondsClock::setClock(Clock& clock) {
    // The clock is borrowed and must outlive its use here. A callback still waiting on the
    // previous clock does nothing, as restart moves the generation on.
    clock_ = &clock;
    restart();
}

void SecondsClock::setToward(double toward) {
    if (toward == toward_)
        return;
    toward_ = toward;
    emit towardChanged();
    restart();
}

void SecondsClock::setRunning(bool running) {
    if (running == running_)
        return;
    running_ = running;
    emit runningChanged();
    restart();
}

void SecondsClock::restart() {
    // Bumped even when stopping, so a waiting callback finds itself stale. Taken before ticked is
    // emitted: if a listener changes toward or running, the nested restart wins and the callback
    // this call schedules does nothing.
    const quint64 generation = ++generation_;
    if (!running_)
        return;
    const Timestamp now = clock_->now();
    const Timestamp tick = secondsClockTick({toward_}, now);
    if (tick.seconds != tick_) {
        tick_ = tick.seconds;
        emit ticked();
    }
    // The next tick, a whole second after this one.
    clock_->callAfter(std::max(0.0, (tick + 1.0) - now), this, [this, generation] {
        if (generation == generation_)
            restart();
    });
}

MeetingCountdown::MeetingCountdown(QObject* parent) : QObject(parent) {
    // SecondsClock runs by default; it stays off here until refresh finds the start near.
    clock_.setRunning(false);
    connect(&clock_, &SecondsClock::ticked, this, &MeetingCountdown::refresh);
}

void MeetingCountdown::setClock(Clock& clock) { clock_.setClock(clock); }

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

// Within two minutes of the start the per-second clock counts; otherwise
// the caller's now.
void MeetingCountdown::refresh() {
    // The order matters: the clock needs the new start before it runs, and its tick is read last.
    // Either call may emit ticked and enter refresh again, which ends because setters given an
    // unchanged value return at once. ticking() goes by the caller's now, so the clock stops only
    // once that now, or the start, has moved.
    clock_.setToward(start_);
    clock_.setRunning(ticking());
    setSeconds(ticking() ? ceilSeconds({start_}, {clock_.tick()}) : ceilSeconds({start_}, {now_}));
}

void CountdownRingFill::setFraction(double fraction) {
    // NaN never equals itself, so without the second test setting NaN again would emit changed
    // each time.
    if (fraction == fraction_ || (std::isnan(fraction) && std::isnan(fraction_)))
        return;
    fraction_ = fraction;
    emit changed();
}

} // namespace brx
