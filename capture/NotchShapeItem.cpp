/*
 * Paints the notch body and its countdown ring, and works out a card's frame from its arrival and
 * settling. Setters on the item signal a change, which schedules a repaint; painting and hit
 * testing each rebuild the outline from the current size and fields. NotchFrame likewise stores
 * only inputs and computes its measures on every read.
 */
#include "capture/NotchShapeItem.h"

#include "capture/NotchShape.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace brx::windows {

NotchShapeItem::NotchShapeItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &NotchShapeItem::shapeChanged, this, [this] { update(); });
}

void NotchShapeItem::setRadius(double radius) {
    if (radius_ != radius) {
        radius_ = radius;
        emit shapeChanged();
    }
}

void NotchShapeItem::setShoulder(double shoulder) {
    if (shoulder_ != shoulder) {
        shoulder_ = shoulder;
        emit shapeChanged();
    }
}

void NotchShapeItem::setCountdown(double countdown) {
    if (countdown_ != countdown) {
        countdown_ = countdown;
        emit shapeChanged();
    }
}

void NotchShapeItem::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(notchPath(width(), height(), radius_, shoulder_, false), Qt::black);
    if (countdown_ < 0) {
        return;
    }
    // The ring runs along the open card's edge, one pixel inside it.
    const double inset = 1;
    // The outline is built 2 smaller each way and then shifted by 1, so the 2-wide pen covers the
    // strip from the item's edge inwards. It uses the open radius whatever radius_ is.
    QPainterPath ring = countdownTrim(
        notchPath(width() - 2 * inset, height() - 2 * inset, notch::kOpenRadius, shoulder_, true), countdown_);
    ring.translate(inset, inset);
    QPen pen(QColor(255, 255, 255, qRound(255 * 0.55)), 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter->strokePath(ring, pen);
}

bool NotchShapeItem::contains(const QPointF& point) const {
    // The same outline as the fill, so the empty corners beside the shoulders don't take the
    // pointer.
    return notchPath(width(), height(), radius_, shoulder_, false).contains(point);
}

NotchFrame::NotchFrame(QObject* parent) : QObject(parent) {}

double NotchFrame::frameWidth() const {
    // An arrived, unsettled card 340 wide is framed at 360.
    return notchBodySize(notchWidth_, openWidth_, arrived_, settled_).frameWidth();
}

double NotchFrame::radius() const {
    return notchBodySize(notchWidth_, openWidth_, arrived_, settled_).radius;
}

int NotchFrame::motionMs(bool reduceMotion) const { return CardChromeLook::motionMs(response_, reduceMotion); }

double NotchFrame::shoulder() const {
    return notch::kShoulder;
}

double NotchFrame::accessoryWidth() const {
    return notch::kAccessoryWidth;
}

} // namespace brx::windows
