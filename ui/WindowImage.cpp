/*
 * Has the window render itself, then resamples the result to the wanted pixel size, returning
 * nullopt as soon as a step yields nothing.
 */
#include "ui/WindowImage.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>

namespace brx {

std::optional<QImage> windowImage(QQuickWindow& window, std::optional<double> scale) {
    if (!window.contentItem())
        return std::nullopt;
    const QSize points = window.size();
    const double s = scale.value_or(window.effectiveDevicePixelRatio());
    // Phrased as a negation so that a NaN scale is refused too.
    if (points.isEmpty() || !(s > 0))
        return std::nullopt;
    // Drawn by the window's renderer over its own colour, at its own ratio.
    QImage grabbed = window.grabWindow();
    if (grabbed.isNull())
        return std::nullopt;
    // A 101-point side at scale 1.5 becomes 151 pixels; a tiny scale can floor to 0.
    const QSize pixels(int(std::floor(points.width() * s)), int(std::floor(points.height() * s)));
    if (pixels.isEmpty())
        return std::nullopt;
    QImage image = grabbed.size() == pixels
                       ? grabbed
                       : grabbed.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(s);
    return image;
}

} // namespace brx
