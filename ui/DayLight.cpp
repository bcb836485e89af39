/*
 * Turns a moment and a place into the colours and positions the day views draw with. Nothing is
 * kept between calls; what links the functions is the sky's stops, a list of colours from top to
 * bottom. horizonColor shows the whole path: stops from the palette, samples between the second
 * and third, a veil amount from those samples, and the lowest stop mixed by that amount.
 */
#include "ui/DayLight.h"

#include "ui/PaperSky.h"
#include "ui/Sky.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brx {

namespace {

constexpr double kLunarDay = 89424;
constexpr double kHalfLunarDay = 44712;
// The last step tried is 35 × 0.02 = 0.70, the same as kVeilMost, so these three values must
// change together.
constexpr int kVeilSteps = 36;
constexpr double kVeilStep = 0.02;
constexpr double kVeilMost = 0.70;

// A missing component counts as 0, so an empty colour comes out as opaque black.
Paper::RGBA opaque(const SkyComponents& c) {
    return {c.size() > 0 ? c[0] : 0, c.size() > 1 ? c[1] : 0, c.size() > 2 ? c[2] : 0, 1};
}

bool lightDaySky(SkyPhase phase, bool dark) {
    return !dark && (phase == SkyPhase::morning || phase == SkyPhase::afternoon);
}

std::vector<SkyComponents> componentsOf(const std::vector<Paper::RGBA>& stops) {
    std::vector<SkyComponents> out;
    out.reserve(stops.size());
    for (const Paper::RGBA& stop : stops)
        out.push_back({stop.red, stop.green, stop.blue});
    return out;
}

} // namespace

DayPhase dayPhase(Timestamp moment, double latitude, double longitude, const QTimeZone& calendar) {
    const auto all = dayPhaseTransitionsAround(moment, latitude, longitude, calendar);
    // Searched from the latest back, so of changes at the same moment the last one wins: on a day
    // so short that both middle changes fall on midday, dawn passes straight to dusk.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->at <= moment)
            return it->to;
    return DayPhase::night;
}

SunColors sunColors(bool dark, DayPhase phase) {
    if (phase == DayPhase::dawn || phase == DayPhase::dusk)
        return {{0.97, 0.51, 0.29}, {1.0, 0.62, 0.4}};
    if (dark)
        return {{1.0, 0.76, 0.4}, {1.0, 0.66, 0.32}};
    return {{1.0, 0.74, 0.4}, {1.0, 0.84, 0.6}};
}

std::vector<SkyComponents> skyComponents(Timestamp moment, bool dark, double latitude, double longitude,
                                         const QTimeZone& calendar) {
    return componentsOf(Paper::skyColors(moment, dark, latitude, longitude, calendar));
}

std::vector<Paper::RGBA> skyColors(Timestamp moment, bool dark, double latitude, double longitude,
                                   const QTimeZone& calendar) {
    std::vector<Paper::RGBA> out;
    for (const SkyComponents& c : skyComponents(moment, dark, latitude, longitude, calendar))
        out.push_back(opaque(c));
    return out;
}

SkyComponents blendComponents(const SkyComponents& a, const SkyComponents& b, double t) {
    const std::size_t n = std::min(a.size(), b.size());
    SkyComponents out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a[i] + (b[i] - a[i]) * t;
    return out;
}

std::vector<SkyComponents> skySamples(const std::vector<SkyComponents>& stops, double from, double through,
                                      double by) {
    std::vector<SkyComponents> out;
    // The loop below ends only when t passes `through`, which a NaN bound or a stride of 0 would
    // never let happen.
    if (stops.size() < 3 || !(by > 0) || !std::isfinite(from) || !std::isfinite(through))
        return out;
    for (double k = 0;; k += 1) {
        // Counting from the index keeps rounding errors from adding up: from 0 through 1 by 0.1,
        // step 10 gives exactly 1, which is not past `through`, so there are eleven samples.
        const double t = std::fma(k, by, from);
        if (t > through)
            break;
        out.push_back(blendComponents(stops[1], stops[2], t));
    }
    return out;
}

