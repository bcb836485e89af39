/*
 * Works out how strongly a sky has to be washed for the words over it to stay readable, and gives
 * the results to QML as colours. The washes share one path: the sky's stops are read for a moment
 * and a place, sampled at even steps, and skyVeil turns the samples into an opacity, where 0 or
 * less means no wash. SkyHazes keeps the inputs; a setter given a new, usable value calls
 * refresh(), which remakes both hazes and the glow together and emits changed. From classBegin
 * until componentComplete refresh() does nothing, so the values are stale in between.
 */
#include "ui/SkyHaze.h"

#include "ui/OkLab.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/SkyPhase.h"

#include <algorithm>
#include <cmath>

namespace brx {

namespace {

// More samples than any sky asks for: a step too small for its span gives
// this many and no more.
constexpr int kMostSamples = 4096;

Paper::RGBA washedToward(const Paper::RGBA& c, double amount, bool towardBlack) {
    const double target = towardBlack ? 0 : 1;
    return {c.red * (1 - amount) + target * amount, c.green * (1 - amount) + target * amount,
            c.blue * (1 - amount) + target * amount, 1};
}

bool washesDark(SkyPhase phase, bool dark) { return dark || phase == SkyPhase::dusk || phase == SkyPhase::night; }

Timestamp hazeMoment(const QDateTime& moment) {
    return Timestamp::fromUnixSeconds(double(moment.toMSecsSinceEpoch()) / 1000);
}

} // namespace

std::vector<SkyComponents> sampleSky(const std::vector<Paper::RGBA>& stops, double a, double b, double c) {
    std::vector<SkyComponents> out;
    // A step of 0 would stay at a and fill the list up to the cap.
    if (c == 0 || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || stops.empty())
        return out;
    for (int k = 0; k < kMostSamples; ++k) {
        // Multiplied afresh and not summed up, so that rounding does not pile up: from 0 to 1 by
        // 0.1, k = 10 gives exactly 1, where ten additions would end just short of it.
        const double t = a + k * c;
        // A negative step walks from a down to b, so the end test turns round with its sign.
        if (c > 0 ? t > b : t < b)
            break;
        out.push_back(gradientSample(stops, t));
    }
    return out;
}

SkyWash horizonHaze(Timestamp now, bool dark, bool whiteInk, bool increaseContrast, const Sky::Place& place,
                    const QTimeZone& calendar) {
    const std::vector<SkyPhaseBoundary> boundaries = skyBoundaries(now, place.latitude, place.longitude, calendar);
    const std::vector<Paper::RGBA> stops = Paper::skyColors(now, dark, boundaries);
    const double o = skyVeil(sampleSky(stops, 0, 1, 0.1), skyPhaseAt(now, boundaries), dark, increaseContrast);
    if (o <= 0)
        return {};
    return {whiteInk ? Paper::RGBA{0, 0, 0, 1} : Paper::RGBA{1, 1, 1, 1}, o};
}

SkyWash glassSkyHaze(const std::vector<Paper::RGBA>& stops, SkyPhase phase, bool dark, double height,
                     bool increaseContrast) {
    if (stops.size() < 2 || !(height > 0))
        return {};
    // The covered part as a fraction of the height: 432 points tall gives 108 / 432 = 0.25,
    // sampled every 0.025. A sky shorter than 108 points is sampled whole.
    const double c = std::min(1.0, SkyHazeLayout::glassCovers / height);
    const double o = skyVeil(sampleSky(stops, 0, c, c / 10), phase, dark, increaseContrast);
    if (o <= 0)
        return {};
    return {washesDark(phase, dark) ? Paper::RGBA{0, 0, 0, 1} : Paper::RGBA{1, 1, 1, 1}, o};
}

SkyWash glassSkyHaze(Timestamp now, bool dark, double height, bool increaseContrast, const Sky::Place& place,
                     const QTimeZone& calendar) {
    // Written as a negation so that a NaN height ends here too, before the gradient is worked out.
    if (!(height > 0))
        return {};
    return glassSkyHaze(Paper::skyGradient(now, dark, place.latitude, place.longitude, calendar),
                        skyPhaseAt(now, place.latitude, place.longitude, calendar), dark, height, increaseContrast);
}

Paper::RGBA stillWaterSky(Timestamp now, bool dark, bool increaseContrast, const Sky::Place& place,
                          const QTimeZone& calendar) {
    const std::vector<SkyPhaseBoundary> boundaries = skyBoundaries(now, place.latitude, place.longitude, calendar);
    const std::vector<Paper::RGBA> stops = Paper::skyColors(now, dark, boundaries);
    if (stops.empty())
        return skyNavy();
    const SkyPhase phase = skyPhaseAt(now, boundaries);
    const double o = skyVeil(sampleSky(stops, 0, 1, 0.1), phase, dark, increaseContrast);
    // The veil's opacity serves as the mixing amount, so the result is one opaque colour and needs
    // no layer over it.
    return washedToward(stops.back(), o, washesDark(phase, dark));
}

Paper::RGBA skyGlowColor(const std::vector<Paper::RGBA>& skyColours) {
    const Paper::RGBA clear{0, 0, 0, 0};
    const Paper::RGBA last = skyColours.empty() ? clear : skyColours.back();
    // With exactly two colours the second is also the last, and the mix is that colour itself.
    const Paper::RGBA second = skyColours.size() < 2 ? clear : skyColours[1];
    return mixOkLab(last, second, 0.5);
}

std::array<SkyGlowStop, 3> skyGlowStops(bool dark) { return {{{dark ? 0.32 : 0.3, 0}, {0.1, 0.45}, {0, 1}}}; }

SkyHazes::SkyHazes(QObject* parent) : QObject(parent), now_(QDateTime::currentDateTimeUtc()) { refresh(); }

void SkyHazes::setNow(const QDateTime& now) {
    if (now == now_)
        return;
    now_ = now;
    refresh();
}

// An unchanged value returns early, so a binding that gives the same value again neither works out
// the sky nor emits changed.
#define BRX_SKYHAZES_SETTER(name, field)                                                                             \
    void SkyHazes::name(bool on) {                                                                                   \
        if (on == field)                                                                                             \
            return;                                                                                                  \
        field = on;                                                                                                  \
        refresh();                                                                                                   \
    }
BRX_SKYHAZES_SETTER(setDark, dark_)
BRX_SKYHAZES_SETTER(setIncreaseContrast, increaseContrast_)
BRX_SKYHAZES_SETTER(setWhiteInk, whiteInk_)
#undef BRX_SKYHAZES_SETTER

void SkyHazes::setSkyHeight(double height) {
    // NaN equals nothing, itself included, so the comparison alone would let it through.
    if (height == skyHeight_ || !std::isfinite(height))
        return;
    skyHeight_ = height;
    refresh();
}

namespace {

QColor washColor(const SkyWash& wash) {
    // The opacity replaces the alpha here, as the wash colours are opaque; the glow's alpha is
    // multiplied below, so that a clear glow stays clear.
    Paper::RGBA c = wash.color;
    c.alpha = wash.opacity;
    return toQColor(c);
}

QColor glowAt(Paper::RGBA c, double opacity) {
    c.alpha *= opacity;
    return toQColor(c);
}

} // namespace

QColor SkyHazes::horizon() const { return washColor(horizon_); }
QColor SkyHazes::glass() const { return washColor(glass_); }
QColor SkyHazes::glowTop() const { return glowAt(glow_, skyGlowStops(dark_)[0].opacity); }
QColor SkyHazes::glowMiddle() const { return glowAt(glow_, skyGlowStops(dark_)[1].opacity); }

void SkyHazes::componentComplete() {
    making_ = false;
    refresh();
}

void SkyHazes::refresh() {
    if (making_)
        return;
    // Place and moment are read once, so that the three layers belong to the same sky.
    const Sky::Place place = Sky::place();
    const Timestamp now = hazeMoment(now_);
    horizon_ = horizonHaze(now, dark_, whiteInk_, increaseContrast_, place);
    glass_ = glassSkyHaze(now, dark_, skyHeight_, increaseContrast_, place);
    glow_ = skyGlowColor(skyColors(now, dark_, place.latitude, place.longitude));
    emit changed();
}

} // namespace brx
