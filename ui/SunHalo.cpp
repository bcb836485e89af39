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
    gradient.setColorAt(std::clamp(core / radius, 0.0, 1.0), inner);
    gradient.setColorAt(1, outer);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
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
    core = std::isfinite(core) ? std::max(0.0, core) : 0.0;
    if (core == core_)
        return;
    core_ = core;
    update();
    emit changed();
}

void SunHalo::paint(QPainter* painter) { paintSunHalo(*painter, QRectF(0, 0, width(), height()), glow_, core_); }

} // namespace brx
