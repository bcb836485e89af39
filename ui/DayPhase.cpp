/*
 * Finds when the day's phases change from one day's sun times, then joins two days' changes into
 * one ordered list. The day before is needed because between midnight and dawn the phase in force
 * began with an earlier day's change.
 */
#include "ui/DayPhase.h"

#include "ui/Sky.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace brx {

std::array<DayPhaseTransition, 4> dayPhaseTransitions(Timestamp date, double latitude, double longitude,
                                                      const QTimeZone& calendar) {
    const Sky::SunDay sun = Sky::sunDay(date, calendar, latitude, longitude);
    // Midday caps both middle changes so that they can't cross: with sunrise at 10:00 and sunset
    // at 12:00 they would fall at 11:15 and 10:45, and both become 11:00.
    const Timestamp midday{sun.sunrise.seconds + (sun.sunset.seconds - sun.sunrise.seconds) / 2};
    return {{
        {sun.dawn, DayPhase::night, DayPhase::dawn},
        {std::min(sun.sunrise + 4500, midday), DayPhase::dawn, DayPhase::day},
        {std::max(sun.sunset - 4500, midday), DayPhase::day, DayPhase::dusk},
        {sun.dusk + 1200, DayPhase::dusk, DayPhase::night},
    }};
}

Timestamp calendarDayBefore(Timestamp moment, const QTimeZone& calendar) {
    if (!std::isfinite(moment.seconds))
        return moment;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(moment.unixSeconds() * 1000)), calendar);
    const QDateTime earlier = local.addDays(-1);
    // Adding the difference to `moment` keeps its fraction below a millisecond, and lets the step
    // be 23 or 25 hours across a clock change.
    return earlier.isValid() ? moment + double(local.msecsTo(earlier)) / 1000 : moment;
}

std::array<DayPhaseTransition, 8> dayPhaseTransitionsAround(Timestamp moment, double latitude, double longitude,
                                                            const QTimeZone& calendar) {
    const auto first = dayPhaseTransitions(calendarDayBefore(moment, calendar), latitude, longitude, calendar);
    const auto second = dayPhaseTransitions(moment, latitude, longitude, calendar);
    std::array<DayPhaseTransition, 8> all{};
    std::copy(first.begin(), first.end(), all.begin());
    std::copy(second.begin(), second.end(), all.begin() + 4);
    std::stable_sort(all.begin(), all.end(),
                     [](const DayPhaseTransition& a, const DayPhaseTransition& b) { return a.at < b.at; });
    return all;
}

} // namespace brx
