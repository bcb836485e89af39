// The notch card's outline, its countdown ring's trim and the body's size
// for the card's arrival and settling.

#include "capture/NotchShape.h"
#include "capture/NotchShapeItem.h"

#include <QPolygonF>
#include <cmath>
#include <gtest/gtest.h>

namespace brx::windows::notch_shape_test {
namespace {

double lengthOf(const QPainterPath& path) {
    double total = 0;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        for (qsizetype i = 1; i < poly.size(); ++i) {
            total += std::hypot(poly[i].x() - poly[i - 1].x(), poly[i].y() - poly[i - 1].y());
        }
    }
    return total;
}

// The on-curve points of a path's elements (control points left out).
std::vector<QPointF> corners(const QPainterPath& path) {
    std::vector<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        if (e.type == QPainterPath::CurveToElement) {
            continue;
        }
        const bool lastOfCurve = i + 1 >= path.elementCount() ||
                                 path.elementAt(i + 1).type != QPainterPath::CurveToDataElement;
        if (e.type == QPainterPath::CurveToDataElement && !lastOfCurve) {
            continue;
        }
        out.push_back(QPointF(e.x, e.y));
    }
    return out;
}

TEST(NotchShape, OutlineRunsFromShoulderToShoulderWithTheRadiusLimitedToHalfTheHeight) {
    struct Case {
        double w, h, radius;
        std::vector<QPointF> expected;
    };
    const Case cases[] = {
        {200, 80, 20, {{0, 0}, {10, 10}, {10, 60}, {30, 80}, {170, 80}, {190, 60}, {190, 10}, {200, 0}}},
        // A 30 tall notch keeps its corners at 15 however large the radius.
        {140, 30, 20, {{0, 0}, {10, 10}, {10, 15}, {25, 30}, {115, 30}, {130, 15}, {130, 10}, {140, 0}}},
    };
    for (const Case& c : cases) {
        const auto open = notchPath(c.w, c.h, c.radius, notch::kShoulder, true);
        EXPECT_EQ(corners(open), c.expected) << c.w << "x" << c.h;
        // Closed, it comes back along the top edge and so fills and hit-tests
        // as one black body; the shoulders' outer corners stay outside.
        const auto closed = notchPath(c.w, c.h, c.radius, notch::kShoulder, false);
        EXPECT_NEAR(lengthOf(closed) - lengthOf(open), c.w, 0.01);
        EXPECT_TRUE(closed.contains(QPointF(c.w / 2, c.h - 2)));
        EXPECT_FALSE(closed.contains(QPointF(2, c.h - 2)));
        EXPECT_FALSE(open.boundingRect().isEmpty());
    }
}

TEST(NotchShape, CountdownKeepsTheMiddleOfTheOpenEdgeAndShortensFromBothEnds) {
    const auto edge = notchPath(360, 120, notch::kOpenRadius, notch::kShoulder, true);
    const double full = lengthOf(edge);
    for (const double c : {1.0, 0.75, 0.5, 0.1}) {
        const auto ring = countdownTrim(edge, c);
        EXPECT_NEAR(lengthOf(ring), full * c, full * 0.005) << c;
        // Symmetric about the middle of the bottom edge.
        const QRectF box = ring.boundingRect();
        EXPECT_NEAR(box.left() + box.right(), 360, 0.5) << c;
        EXPECT_NEAR(box.bottom(), 120, 0.01) << c;
    }
    // Out-of-range values are held between nothing and the whole edge.
    EXPECT_NEAR(lengthOf(countdownTrim(edge, 3)), full, 0.01);
    for (const double c : {0.0, -1.0, std::nan("")}) {
        EXPECT_TRUE(countdownTrim(edge, c).isEmpty()) << c;
    }
}

TEST(NotchShape, BodyIsTheNotchUntilArrivedThenTheSettledBandOrTheOpenCard) {
    struct Case {
        bool arrived, settled;
        double width, radius;
    };
    const Case cases[] = {
        {false, false, 120, 10},
        {false, true, 120, 10},
        {true, true, 212, 10},
        {true, false, 340, 20},
    };
    for (const Case& c : cases) {
        const auto size = notchBodySize(120, 340, c.arrived, c.settled);
        EXPECT_EQ(size.width, c.width) << c.arrived << c.settled;
        EXPECT_EQ(size.radius, c.radius) << c.arrived << c.settled;
        EXPECT_EQ(size.frameWidth(), c.width + 20);
    }
}

// A drawn notch has no height until its card arrives, then grows down from
// the top edge; a camera notch shows at once. The body moves with the
// card's spring, the pill's quicker one, or the quick ease of reduced
// motion.
TEST(NotchShape, ADrawnNotchGrowsDownAsItsCardArrives) {
    struct Case {
        bool drawn, arrived;
        double scale;
    };
    for (const Case& c : {Case{true, false, 0}, Case{true, true, 1}, Case{false, false, 1}, Case{false, true, 1}}) {
        NotchFrame frame;
        frame.setProperty("drawn", c.drawn);
        frame.setProperty("arrived", c.arrived);
        EXPECT_EQ(frame.verticalScale(), c.scale) << c.drawn << c.arrived;
    }
    NotchFrame card;
    EXPECT_EQ(card.motionMs(false), 475);
    EXPECT_EQ(card.motionMs(true), 150);
    card.setProperty("response", 0.3);
    EXPECT_EQ(card.motionMs(false), 375);
    EXPECT_EQ(card.motionMs(true), 150);
}

} // namespace
} // namespace brx::windows::notch_shape_test
