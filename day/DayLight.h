#pragma once

// The light of the day views' skies: the phase of the day at a moment, the
// sun's colours by phase and scheme, and the moon's place along its nightly
// arc.

#include "day/DayPhase.h"
#include "ui/Paper.h"

#include <optional>

namespace brx {

// The phase at `moment`: the one entered by the last change (of the day
// before and of the moment's day) at or before it; night when none.
DayPhase dayPhase(Timestamp moment, double latitude, double longitude,
                  const QTimeZone& calendar = QTimeZone::systemTimeZone());

struct SunColors {
    Paper::RGBA core;
    Paper::RGBA glow;
};
SunColors sunColors(bool dark, DayPhase phase);

// The moon's place along its arc, 0 at rise, 0.5 highest, 1 at set; none
// while it is below the horizon. Its transit is taken as the solar noon of
// the day plus the moon's phase of a lunar day, moved by whole lunar days
// to the transit nearest the moment.
std::optional<double> moonPosition(Timestamp moment, double latitude, double longitude,
                                   const QTimeZone& calendar = QTimeZone::systemTimeZone());

} // namespace brx
