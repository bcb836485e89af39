/*
 * Builds the notch outline, cuts a centred stretch out of a path for the countdown, and picks a
 * card's body size from its two flags. The functions keep no state: a caller makes a path with
 * notchPath and may hand it to countdownTrim, which measures it and returns a new path.
 */
#include "capture/NotchShape.h"

#include <algorithm>
#include <cmath>

namespace brx::windows {

QPainterPath notchPath(double w, double h, double radius, double shoulder, bool open) {
    const double s = shoulder;
    // A height of 12 with radius 20 gives 6, so the two corners never overlap the top edge; a
    // negative radius becomes 0.
    const double r = std::max(0.0, std::min(radius, h * 0.5));
    QPainterPath path;
    path.moveTo(0, 0);
    path.quadTo(s, 0, s, s);
    path.lineTo(s, h - r);
    path.quadTo(s, h, s + r, h);
    path.lineTo(w - s - r, h);
    path.quadTo(w - s, h, w - s, h - r);
    path.lineTo(w - s, s);
    path.quadTo(w - s, 0, w, 0);
    if (!open) {
        path.closeSubpath();
    }
    return path;
}

QPainterPath countdownTrim(const QPainterPath& path, double countdown) {
    const double c = std::isfinite(countdown) ? std::clamp(countdown, 0.0, 1.0) : 0.0;
    QPainterPath trimmed;
    if (c <= 0 || path.isEmpty()) {
        return trimmed;
    }
    // With c = 0.5 the kept part runs from 0.25 to 0.75 of the length.
    const double from = (1 - c) * 0.5;
    const double to = 1 - from;
    // Flattened into short lines so the kept part follows the curves.
    const QPolygonF points = path.toSubpathPolygons().value(0);
    double total = 0;
    for (qsizetype i = 1; i < points.size(); ++i) {
        total += std::hypot(points[i].x() - points[i - 1].x(), points[i].y() - points[i - 1].y());
    }
    if (total <= 0) {
        return trimmed;
    }
    const double start = from * total;
    const double end = to * total;
    double at = 0;
    bool begun = false;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        // Repeated points would make pointAt divide by zero.
        if (len <= 0) {
            continue;
        }
        const double segStart = at;
        const double segEnd = at + len;
        at = segEnd;
        // Pieces wholly outside the kept part are skipped; those crossing its ends are cut there
        // below.
        if (segEnd < start || segStart > end) {
            continue;
        }
        const auto pointAt = [&](double d) { return a + (b - a) * ((d - segStart) / len); };
        if (!begun) {
            trimmed.moveTo(pointAt(std::max(start, segStart)));
            begun = true;
        }
        trimmed.lineTo(pointAt(std::min(end, segEnd)));
    }
    return trimmed;
}

NotchBodySize notchBodySize(double notchWidth, double openWidth, bool arrived, bool settled) {
    // Not arrived wins over settled.
    if (!arrived) {
        return {notchWidth, notch::kClosedRadius};
    }
    if (settled) {
        return {notchWidth + 2 * notch::kAccessoryWidth, notch::kClosedRadius};
    }
    return {openWidth, notch::kOpenRadius};
}

} // namespace brx::windows
