/*
 * Paints a sun half sunk in water under a sky whose colours and stars follow the daylight. The
 * setters store a value only if it differs, then signal and ask for a repaint. Painting derives
 * everything else from the item's size and those stored values, so nothing computed is kept
 * between frames. The layers go down from back to front, and the order matters: the sky lies under
 * the glow, the glow under the sun, and the reflections cover the line where the sun is cut.
 */
#include "ui/HorizonScene.h"

#include "ui/SeededDraws.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

namespace brx {

namespace {

const QColor kSun(247, 131, 74);
const QColor kSea(92, 203, 168);
// The sky without a daylight: dusk.
const QColor kDuskTop(46, 53, 99);
const QColor kDuskBottom(142, 95, 134);

struct SceneSkyStop {
    double daylight;
    QRgb top;
    QRgb bottom;
};
// Must ascend from 0 to 1: the search in horizonSkyColor stops at the first stop not below the
// daylight and blends from the one before it.
constexpr std::array<SceneSkyStop, 3> kSkyStops{{
    {0, 0x10142E, 0x2B2450},
    {0.45, 0x2E3563, 0x8E5F86},
    {1, 0x4F74B0, 0xF3B183},
}};

constexpr int kStarCount = 38;

// A capsule of `width` × `height` centred at `centre`.
void capsule(QPainter& painter, QPointF centre, double width, double height, const QColor& color) {
    const QRectF rect(centre.x() - width / 2, centre.y() - height / 2, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, height / 2, height / 2);
}

} // namespace

// Daylight 0.725 lies between the stops 0.45 and 1, so t = 0.275 / 0.55 = 0.5 and the top's red is
// halfway from 46 to 79, 62.5.
QColor horizonSkyColor(bool top, double daylight) {
    const double d = std::clamp(daylight, 0.0, 1.0);
    std::size_t later = 0;
    while (later + 1 < kSkyStops.size() && kSkyStops[later].daylight < d)
        ++later;
    const std::size_t earlier = later == 0 ? 0 : later - 1;
    const SceneSkyStop& a = kSkyStops[earlier];
    const SceneSkyStop& b = kSkyStops[later];
    const double span = b.daylight - a.daylight;
    // At daylight 0 both stops are the first one; the zero span would otherwise divide 0 by 0.
    const double t = span == 0 ? 0 : (d - a.daylight) / span;
    const QColor from(top ? a.top : a.bottom);
    const QColor to(top ? b.top : b.bottom);
    const auto mix = [t](int x, int y) { return double(x) + double(y - x) * t; };
    return QColor::fromRgbF(float(mix(from.red(), to.red()) / 255.0), float(mix(from.green(), to.green()) / 255.0),
                            float(mix(from.blue(), to.blue()) / 255.0));
}

// `sun` is a diameter. For 200 × 100 it is min(38, 40) = 38, with the horizon at 62 and the
// resting centre at 57.44; a rise of 1 lifts the centre by 22.8 to 34.64, which brings the whole
// disc above the water line.
HorizonGeometry horizonGeometry(QSizeF size, double sunRise) {
    HorizonGeometry g;
    g.horizon = 0.62 * size.height();
    g.sun = std::min(0.38 * size.height(), 0.2 * size.width());
    g.restingY = g.horizon - 0.12 * g.sun;
    g.sunY = g.restingY - 0.6 * sunRise * g.sun;
    // 0.045 is half the reflections' height of 0.09, so the sun is cut exactly at the first
    // reflection's upper edge. Change the two together, or a gap or overlap appears.
    g.waterLine = g.horizon - 0.045 * g.sun;
    return g;
}

// The seed is fixed because the stars are worked out again at each paint and must not jump. Each
// star takes four draws in this order; adding or moving one rearranges the sky.
std::vector<HorizonStar> horizonStars(QSizeF canvas) {
    SeededDraws draws = SeededDraws::fromLetters("BRNV");
    std::vector<HorizonStar> stars;
    stars.reserve(kStarCount);
    for (int i = 0; i < kStarCount; ++i) {
        HorizonStar s;
        s.x = draws.next() * canvas.width();
        s.y = draws.next() * canvas.height() * 0.82;
        s.diameter = (draws.next() * 1.1 + 0.5) * 2;
        s.opacity = draws.next() * 0.5 + 0.35;
        stars.push_back(s);
    }
    return stars;
}

// Full at 0, 0.45 at daylight 0.25, and gone from about 0.455 on.
double horizonStarsOpacity(double daylight) { return std::clamp(1 - 2.2 * daylight, 0.0, 1.0); }

HorizonSceneDrawing::HorizonSceneDrawing(QQuickItem* parent) : ShownPaintedItem(parent) { setAntialiasing(true); }

void HorizonSceneDrawing::setSunRise(double rise) {
    if (rise == sunRise_)
        return;
    sunRise_ = rise;
    emit sceneChanged();
    update();
}

void HorizonSceneDrawing::setDaylight(const QVariant& daylight) {
    bool ok = false;
    const double value = daylight.toDouble(&ok);
    // Null, undefined, text that is no number and infinite or NaN values all mean no daylight,
    // which draws the dusk sky without stars.
    const std::optional<double> next =
        daylight.isValid() && !daylight.isNull() && ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
    if (next == daylight_)
        return;
    daylight_ = next;
    emit sceneChanged();
    update();
}

void HorizonSceneDrawing::setShimmer(double shimmer) {
    if (shimmer == shimmer_)
        return;
    shimmer_ = shimmer;
    emit sceneChanged();
    update();
}

void HorizonSceneDrawing::draw(QPainter& painter, QSizeF size) const {
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The glow can reach past the item: at 200 × 100 it ends near y = 107.
    painter.setClipRect(QRectF(0, 0, w, h));
    const HorizonGeometry g = horizonGeometry(size, sunRise_);
    const double cx = w / 2;

    // 1. The sky, and its stars while the day has not come.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, daylight_ ? horizonSkyColor(true, *daylight_) : kDuskTop);
    sky.setColorAt(1, daylight_ ? horizonSkyColor(false, *daylight_) : kDuskBottom);
    painter.fillRect(QRectF(0, 0, w, h), sky);
    if (daylight_) {
        const double fade = horizonStarsOpacity(*daylight_);
        if (fade > 0) {
            painter.setPen(Qt::NoPen);
            for (const HorizonStar& s : horizonStars(QSizeF(w, g.horizon))) {
                painter.setBrush(QColor::fromRgbF(1, 1, 1, float(s.opacity * fade)));
                painter.drawEllipse(QRectF(s.x, s.y, s.diameter, s.diameter));
            }
        }
    }

    // 2. The glow, where the sun rests whatever its rise.
    QRadialGradient glow(QPointF(cx, g.restingY), 1.3 * g.sun);
    QColor warm = kSun;
    warm.setAlphaF(0.4f);
    glow.setColorAt(0, warm);
    warm.setAlphaF(0);
    glow.setColorAt(1, warm);
    // The square's half side equals the gradient's radius, where the alpha has reached zero, so no
    // edge shows.
    painter.fillRect(QRectF(cx - 1.3 * g.sun, g.restingY - 1.3 * g.sun, 2.6 * g.sun, 2.6 * g.sun), glow);

    // 3. The sun, cut off at the water line.
    painter.save();
    // Intersecting keeps the outer clip. The restore below must come before the reflections, which
    // lie under the water line and would vanish.
    painter.setClipRect(QRectF(0, 0, w, g.waterLine), Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSun);
    painter.drawEllipse(QPointF(cx, g.sunY), g.sun / 2, g.sun / 2);
    painter.restore();

    // 4 and 5. The reflections; the second one shimmers.
    capsule(painter, QPointF(cx, g.horizon), 1.23 * g.sun, 0.09 * g.sun, kSea);
    QColor second = kSea;
    // As the shimmer goes from 0 to 1, the opacity falls from 1 to 0.7 while the width grows from
    // 0.672 to 0.742 of the sun.
    second.setAlphaF(float(1 - 0.3 * shimmer_));
    capsule(painter, QPointF(cx, g.horizon + 0.206 * g.sun), 0.7 * g.sun * (0.96 + 0.1 * shimmer_), 0.09 * g.sun,
            second);
    painter.restore();
}

} // namespace brx
