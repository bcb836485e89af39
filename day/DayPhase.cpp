#include "day/DayPhase.h"

#include "ui/Sky.h"

#include <algorithm>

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

} // namespace brx
