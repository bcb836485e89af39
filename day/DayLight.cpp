/*
 * Works out what the day views' skies show at a moment. The phase comes from replaying two days of
 * transitions, and the sun's colours follow from that phase and the scheme. The moon is placed
 * separately, from the sun's times and the moon's phase.
 */
#include "day/DayLight.h"

#include "ui/Sky.h"

#include <QDateTime>
#include <cmath>

namespace brx {

namespace {

// In seconds: 24 h 50 min 24 s.
constexpr double kLunarDay = 89424;

Timestamp dayBefore(Timestamp moment, const QTimeZone& calendar) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(moment.unixSeconds() * 1000)), calendar);
    const QDateTime before = local.addDays(-1);
    // Stepping by calendar day keeps the local time across a clock change; a flat 24 hours is only
    // the fallback.
    return before.isValid() ? Timestamp::fromUnixSeconds(double(before.toMSecsSinceEpoch()) / 1000) : moment - 86400;
}

} // namespace

DayPhase dayPhase(Timestamp moment, double latitude, double longitude, const QTimeZone& calendar) {
    std::optional<DayPhaseTransition> last;
    // Yesterday goes first: before today's first change, the phase still comes from yesterday's
    // last one. On equal times the later visited change wins.
    for (const Timestamp day : {dayBefore(moment, calendar), moment})
        for (const DayPhaseTransition& change : dayPhaseTransitions(day, latitude, longitude, calendar))
            if (change.at <= moment && (!last || change.at >= last->at))
                last = change;
    return last ? last->to : DayPhase::night;
}

SunColors sunColors(bool dark, DayPhase phase) {
    if (phase == DayPhase::dawn || phase == DayPhase::dusk)
        return {{0.97, 0.51, 0.29}, {1.0, 0.62, 0.4}};
    if (dark)
        return {{1.0, 0.76, 0.4}, {1.0, 0.66, 0.32}};
    return {{1.0, 0.74, 0.4}, {1.0, 0.84, 0.6}};
}

std::optional<double> moonPosition(Timestamp moment, double latitude, double longitude, const QTimeZone& calendar) {
    const Sky::SunDay sun = Sky::sunDay(moment, calendar, latitude, longitude);
    const double noon = (sun.sunrise.seconds + sun.sunset.seconds) / 2;
    double transit = noon + Sky::moonPhase(moment) * kLunarDay;
    // Leaves the moment at most half a lunar day from the transit.
    transit += std::round((moment.seconds - transit) / kLunarDay) * kLunarDay;
    // The arc spans a quarter lunar day (22356 s) either side of the transit: 11178 s after it
    // gives 0.25 + 0.5 = 0.75.
    const double place = (moment.seconds - transit) / (kLunarDay / 2) + 0.5;
    if (!std::isfinite(place) || place < 0 || place > 1)
        return std::nullopt;
    return place;
}

} // namespace brx
