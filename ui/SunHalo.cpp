/*
 * Paints a radial glow and, over it, the soft shadow of a disc in the same colour, both about the
 * item's centre. The setters store their value and ask for a repaint only when it differs. Nothing
 * is drawn until a glow is set, because a default QColor is invalid and both paint functions
 * return on one.
 */
#include "ui/SunHalo.h"

#include <QPainter>
#include <QRadialGradient>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace brx {

void paintSunHalo(QPainter& painter, const QRectF& box, const QColor& glow, double core) {
    const double radius = std::min(box.width(), box.height()) / 2;
    if (radius <= 0 || !glow.isValid())
        return;
    const QPointF centre = box.center();
    QColor inner = glow;
    inner.setAlphaF(0.85f);
    QColor outer = glow;
    outer.setAlphaF(0);
    // Full to the core, then even to the rim: one circle's gradient, which
    // the raster engine draws without the seams a two-circle one can show.
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, inner);
    // In a 40 by 40 box a core of 4 puts this stop at 4 / 20 = 0.2. The clamp matters because
    // setColorAt takes only 0 to 1.
    gradient.setColorAt(std::clamp(core / radius, 0.0, 1.0), inner);
    gradient.setColorAt(1, outer);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void paintSunDiscShadow(QPainter& painter, QPointF centre, double discRadius, const QColor& glow) {
    // Written as a negation so that NaN returns here too, as a disc of 0 does.
    if (!(discRadius > 0) || !glow.isValid())
        return;
    constexpr double kShadowReach = 6;
    QColor full = glow;
    full.setAlphaF(0.6f);
    QColor clear = glow;
    clear.setAlphaF(0);
    const double outer = discRadius + kShadowReach;
    QRadialGradient shadow(centre, outer);
    shadow.setColorAt(0, full);
    // A disc of radius 12 reaches 18 with its shadow, so the colour holds to 12 / 18, about 0.67,
    // and fades from there.
    shadow.setColorAt(discRadius / outer, full);
    shadow.setColorAt(1, clear);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(centre, outer, outer);
    painter.restore();
}

SunHalo::SunHalo(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
}

void SunHalo::setGlow(const QColor& glow) {
    if (glow == glow_)
        return;
    glow_ = glow;
    update();
    emit changed();
}

void SunHalo::setCore(double core) {
    // NaN must go before the comparison: it never equals itself, so each write of it would repaint
    // and signal again.
    core = std::isfinite(core) ? std::max(0.0, core) : 0.0;
    if (core == core_)
        return;
    core_ = core;
    update();
    emit changed();
}

void SunHalo::setDisc(double disc) {
    disc = std::isfinite(disc) ? std::max(0.0, disc) : 0.0;
    if (disc == disc_)
        return;
    disc_ = disc;
    update();
    emit changed();
}

void SunHalo::paint(QPainter* painter) {
    const QRectF box(0, 0, width(), height());
    paintSunHalo(*painter, box, glow_, core_);
    paintSunDiscShadow(*painter, box.center(), disc_ / 2, glow_);
}

} // namespace brx
