#pragma once

// The light of the day views' skies: the phase of the day at a moment, the
// sun's colours by phase and scheme, the sky's stops at a moment as plain
// components and colours, the veil that keeps the text over the lower sky
// readable and the horizon colour it gives, the moon's place along its
// nightly arc, and the navy of the sky's ink. Pure: no setting is read
// (increased contrast is an argument) and nothing is kept.

#include "ui/DayPhase.h"
#include "ui/Paper.h"
#include "ui/SkyPhase.h"

#include <optional>
#include <vector>

namespace brx {

// The phase at `moment`: the phase after the last change (of the day before
// and of the moment's day, in time order) at or before it; night when none.
DayPhase dayPhase(Timestamp moment, double latitude, double longitude,
                  const QTimeZone& calendar = QTimeZone::systemTimeZone());

struct SunColors {
    Paper::RGBA core;
    Paper::RGBA glow;
};
SunColors sunColors(bool dark, DayPhase phase);

// A colour's red, green and blue (sRGB, 0 to 1).
using SkyComponents = std::vector<double>;

// The sky's stops at `moment` (the palette's sky colours, blended over the
// hour around a change of sky phase), top first, alpha dropped.
std::vector<SkyComponents> skyComponents(Timestamp moment, bool dark, double latitude, double longitude,
                                         const QTimeZone& calendar = QTimeZone::systemTimeZone());
// The same stops as opaque colours.
std::vector<Paper::RGBA> skyColors(Timestamp moment, bool dark, double latitude, double longitude,
                                   const QTimeZone& calendar = QTimeZone::systemTimeZone());

// a[i] + (b[i] − a[i]) × t over the shorter of the two.
SkyComponents blendComponents(const SkyComponents& a, const SkyComponents& b, double t);
// Colours of the lower band, between the second and the third stop, at
// from, from + by, … up to `through` (each position one fused multiply-add
// from its index, `through` itself included when hit exactly). None for
// fewer than three stops or a stride that does not move forward.
std::vector<SkyComponents> skySamples(const std::vector<SkyComponents>& stops, double from, double through,
                                      double by);
// The colour at `t` (0 to 1) of evenly spaced stops, alpha ignored: the first
// stop at 0, the last at 1. One stop gives itself, none nothing.
SkyComponents gradientSample(const std::vector<Paper::RGBA>& stops, double t);

// How far (0 to 0.70, in steps of 0.02) the samples must be washed toward
// white (a light day sky) or black so that the secondary ink of text over
// them reaches 4.5:1, or 7:1 with increased contrast; 0.70 when no step
// does or there are no samples.
double skyVeil(const std::vector<SkyComponents>& samples, SkyPhase phase, bool dark, bool increaseContrast);
// The sky's lowest stop at `moment`, washed by the veil of its lower band.
Paper::RGBA horizonColor(Timestamp moment, bool dark, double latitude, double longitude, bool increaseContrast,
                         const QTimeZone& calendar = QTimeZone::systemTimeZone());

// The moon's place along its arc, 0 at rise, 0.5 highest, 1 at set; none
// while it is below the horizon. Its transit is taken as the solar noon of
// the day plus the moon's phase of a lunar day, moved by whole lunar days
// to the transit nearest the moment.
std::optional<double> moonArc(Timestamp moment, double latitude, double longitude,
                              const QTimeZone& calendar = QTimeZone::systemTimeZone());

// The navy of the sky's ink.
inline constexpr Paper::RGBA skyNavy() { return Paper::RGBA::bytes(19, 35, 58); }

} // namespace brx
