#pragma once

// The Brenvix mark: a half sun standing on a horizon above two strokes of
// water, a dome over a long bar and a shorter bar, all centred on one
// vertical axis. It is drawn from paths at any size, never from an image
// file; the program and the desktop widget draw the same outline.

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

class QPainter;

namespace brx {

// The mark is designed on a 24 by 24 grid, centred in the rectangle it is
// drawn for and sized by the rectangle's shorter side; y grows downwards.
struct BrandMark {
    // The dome (the half sun) for `rect`.
    static QPainterPath dome(const QRectF& rect);
    // The long bar and the short bar for `rect`.
    static QPainterPath bars(const QRectF& rect);
    // The whole outline in one path: the dome, then both bars. Whoever draws
    // it gives the fill (the tray fills it with one ink).
    static QPainterPath path(const QRectF& rect);

    // The map from the 24-unit design grid into `rect`: the grid's square
    // centred in it, one unit being a 24th of its shorter side. Other small
    // symbols drawn beside the mark use the same grid.
    static QTransform grid(const QRectF& rect);

    // The logo's two colours: the sun (the dome) and the water (both bars).
    static QColor sunColor();
    static QColor waterColor();

    // The logo: the dome in the sun colour under the bars in the water
    // colour, in the square of side `size` whose top-left corner is `at`.
    static void paintLogo(QPainter& painter, QPointF at, qreal size);

    // A path as the text of an SVG path ("M x y L x y C ... Z"), each
    // subpath closed, for the views that draw the mark as a shape.
    static QString svgPathText(const QPainterPath& path);
};

} // namespace brx
