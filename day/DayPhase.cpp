/*
 * Works out when the light of the day changes, from the sun's times at a place. One function gives
 * the four changes of a single day; the other joins the day before to the moment's own day, so
 * that a moment before dawn still has an earlier change to look back to.
 */
#include "day/DayPhase.h"

#include "ui/Sky.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace brx {

std::array<DayPhaseTransition, 4> dayPhaseTransitions(Timestamp date, double latitude, double longitude,
                                                      const QTimeZone& calendar) {
    const Sky::SunDay sun = Sky::sunDay(date, calendar, latitude, longitude);
    const Timestamp midday{(sun.sunrise.seconds + sun.sunset.seconds) / 2};
    return {{
        {sun.dawn, DayPhase::night, DayPhase::dawn},
        {std::min(sun.sunrise + 4500, midday), DayPhase::dawn, DayPhase::day},
        {std::max(sun.sunset - 4500, midday), DayPhase::day, DayPhase::dusk},
        {sun.dusk + 1200, DayPhase::dusk, DayPhase::night},
    }};
}

std::array<DayPhaseTransition, 8> dayPhaseTransitionsAround(Timestamp moment, double latitude, double longitude,
                                                            const QTimeZone& calendar) {
    Timestamp before = moment;
    if (std::isfinite(moment.seconds)) {
        const QDateTime local =
            QDateTime::fromMSecsSinceEpoch(qint64(std::llround(moment.unixSeconds() * 1000)), calendar);
        // Stepping back on the local calendar keeps the clock time across 23- and 25-hour days.
        const QDateTime earlier = local.addDays(-1);
        if (earlier.isValid())
            before = moment + double(local.msecsTo(earlier)) / 1000;
    }
    const auto first = dayPhaseTransitions(before, latitude, longitude, calendar);
    const auto second = dayPhaseTransitions(moment, latitude, longitude, calendar);
    std::array<DayPhaseTransition, 8> all{};
    std::copy(first.begin(), first.end(), all.begin());
    std::copy(second.begin(), second.end(), all.begin() + 4);
    std::stable_sort(all.begin(), all.end(),
                     [](const DayPhaseTransition& a, const DayPhaseTransition& b) { return a.at < b.at; });
    return all;
}

} // namespace brx
