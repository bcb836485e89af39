/*
 * Computes sky colours for a moment, and the inks and line drawn over them. The public sky
 * functions differ only in the per-phase colour list they hand to atMoment, which either blends
 * two phases' lists near a change or returns the current phase's list. The header inks and
 * waterline follow the phase alone and switch without blending.
 */
#include "ui/PaperSky.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace brx::Paper {

namespace {

constexpr double kHalfHour = 1800;

// The colours at `moment`, by the phases' own colours `of`.
std::vector<RGBA> atMoment(Timestamp moment, const std::vector<SkyPhaseBoundary>& boundaries,
                           const std::function<std::vector<RGBA>(SkyPhase)>& of) {
    for (const SkyPhaseBoundary& b : boundaries) {
        // The weight runs from 0 half an hour before the change to 1 half an hour after: 900
        // seconds before gives (-900 + 1800) / 3600 = 0.25. The first boundary in range wins, and
        // at exactly 1800 seconds the plain phase applies.
        if (std::abs(moment - b.at) < kHalfHour)
            return blend(of(b.from), of(b.to), (moment - b.at + kHalfHour) / 3600);
    }
    return of(skyPhaseAt(moment, boundaries));
}

std::vector<RGBA> atMoment(Timestamp moment, double latitude, double longitude, const QTimeZone& calendar,
                           const std::function<std::vector<RGBA>(SkyPhase)>& of) {
    return atMoment(moment, skyBoundaries(moment, latitude, longitude, calendar), of);
}

std::vector<RGBA> threeOf(SkyPhase p, bool dark) {
    const auto three = brx::skyColors(p, dark);
    return std::vector<RGBA>(three.begin(), three.end());
}

} // namespace

std::vector<RGBA> sampledStops(SkyPhase phase, bool dark) {
    const std::vector<SkyStop>& stops = skyStops(phase, dark);
    std::vector<RGBA> out;
    out.reserve(13);
    for (int i = 0; i <= 12; ++i) {
        const double x = i / 12.0;
        // Finds the first stop at or past x, to interpolate from the one before it; points outside
        // the stops take the nearest end's colour. With stops at 0 and 0.5, x = 0.25 gives w =
        // 0.5. The list must not be empty.
        const auto at = std::find_if(stops.begin(), stops.end(), [x](const SkyStop& s) { return s.location >= x; });
        if (at == stops.end()) {
            out.push_back(stops.back().color);
        } else if (at == stops.begin()) {
            out.push_back(at->color);
        } else {
            const SkyStop& before = *(at - 1);
            const double span = at->location - before.location;
            const double w = span > 0 ? (x - before.location) / span : 0;
            out.push_back(blend({before.color}, {at->color}, w).front());
        }
    }
    return out;
}

std::vector<RGBA> skyColors(Timestamp moment, bool dark, double latitude, double longitude,
                            const QTimeZone& calendar) {
    return atMoment(moment, latitude, longitude, calendar, [dark](SkyPhase p) { return threeOf(p, dark); });
}

std::vector<RGBA> skyColors(Timestamp moment, bool dark, const std::vector<SkyPhaseBoundary>& boundaries) {
    return atMoment(moment, boundaries, [dark](SkyPhase p) { return threeOf(p, dark); });
}

std::vector<RGBA> skyGradient(Timestamp moment, bool dark, double latitude, double longitude,
                              const QTimeZone& calendar) {
    return atMoment(moment, latitude, longitude, calendar, [dark](SkyPhase p) { return sampledStops(p, dark); });
}

HeaderInk seaGradient(bool dark, bool increaseContrast, SkyPhase phase) {
    const bool day = phase == SkyPhase::morning || phase == SkyPhase::afternoon;
    if (day && !dark && !increaseContrast)
        return {RGBA::bytes(19, 35, 58), RGBA::bytes(52, 73, 94)};
    if (day && !dark)
        return {RGBA::bytes(5, 10, 16), RGBA::bytes(11, 17, 24)};
    // Light daytime looks have returned by now, so what remains takes pale ink.
    if (increaseContrast)
        return {RGBA::bytes(255, 255, 255), RGBA::bytes(250, 247, 244)};
    if (!dark && phase == SkyPhase::night)
        return {RGBA::bytes(232, 237, 248), RGBA::bytes(185, 195, 218)};
    return {RGBA::bytes(246, 239, 234), RGBA::bytes(227, 213, 207)};
}

RGBA waterline(bool dark, bool increaseContrast, SkyPhase phase) {
    // The dark look counts as a dark sky at every phase, even by day.
    const bool darkSky = phase == SkyPhase::dusk || phase == SkyPhase::night || dark;
    if (increaseContrast)
        return darkSky ? RGBA{0, 0, 0, 0.32} : RGBA{1, 1, 1, 0.85};
    return darkSky ? RGBA{1, 1, 1, 0.16} : RGBA{1, 1, 1, 0.60};
}

} // namespace brx::Paper
