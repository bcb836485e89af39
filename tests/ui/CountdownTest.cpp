/*
 * Checks the arithmetic that turns a target time and a current time into whole seconds, then two
 * objects that follow a clock. A FakeClock stands in for real time, so each call to advance
 * decides exactly which ticks have passed.
 */
#include "tests/support/FakeClock.h"
#include "ui/Countdown.h"

#include <gtest/gtest.h>
#include <limits>

namespace brx {
namespace {

TEST(Countdown, SecondsRoundUpAndTickOnlyNearTheStart) {
    const Timestamp start{1000};
    // The count is start minus now, rounded up: 119.5 gives 120, -0.4 gives 0 and -1.4 gives -1.
    EXPECT_EQ(ceilSeconds(start, start - 119.5), 120);
    EXPECT_EQ(ceilSeconds(start, start + 0.4), 0);
    EXPECT_EQ(ceilSeconds(start, start + 1.4), -1);
    EXPECT_TRUE(countdownTicks(start, start - 119.5));
    // Both ends are excluded: exactly 120 seconds before or after doesn't tick.
    EXPECT_FALSE(countdownTicks(start, start - 120));
    EXPECT_TRUE(countdownTicks(start, start + 60));
    EXPECT_FALSE(countdownTicks(start, start + 120));
}

TEST(Countdown, TheSecondsClockKeepsTheTargetsWholeSecondPhase) {
    const Timestamp toward{1000.25};
    // The result is the latest time not after now that shares the target's .25 fraction, so 990.5
    // goes back to 990.25.
    EXPECT_EQ(secondsClockStart(toward, Timestamp{990.5}), Timestamp{990.25});
    EXPECT_EQ(secondsClockTick(toward, Timestamp{995.9}), Timestamp{995.25});
    // A past target: ticks from the target itself.
    EXPECT_EQ(secondsClockStart(toward, Timestamp{1010}), toward);
    EXPECT_EQ(secondsClockTick(toward, Timestamp{1010}), Timestamp{1009.25});
}

TEST(Countdown, RingFractionIsClampedAndNotANumberIsFull) {
    EXPECT_EQ(ringFraction(-0.5), 0);
    EXPECT_EQ(ringFraction(0.25), 0.25);
    EXPECT_EQ(ringFraction(3), 1);
    // NaN compares false with every number, so comparisons alone can't clamp it; full is its fixed
    // answer.
    EXPECT_EQ(ringFraction(std::numeric_limits<double>::quiet_NaN()), 1);
}

TEST(SecondsClock, TicksOnTheWholeSecondsOfThePastTarget) {
    test::FakeClock clock(Timestamp{1010.9});
    SecondsClock ticks;
    ticks.setToward(1000.25);
    ticks.setClock(clock);
    EXPECT_EQ(ticks.tick(), 1010.25);
    // The clock is now at 1011.2, just short of the tick at 1011.25; the next 0.1 passes it.
    clock.advance(0.3);
    EXPECT_EQ(ticks.tick(), 1010.25);
    clock.advance(0.1);
    EXPECT_EQ(ticks.tick(), 1011.25);
    clock.advance(2);
    EXPECT_EQ(ticks.tick(), 1013.25);
    ticks.setRunning(false);
    clock.advance(5);
    EXPECT_EQ(ticks.tick(), 1013.25);
}

TEST(MeetingCountdown, TicksEverySecondWithinTwoMinutesAndStopsOutside) {
    test::FakeClock clock(Timestamp{4997.5});
    MeetingCountdown countdown;
    countdown.setClock(clock);
    countdown.setStart(5100);
    countdown.setNow(4000); // far away: the caller's now counts, no ticks
    EXPECT_FALSE(countdown.ticking());
    EXPECT_EQ(countdown.seconds(), 1100);
    clock.advance(3);
    EXPECT_EQ(countdown.seconds(), 1100);

    countdown.setNow(5000.5); // 99.5 s before: ticks on the clock
    EXPECT_TRUE(countdown.ticking());
    EXPECT_EQ(countdown.seconds(), 100);
    clock.advance(1);
    EXPECT_EQ(countdown.seconds(), 99);
    // The clock reaches 5161.5, which is 61.5 seconds past the start and rounds up to -61.
    clock.advance(160); // past the start; still ticking until a new now
    EXPECT_EQ(countdown.seconds(), -61);

    countdown.setNow(5220); // 120 s after: stops
    EXPECT_FALSE(countdown.ticking());
    EXPECT_EQ(countdown.seconds(), -120);
    const int before = countdown.seconds();
    clock.advance(5);
    EXPECT_EQ(countdown.seconds(), before);
}

} // namespace
} // namespace brx
