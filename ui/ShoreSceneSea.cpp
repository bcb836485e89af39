/*
 * Draws sea creatures and water touches as functions of seconds passed, so a frame can be
 * repainted at any moment with the same result. drawSeaVisitor takes the lead-in off the elapsed
 * time, picks a place from the sun's side and hands the rest to one creature's painter; fish and
 * dolphin call drawSplash with shifted times. Only WaterTouches keeps state: click and hover
 * append, expire erases, and draw just reads. All four must be given times from the same clock,
 * and without expire the lists keep growing even though old touches are no longer painted.
 */
#include "ui/ShoreSceneSea.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brx {

namespace {

// Each life must outlast what draw() paints: the second ring ends at 0.28 + 1.5 = 1.78 s and a
// glow at 1.3 s, so expire never removes a touch still on screen.
constexpr double kRippleLife = 1.9;
constexpr double kGlowLife = 1.5;

QColor seaRgb(double r, double g, double b, double opacity = 1) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(std::clamp(opacity, 0.0, 1.0)));
}

// Built on the first call and then shared. The nose points right (x = 14) and the tail left (x =
// -17), with the origin inside the body, so drawDolphin can turn it in place and mirror it for a
// leftward leap.
const QPainterPath& dolphinShape() {
    static const QPainterPath shape = [] {
        QPainterPath p;
        p.moveTo(-13, 0);
        p.cubicTo(-6, -5, 2, -6, 8, -4);
        p.cubicTo(11, -3, 14, -1, 14, 0);
        p.cubicTo(11, 2, 10, 2.5, 8, 2.5);
        p.cubicTo(2, 4, -5, 3, -10, 1.5);
        p.closeSubpath();
        p.moveTo(0, -5);
        p.quadTo(-1, -8, -5, -9.5);
        p.quadTo(-5, -6, -4, -4.5);
        p.closeSubpath();
        p.moveTo(-12, 0);
        p.lineTo(-17, -3.5);
        p.lineTo(-15, 0.2);
        p.lineTo(-17, 3.5);
        p.closeSubpath();
        return p;
    }();
    return shape;
}

} // namespace

// The visible times must match the cut-offs in drawSeaVisitor. The run is lead-in + visible + 0.2,
// for example 1.6 + 1.4 + 0.2 = 3.2 for the fish.
VisitorTimes visitorTimes(Surprise surprise) {
    switch (surprise) {
    case Surprise::birds: return {0, 1.8};
    case Surprise::fish: return {1.4, 3.2};
    case Surprise::dolphin: return {3.2, 5.0};
    case Surprise::whale: return {4.2, 6.0};
    }
    return {};
}

void drawSplash(QPainter& p, double x, double y, double t) {
    // Times outside the range paint nothing, so callers can pass a start that is still to come as
    // a negative t.
    if (!(t > 0 && t < 0.7))
        return;
    const double a = t / 0.7;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(seaRgb(1, 1, 1, 0.55 * (1 - a)), 0.9));
    const double rw = (6 + 18 * a) / 2, rh = (2 + 5 * a) / 2;
    p.drawEllipse(QPointF(x, y), rw, rh);
    p.setPen(Qt::NoPen);
    p.setBrush(seaRgb(1, 1, 1, 0.7 * (1 - a)));
    // The drops rise about 1.8 points at a = 0.36, pass y again near a = 0.71 and end 4 points
    // below it.
    const double dy = y + 14 * a * a - 10 * a;
    for (const double dx : {-4 * a, 0.0, 4 * a})
        p.drawEllipse(QPointF(x + dx, dy), 0.7, 0.7);
    p.restore();
}

