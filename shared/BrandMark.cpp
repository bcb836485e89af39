/*
 * Builds a half sun over two bars as vector paths, fills them in two colours and writes painter
 * paths as SVG path text. The shapes are fixed coordinates on a 24 by 24 grid, and the public
 * shape calls map them through the same transform, so dome and bars line up whenever they are
 * given the same rectangle. Painting goes through those calls too. The only state kept is the two
 * colour constants.
 */
#include "shared/BrandMark.h"

#include <QPainter>
#include <algorithm>

namespace brx {

namespace {

// The dome on the grid: from the left end of the horizon over the top of the
// circle (centre 12, 12.5; radius 8.5) to its right end, closed along the
// horizon.
QPainterPath gridDome() {
    QPainterPath path;
    path.moveTo(3.5, 12.5);
    // Qt counts arc angles counter-clockwise from three o'clock, so 180 is the left end, where
    // moveTo already stands. The sweep of -180 goes clockwise over the top to (20.5, 12.5); a
    // positive sweep would draw the lower half.
    path.arcTo(QRectF(3.5, 4, 17, 17), 180, -180);
    path.closeSubpath();
    return path;
}

// The bars on the grid: 1.9 units thick with corners of half that, so their
// ends are fully round.
QPainterPath gridBars() {
    QPainterPath path;
    path.addRoundedRect(QRectF(1.55, 14.55, 20.9, 1.9), 0.95, 0.95);
    path.addRoundedRect(QRectF(6.05, 18.05, 11.9, 1.9), 0.95, 0.95);
    return path;
}

} // namespace

QTransform BrandMark::grid(const QRectF& rect) {
    // For a 48 by 30 rectangle at the origin, u is 30 / 24 = 1.25 and the grid's corner lands at
    // (24 - 15, 15 - 15) = (9, 0).
    const qreal u = std::min(rect.width(), rect.height()) / 24.0;
    return QTransform::fromTranslate(rect.center().x() - 12 * u, rect.center().y() - 12 * u).scale(u, u);
}

QPainterPath BrandMark::dome(const QRectF& rect) { return grid(rect).map(gridDome()); }

QPainterPath BrandMark::bars(const QRectF& rect) { return grid(rect).map(gridBars()); }

QPainterPath BrandMark::path(const QRectF& rect) {
    QPainterPath path = gridDome();
    path.addPath(gridBars());
    return grid(rect).map(path);
}

QColor BrandMark::sunColor() {
    static const QColor sun = QColor::fromRgbF(0.925f, 0.541f, 0.345f);
    return sun;
}

QColor BrandMark::waterColor() {
    static const QColor water = QColor::fromRgbF(0.498f, 0.796f, 0.690f);
    return water;
}

void BrandMark::paintLogo(QPainter& painter, QPointF at, qreal size) {
    const QRectF square(at, QSizeF(size, size));
    // Saved and restored so that the antialiasing hint does not stay on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(dome(square), sunColor());
    painter.fillPath(bars(square), waterColor());
    painter.restore();
}

QString BrandMark::svgPathText(const QPainterPath& path) {
    QString out;
    const auto num = [](double v) { return QString::number(v, 'f', 3); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A move after the first one starts a new subpath, so the one before it is closed
            // here; the last is closed after the loop.
            if (!out.isEmpty())
                out += QStringLiteral("Z ");
            out += QStringLiteral("M %1 %2 ").arg(num(e.x), num(e.y));
            break;
        case QPainterPath::LineToElement: out += QStringLiteral("L %1 %2 ").arg(num(e.x), num(e.y)); break;
        case QPainterPath::CurveToElement:
            // A cubic takes three elements: this one holds the first control point, the next two
            // the second control point and the end. Skipping two keeps them from being read again.
            if (i + 2 < path.elementCount()) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                out += QStringLiteral("C %1 %2 %3 %4 %5 %6 ")
                           .arg(num(e.x), num(e.y), num(c2.x), num(c2.y), num(end.x), num(end.y));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
    // An empty path gives an empty string, not a lone Z.
    if (!out.isEmpty())
        out += QStringLiteral("Z");
    return out;
}

} // namespace brx
