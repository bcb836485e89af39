/*
 * Checks that the next morning at nine is worked out on the calendar's own local clock, falls on
 * the day after the given moment even when nine is still to come, and stays NaN for a time that
 * isn't finite.
 */
#include "model/records/DeadlinePhrases.h"
#include "model/records/LocalTime.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(NextMorningAtNine, IsNineOnTheFollowingDayNeverTheSameDay) {
    const Calendar newYork{QTimeZone("America/New_York")};
    const QTimeZone& zone = newYork.timeZone;
    const auto at = [&](int y, int m, int d, int h, int min) { return *localMoment(QDate(y, m, d), QTime(h, min), zone); };
    struct Case {
        Timestamp from;
        Timestamp nine;
    } cases[] = {
        {at(2025, 3, 3, 23, 30), at(2025, 3, 4, 9, 0)}, // a Monday late at night
        {at(2025, 3, 3, 8, 0), at(2025, 3, 4, 9, 0)},   // a Monday before nine
        {at(2025, 3, 8, 12, 0), at(2025, 3, 9, 9, 0)},  // the night the clocks go forward
        {at(2025, 12, 31, 9, 0), at(2026, 1, 1, 9, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextMorningAtNine(c.from, newYork), c.nine) << c.from.seconds;
    // Noon to nine is 21 hours on the wall clock, but one hour is skipped that night, so 20 really
    // pass. Adding a fixed number of seconds would miss this.
    EXPECT_EQ(nextMorningAtNine(at(2025, 3, 8, 12, 0), newYork) - at(2025, 3, 8, 12, 0), 20 * 3600.0);

    const Timestamp notFinite{std::nan("")};
    EXPECT_TRUE(std::isnan(nextMorningAtNine(notFinite, newYork).seconds));
}

} // namespace
} // namespace brx
