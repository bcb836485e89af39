#pragma once

// A still picture of a window's content as it looks now (the window's
// animation to and from the tray shows it): its content area over the
// window's colour, at a chosen scale.

#include <QImage>
#include <optional>

class QQuickWindow;

namespace brx {

// The picture at `scale` pixels per point (the window's own when none is
// given): (width × scale) by (height × scale) pixels, each cut to a whole
// number, reporting the window's size in points. Nothing when the window
// cannot be drawn.
std::optional<QImage> windowImage(QQuickWindow& window, std::optional<double> scale = std::nullopt);

} // namespace brx
