// The week review's chart curve: the steps of the path for given points, with
// the control points worked out by hand.

#include "day/WeekChart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brx::week_chart_test {
namespace {

using day::PathStep;
using K = PathStep::Kind;

PathStep move(double x, double y) { return {K::move, {x, y}, {}, {}}; }
PathStep line(double x, double y) { return {K::line, {x, y}, {}, {}}; }
PathStep close() { return {K::close, {}, {}, {}}; }
// The end point comes first and the two controls after it, in the order of PathStep's own fields,
// so a row reads as "go to this point, bent by these two".
PathStep cubic(QPointF to, QPointF c1, QPointF c2) { return {K::cubic, to, c1, c2}; }

// EXPECT_DOUBLE_EQ accepts a difference of a few units in the last place, so a third written as
// 5.0 / 3 matches even when the curve code rounds it by another route.
void expectNear(const QPointF& got, const QPointF& want, const std::string& what) {
    EXPECT_DOUBLE_EQ(got.x(), want.x()) << what;
    EXPECT_DOUBLE_EQ(got.y(), want.y()) << what;
}

void expectPath(const std::vector<PathStep>& got, const std::vector<PathStep>& want, const char* name) {
    // The assertion stops this function on a length mismatch, which keeps the loop from indexing
    // past the end of want. The table loop that called it still goes on to its next row.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string at = std::string(name) + ", step " + std::to_string(i);
        EXPECT_EQ(got[i].kind, want[i].kind) << at;
        expectNear(got[i].to, want[i].to, at);
        // Moves, lines and closes are built with empty controls here, so the two control points
        // are compared for cubics alone.
        if (want[i].kind == K::cubic) {
            expectNear(got[i].control1, want[i].control1, at + " first control");
            expectNear(got[i].control2, want[i].control2, at + " second control");
        }
    }
}

struct Row {
    const char* name;
    std::vector<QPointF> points;
    bool lineOnly;
    std::vector<PathStep> path;
};

TEST(WeekChartCurve, Steps) {
    const double b = 40;
    // Each control lies a sixth of the way along the chord between a point's neighbours, and an
    // end point stands in for the neighbour it lacks. For the first curve, (0,0) + (10,10)/6 gives
    // (5/3, 5/3), and (10,10) - (20,0)/6 gives (20/3, 10).
    const std::vector<QPointF> peak{{0, 0}, {10, 10}, {20, 0}};
    const std::vector<QPointF> four{{0, 0}, {10, 10}, {20, 0}, {30, 30}};
    const Row rows[] = {
        {"no points, open", {}, true, {}},
        {"no points, closed", {}, false, {}},
        {"one point, open", {{5, 7}}, true, {move(5, 7)}},
        {"one point, closed", {{5, 7}}, false, {move(5, 7), line(5, b), line(5, b), close()}},
        {"two points", {{0, 10}, {12, 4}}, true, {move(0, 10), cubic({12, 4}, {2, 9}, {10, 5})}},
        {"the peak, open",
         peak,
         true,
         {move(0, 0), cubic({10, 10}, {5.0 / 3, 5.0 / 3}, {20.0 / 3, 10}),
          cubic({20, 0}, {40.0 / 3, 10}, {55.0 / 3, 5.0 / 3})}},
        {"the peak, closed to the baseline",
         peak,
         false,
         {move(0, 0), cubic({10, 10}, {5.0 / 3, 5.0 / 3}, {20.0 / 3, 10}),
          cubic({20, 0}, {40.0 / 3, 10}, {55.0 / 3, 5.0 / 3}), line(20, b), line(0, b), close()}},
        // With four points the middle curve takes its neighbours on both
        // sides and the last one the point before it.
        {"four points",
         four,
         true,
         {move(0, 0), cubic({10, 10}, {5.0 / 3, 5.0 / 3}, {20.0 / 3, 10}),
          cubic({20, 0}, {40.0 / 3, 10}, {50.0 / 3, -10.0 / 3}),
          cubic({30, 30}, {70.0 / 3, 10.0 / 3}, {85.0 / 3, 25})}},
    };
    for (const Row& row : rows)
        expectPath(day::chartCurvePath(row.points, b, row.lineOnly), row.path, row.name);
}

// Points on one line at equal spacing give a straight path: every control
// point lies on that line.
TEST(WeekChartCurve, EvenPointsOnALineStayOnIt) {
    const std::vector<QPointF> points{{0, 30}, {10, 25}, {20, 20}, {30, 15}, {40, 10}};
    const std::vector<PathStep> path = day::chartCurvePath(points, 50, true);
    ASSERT_EQ(path.size(), points.size());
    // The points follow y = 30 - x/2, for example x = 20 gives 20. The controls involve sixths, so
    // the check leaves 1e-12 for rounding instead of asking for equality.
    auto onLine = [](const QPointF& p) { return std::abs(p.y() - (30 - p.x() / 2)) < 1e-12; };
    for (const PathStep& step : path) {
        EXPECT_TRUE(onLine(step.to));
        if (step.kind == K::cubic) {
            EXPECT_TRUE(onLine(step.control1));
            EXPECT_TRUE(onLine(step.control2));
        }
    }
}

} // namespace
} // namespace brx::week_chart_test
