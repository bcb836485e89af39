/*
 * Holds the size, phase and hemisphere of a moon and paints it centred in the item. Each setter
 * first brings its value into range, then repaints and notifies only if the value differs.
 */
#include "ui/MoonView.h"

#include "ui/SkyLife.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brx {

MoonView::MoonView(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
}

void MoonView::setMoonSize(double size) {
    size = std::max(0.0, size);
    if (size == size_)
        return;
    size_ = size;
    update();
    emit changed();
}

void MoonView::setPhase(double phase) {
    // Keeps the fraction of a turn, from 0 up to 1: 1.25 gives 0.25 and -0.25 gives 0.75. NaN must
    // become 0, since it never equals itself and would pass the check below every time.
    phase = std::isfinite(phase) ? phase - std::floor(phase) : 0;
    if (phase == phase_)
        return;
    phase_ = phase;
    update();
    emit changed();
}

void MoonView::setSouthern(bool southern) {
    if (southern == southern_)
        return;
    southern_ = southern;
    update();
    emit changed();
}

void MoonView::paint(QPainter* painter) {
    paintMoon(*painter, QPointF(width() / 2, height() / 2), size_, phase_, southern_);
}

} // namespace brx