void drawFish(QPainter& p, double t, double x, double y, bool night) {
    drawSplash(p, x, y, t);
    drawSplash(p, x + 30, y, t - 0.75);
    if (!(t >= 0 && t < 0.75))
        return;
    const double a = t / 0.75;
    p.save();
    // Half a sine wave over 30 points: at a = 0.5 the fish is at x + 15, y - 12.
    p.translate(x + 30 * a, y - 12 * std::sin(std::numbers::pi * a));
    // The angle is the slope of that path, its y derivative over its x derivative: about -51
    // degrees (nose up) at the start, 0 at the top and +51 at the end. A change to the height or
    // the span above has to be made here too.
    p.rotate(std::atan2(-12 * std::numbers::pi * std::cos(std::numbers::pi * a), 30) * 180 / std::numbers::pi);
    p.scale(1.4, 1.4);
    p.setPen(Qt::NoPen);
    p.setBrush(night ? seaRgb(0.72, 0.70, 0.78) : seaRgb(0.55, 0.64, 0.74));
    p.drawEllipse(QRectF(-4.5, -2, 9, 4));
    p.setBrush(night ? seaRgb(0.72, 0.70, 0.78, 0.85) : seaRgb(0.45, 0.54, 0.64));
    p.drawPolygon(QPolygonF{QPointF(-4, 0), QPointF(-7.5, -2.4), QPointF(-7.5, 2.4)});
    p.restore();
}

void drawDolphin(QPainter& p, double d, double t, double x, double y, bool night) {
    // The second leap starts 1.6 s after the first and 70 points further on; each covers 49 points
    // in 1.2 s, with a splash at both ends.
    for (int k = 0; k < 2; ++k) {
        const double xk = x + 70 * d * k, g = t - 1.6 * k;
        drawSplash(p, xk, y, g);
        drawSplash(p, xk + 49 * d, y, g - 1.2);
        const double u = g / 1.2;
        if (!(u > 0 && u < 1))
            continue;
        p.save();
        p.translate(xk + 49 * d * u, y - 14 * std::sin(std::numbers::pi * u));
        // The mirror comes before the turn, so the angle worked out for a rightward leap also fits
        // a leftward one. In the other order a dolphin heading left would point down while it
        // climbs.
        p.scale(d, 1);
        p.rotate(std::atan2(-14 * std::numbers::pi * std::cos(std::numbers::pi * u), 49) * 180 / std::numbers::pi);
        p.fillPath(dolphinShape(), night ? seaRgb(0.72, 0.70, 0.78) : seaRgb(0.40, 0.50, 0.60));
        p.restore();
    }
}