SkyComponents gradientSample(const std::vector<Paper::RGBA>& stops, double t) {
    if (stops.empty())
        return {};
    if (stops.size() == 1)
        return {stops[0].red, stops[0].green, stops[0].blue};
    const double a = double(stops.size() - 1) * std::clamp(t, 0.0, 1.0);
    // For three stops, t = 0.75 gives a = 1.5, so i = 1 and f = 0.5. At t = 1, a is 2 and the cap
    // holds i at 1 with f = 1; without it stops[i + 1] would lie past the end.
    const std::size_t i = std::min(stops.size() - 2, std::size_t(a));
    const double f = a - double(i);
    const Paper::RGBA& lo = stops[i];
    const Paper::RGBA& hi = stops[i + 1];
    return {lo.red + (hi.red - lo.red) * f, lo.green + (hi.green - lo.green) * f, lo.blue + (hi.blue - lo.blue) * f};
}

double skyVeil(const std::vector<SkyComponents>& samples, SkyPhase phase, bool dark, bool increaseContrast) {
    if (samples.empty())
        return kVeilMost;
    const double target = (dark || phase == SkyPhase::dusk || phase == SkyPhase::night) ? 0 : 1;
    const Paper::RGBA ink = Paper::seaGradient(dark, increaseContrast, phase).soft;
    const double inkLuminance = Paper::relativeLuminance(ink.red, ink.green, ink.blue);
    const double threshold = increaseContrast ? 7.0 : 4.5;
    // Goes up from no veil and stops at the first amount where even the worst sample passes, so
    // the sky changes no more than it must.
    for (int k = 0; k < kVeilSteps; ++k) {
        const double amount = k * kVeilStep;
        double least = std::numeric_limits<double>::infinity();
        for (const SkyComponents& sample : samples) {
            const auto veil = [&](std::size_t i) {
                return i < sample.size() ? sample[i] * (1 - amount) + target * amount : 0.0;
            };
            const double l = Paper::relativeLuminance(veil(0), veil(1), veil(2));
            // Contrast ratio, lighter over darker whichever is the ink: luminances 0.45 and 0.05
            // give 0.50 / 0.10 = 5, enough for 4.5 but not for 7.
            least = std::min(least, (std::max(l, inkLuminance) + 0.05) / (std::min(l, inkLuminance) + 0.05));
        }
        if (least >= threshold)
            return amount;
    }
    return kVeilMost;
}

Paper::RGBA horizonColor(Timestamp moment, bool dark, double latitude, double longitude, bool increaseContrast,
                         const QTimeZone& calendar) {
    // The sun times are read once for the stops and the phase.
    const std::vector<SkyPhaseBoundary> boundaries = skyBoundaries(moment, latitude, longitude, calendar);
    const std::vector<SkyComponents> stops = componentsOf(Paper::skyColors(moment, dark, boundaries));
    if (stops.empty())
        return skyNavy();
    const SkyComponents& bottom = stops.back();
    // With fewer than three stops there are no samples, and skyVeil then answers with its full
    // 0.70.
    const std::vector<SkyComponents> samples = skySamples(stops, 0, 1, 0.1);
    const SkyPhase phase = skyPhaseAt(moment, boundaries);
    const double amount = skyVeil(samples, phase, dark, increaseContrast);
    const double target = lightDaySky(phase, dark) ? 1 : 0;
    SkyComponents veiled(bottom.size());
    for (std::size_t i = 0; i < bottom.size(); ++i)
        veiled[i] = bottom[i] * (1 - amount) + target * amount;
    return opaque(veiled);
}

std::optional<double> moonArc(Timestamp moment, double latitude, double longitude, const QTimeZone& calendar) {
    const Sky::SunDay sun = Sky::sunDay(moment, calendar, latitude, longitude);
    const double midday = sun.sunrise.seconds + (sun.sunset.seconds - sun.sunrise.seconds) / 2;
    const double transit = midday + Sky::moonPhase(moment) * kLunarDay;
    const double d = transit - moment.seconds;
    // Taking k lunar days off d leaves the way to the nearest transit. With a transit 26 hours
    // ahead, d = 93600 and k = 1, so 4176 s remain and v is about 0.41. Beyond 22356 s either
    // side, v leaves 0 to 1.
    const double k = std::round(d / kLunarDay);
    const double v = 0.5 - (d - k * kLunarDay) / kHalfLunarDay;
    if (!std::isfinite(v) || v < 0 || v > 1)
        return std::nullopt;
    return v;
}

} // namespace brx
