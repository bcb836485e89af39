#pragma once

// The week review's chart curve: one smooth path through the chart's points,
// written as the steps a vector path is drawn with.

#include <QPointF>
#include <vector>

namespace brx::day {

// One step of a path: move to `to`, a cubic Bézier curve to `to` through the
// control points `control1` and `control2`, a straight line to `to`, or
// closing the subpath (no point).
struct PathStep {
    enum class Kind { move, cubic, line, close };
    Kind kind = Kind::move;
    QPointF to;
    QPointF control1;
    QPointF control2;
    bool operator==(const PathStep&) const = default;
};

// The curve through `points` (in the chart's coordinates, y growing
// downward, x increasing), a Catmull–Rom spline with the first and last
// point repeated, as cubic curves. With `lineOnly` false the area under it
// is closed down to the line y = `baseline`. No points give no steps.
std::vector<PathStep> chartCurvePath(const std::vector<QPointF>& points, double baseline, bool lineOnly);

} // namespace brx::day
