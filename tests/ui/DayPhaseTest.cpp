/*
 * Works out the four phase changes a second time from the sun times of Sky::sunDay and compares
 * them with what dayPhaseTransitions returns. Both get the same date, zone and place, so a
 * mismatch points to the rule that turns sun times into changes.
 */
#include "ui/DayPhase.h"

#include "ui/Sky.h"

#include "tests/support/Moments.h"

#include <gtest/gtest.h>

namespace brx {
namespace {


TEST(DayPhaseTransitions, FromTheSunTimesOfTheDay) {
    struct Case {
        const char* what;
        Timestamp date;
        QTimeZone zone;
        double latitude, longitude;
    };
    const QTimeZone london("Europe/London");
    const Case cases[] = {
        {"a long day", test::inZone(london, 2024, 6, 20), london, 51.5, -0.13},
        // Under 2.5 hours of sun: the day starts and ends at solar midday.
        {"a short day", test::inZone(QTimeZone::utc(), 2024, 12, 21), QTimeZone::utc(), 66.3, 15},
    };
    for (const Case& c : cases) {
        const Sky::SunDay sun = Sky::sunDay(c.date, c.zone, c.latitude, c.longitude);
        const Timestamp midday{(sun.sunrise.seconds + sun.sunset.seconds) / 2};
        const auto t = dayPhaseTransitions(c.date, c.latitude, c.longitude, c.zone);
        EXPECT_EQ(t[0], (DayPhaseTransition{sun.dawn, DayPhase::night, DayPhase::dawn})) << c.what;
        // 4500 seconds are 75 minutes: a 06:00 sunrise gives day at 07:15, unless midday comes
        // sooner. With under 9000 seconds of sun, this min and the max below both yield midday.
        EXPECT_EQ(t[1], (DayPhaseTransition{std::min(sun.sunrise + 4500, midday), DayPhase::dawn, DayPhase::day}))
            << c.what;
        EXPECT_EQ(t[2], (DayPhaseTransition{std::max(sun.sunset - 4500, midday), DayPhase::day, DayPhase::dusk}))
            << c.what;
        EXPECT_EQ(t[3], (DayPhaseTransition{sun.dusk + 1200, DayPhase::dusk, DayPhase::night})) << c.what;
    }
    const auto longDay = dayPhaseTransitions(cases[0].date, 51.5, -0.13, london);
    const auto shortDay = dayPhaseTransitions(cases[1].date, 66.3, 15, QTimeZone::utc());
    EXPECT_LT(longDay[1].at, longDay[2].at);
    // Equal times leave the day phase with no length, yet the array still holds all four changes.
    EXPECT_EQ(shortDay[1].at, shortDay[2].at);
}

} // namespace
} // namespace brx
