/*
 * Fills the path that BrandMark makes from the item's bounds with one colour.
 */
#include "windows/BrandMarkItem.h"

#include "shared/BrandMark.h"

#include <QPainter>

namespace brx::windows {

BrandMarkItem::BrandMarkItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void BrandMarkItem::setColor(const QColor& colour) {
    // Writing the same colour again causes neither a signal nor a repaint.
    if (colour == color_)
        return;
    color_ = colour;
    emit colorChanged();
    update();
}

void BrandMarkItem::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(BrandMark::path(boundingRect()), color_);
}

} // namespace brx::windows
