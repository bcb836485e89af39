#pragma once

// The four phases of a day by the sun, and when the day passes from one to
// the next.

#include "foundation/Timestamp.h"

#include <QTimeZone>
#include <array>

namespace brx {

enum class DayPhase { dawn, day, dusk, night };

struct DayPhaseTransition {
    Timestamp at;
    DayPhase from;
    DayPhase to;
    friend bool operator==(const DayPhaseTransition&, const DayPhaseTransition&) = default;
};

// The four changes of the calendar day of `date` (in `calendar`) at that
// place, from its sun times: night to dawn at dawn; dawn to day at the
// earlier of sunrise + 75 minutes and solar midday (halfway between sunrise
// and sunset); day to dusk at the later of sunset − 75 minutes and solar
// midday; dusk to night 20 minutes after dusk.
std::array<DayPhaseTransition, 4> dayPhaseTransitions(Timestamp date, double latitude, double longitude,
                                                      const QTimeZone& calendar = QTimeZone::systemTimeZone());
// The same moment one calendar day earlier (the wall-clock time kept where
// the day has it); the moment itself when the calendar has no such day.
Timestamp calendarDayBefore(Timestamp moment, const QTimeZone& calendar = QTimeZone::systemTimeZone());
// The four changes of the calendar day before `moment` (one calendar day
// back; the moment's own day when the calendar has none) and the four of
// the moment's day, in time order (equal moments keep that order).
std::array<DayPhaseTransition, 8> dayPhaseTransitionsAround(Timestamp moment, double latitude, double longitude,
                                                            const QTimeZone& calendar = QTimeZone::systemTimeZone());

} // namespace brx
