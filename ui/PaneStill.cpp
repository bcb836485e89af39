/*
 * Crops a pane's part out of a picture of its whole window and paints that crop where the pane
 * stood. A non-null image_ is the whole holding state, so it is set before holdingChanged is
 * emitted.
 */
#include "ui/PaneStill.h"

#include <QPainter>
#include <QQuickWindow>

namespace brx {

PaneStill::PaneStill(QQuickItem* parent) : QQuickPaintedItem(parent) {}

bool PaneStill::take(QQuickItem* source) {
    // Dropped first, so that each early return below leaves nothing held.
    clear();
    QQuickWindow* window = source ? source->window() : nullptr;
    if (!window || !source->isVisible() || source->width() <= 0 || source->height() <= 0)
        return false;
    const QRectF scene = source->mapRectToScene(QRectF(0, 0, source->width(), source->height()));
    const QImage frame = window->grabWindow();
    if (frame.isNull())
        return false;
    // The window's picture is in pixels; the pane's place in points.
    const double ratio = frame.width() / double(window->width());
    // At ratio 2, a pane from x 10.25 with width 100 covers pixels 20.5 to 220.5, which
    // toAlignedRect widens to 20 to 221.
    const QRect pixels =
        QRectF(scene.x() * ratio, scene.y() * ratio, scene.width() * ratio, scene.height() * ratio).toAlignedRect() &
        frame.rect();
    if (pixels.isEmpty())
        return false;
    image_ = frame.copy(pixels);
    const QPointF at = parentItem() ? parentItem()->mapFromScene(scene.topLeft()) : scene.topLeft();
    setPosition(at);
    setSize(scene.size());
    update();
    emit holdingChanged();
    return true;
}

void PaneStill::clear() {
    if (image_.isNull())
        return;
    image_ = {};
    update();
    emit holdingChanged();
}

void PaneStill::paint(QPainter* painter) {
    if (!image_.isNull())
        painter->drawImage(QRectF(0, 0, width(), height()), image_);
}

} // namespace brx
