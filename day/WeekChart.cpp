/*
 * Turns the chart's points into drawing steps: a move, one cubic per neighbouring pair and, for a
 * filled area, two lines and a close.
 */
#include "day/WeekChart.h"

#include <algorithm>

namespace brx {

std::vector<day::PathStep> day::chartCurvePath(const std::vector<QPointF>& points, double baseline, bool lineOnly) {
    std::vector<PathStep> path;
    if (points.empty())
        return path;
    const std::size_t n = points.size();
    path.push_back({PathStep::Kind::move, points[0], {}, {}});
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const QPointF& from = points[k];
        const QPointF& to = points[k + 1];
        const QPointF& before = points[k == 0 ? 0 : k - 1];
        // At either end the missing neighbour is the end point itself, so the index stays in
        // range.
        const QPointF& after = points[std::min(k + 2, n - 1)];
        // For (0,0), (6,6), (12,0) the first curve gets c1 = (1,1) and c2 = (4,6).
        const QPointF c1(from.x() + (to.x() - before.x()) / 6.0, from.y() + (to.y() - before.y()) / 6.0);
        const QPointF c2(to.x() - (after.x() - from.x()) / 6.0, to.y() - (after.y() - from.y()) / 6.0);
        path.push_back({PathStep::Kind::cubic, to, c1, c2});
    }
    if (!lineOnly) {
        path.push_back({PathStep::Kind::line, QPointF(points[n - 1].x(), baseline), {}, {}});
        path.push_back({PathStep::Kind::line, QPointF(points[0].x(), baseline), {}, {}});
        path.push_back({PathStep::Kind::close, {}, {}, {}});
    }
    return path;
}

} // namespace brx