void drawWhale(QPainter& p, double t, double x, double y, bool night) {
    // The back comes up in the first 0.6 s, holds, and sinks from 3.4 s to 4.2 s; t = 0.3 and t =
    // 3.8 both give 0.5. Outside 0 to 4.2 a factor turns negative and the curve bends downwards,
    // so the caller bounds t.
    const double rise = std::min(t / 0.6, 1.0) * std::min((4.2 - t) / 0.8, 1.0);
    QPainterPath back;
    back.moveTo(x - 16, y + 1);
    back.quadTo(x - 2, y - 13 * rise, x + 16, y + 1);
    back.closeSubpath();
    p.fillPath(back, night ? seaRgb(0.12, 0.12, 0.20) : seaRgb(0.30, 0.38, 0.48));
    // The blow lasts from 0.7 s to 2.5 s. It reaches its full 22 points at u = 0.45, keeps its
    // opacity until u = 0.6 and then fades to nothing.
    const double u = (t - 0.7) / 1.8;
    if (!(u > 0 && u < 1))
        return;
    const double v = 22 * std::min(2.2 * u, 1.0);
    const double opacity = u < 0.6 ? 0.9 : 0.9 * (1 - (u - 0.6) / 0.4);
    const double k = u + 0.4;
    p.save();
    QPen pen(seaRgb(1, 1, 1, opacity), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (int i = -3; i <= 3; ++i) {
        QPainterPath jet;
        jet.moveTo(x + 4, y - 5);
        // The jets fan out as k grows: the outermost end 3.6 points to the side at first and 12.6
        // at last, and 7.5 points lower than the middle one.
        jet.quadTo(x + 4 + i, y - 5 - 0.7 * v, x + 4 + 3 * i * k, y - 5 - v + 2.5 * std::abs(i));
        p.drawPath(jet);
    }
    p.restore();
}

void drawSeaVisitor(QPainter& p, const SeaVisit& visit, double elapsed, double width) {
    const double t = elapsed - kVisitorLeadIn;
    if (!(t > 0))
        return;
    // Dusk takes the night colours here, whereas Beach::night() leaves it out.
    const bool night = visit.dark || visit.phase == DayPhase::dusk || visit.phase == DayPhase::night;
    const bool sunRight = visit.sunX > width / 2;
    const double depth = visit.bottom - visit.horizon;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (visit.surprise) {
    case Surprise::birds: break;
    case Surprise::fish:
        if (t < 1.4)
            drawFish(p, t, width * (sunRight ? 0.22 : 0.66), visit.horizon + 0.5 * depth, night);
        break;
    case Surprise::dolphin:
        // The dolphin starts near the edge away from the sun and leaps towards it; fish and whale
        // stay on the side away from the sun.
        if (t < 3.2)
            drawDolphin(p, sunRight ? 1 : -1, t, width * (sunRight ? 0.1 : 0.9), visit.horizon + 0.58 * depth, night);
        break;
    case Surprise::whale:
        // At least 3 points below the horizon, even on shallow water: a depth of 20 would give
        // only 2.4.
        if (t < 4.2)
            drawWhale(p, t, width * (sunRight ? 0.2 : 0.8), visit.horizon + std::max(0.12 * depth, 3.0), night);
        break;
    }
    p.restore();
}

bool WaterTouches::click(QPointF at, double now, const QRectF& water, bool reduceMotion) {
    if (reduceMotion || !water.contains(at))
        return false;
    // Both lists draw from the same counter, so an id is unique across rings and glows.
    ripples_.push_back({next_++, at, now});
    return true;
}

bool WaterTouches::hover(QPointF at, double now, const QRectF& water, bool night, bool reduceMotion) {
    if (!night || reduceMotion || !water.contains(at))
        return false;
    // Only the newest glow is compared, so a pointer returning to an older spot lights it again.
    if (!glows_.empty() && QLineF(glows_.back().at, at).length() < 7)
        return false;
    glows_.push_back({next_++, at, now});
    return true;
}

bool WaterTouches::expire(double now) {
    const std::size_t before = ripples_.size() + glows_.size();
    std::erase_if(ripples_, [&](const Touch& t) { return now - t.start >= kRippleLife; });
    std::erase_if(glows_, [&](const Touch& t) { return now - t.start >= kGlowLife; });
    return ripples_.size() + glows_.size() != before;
}

void WaterTouches::draw(QPainter& p, double now, bool night) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (const Touch& touch : ripples_) {
        for (const double behind : {0.0, 0.28}) {
            const double s = now - touch.start - behind;
            if (!(s > 0 && s < 1.5))
                continue;
            const double pr = 1 - s / 1.5;
            // The radius grows from 3 to 33, fast at first: halfway through, pr = 0.5 and r =
            // 25.5.
            const double r = 3 + 30 * (1 - pr * pr);
            p.setPen(QPen(seaRgb(1, 1, 1, pr * (night ? 0.32 : 0.6)), 1));
            p.drawEllipse(QRectF(touch.at.x() - r, touch.at.y() - 0.32 * r, 2 * r, 0.64 * r));
        }
    }
    p.setPen(Qt::NoPen);
    for (const Touch& touch : glows_) {
        const double s = now - touch.start;
        if (!(s >= 0 && s < 1.3))
            continue;
        const double pr = 1 - s / 1.3;
        // The gradient is placed in the painter's coordinates, so each glow needs its own, centred
        // on its touch.
        QRadialGradient glow(touch.at, 9);
        glow.setColorAt(0, seaRgb(0.45, 0.95, 0.90, 0.35 * pr));
        glow.setColorAt(1, seaRgb(0.45, 0.95, 0.90, 0));
        p.setBrush(glow);
        p.drawEllipse(QRectF(touch.at.x() - 9, touch.at.y() - 3.5, 18, 7));
        p.setBrush(seaRgb(0.45, 0.95, 0.90, 0.8 * pr));
        p.drawEllipse(touch.at, 0.8, 0.8);
    }
    p.restore();
}

} // namespace brx
