// The brand mark's outline: its grid, its proportions at any size, and the
// logo's colours.
#include "shared/BrandMark.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace brx {
namespace {

void expectRect(const QRectF& actual, const QRectF& expected) {
    EXPECT_NEAR(actual.left(), expected.left(), 1e-6);
    EXPECT_NEAR(actual.top(), expected.top(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

TEST(BrandMark, DrawsTheDomeAndBothBarsOnTheGrid) {
    const QRectF square(0, 0, 24, 24);
    // The dome: a radius of 8.5 standing on the horizon at 12.5.
    expectRect(BrandMark::dome(square).boundingRect(), QRectF(3.5, 4, 17, 8.5));
    // The long bar over the short one, each 1.9 thick.
    expectRect(BrandMark::bars(square).boundingRect(), QRectF(1.55, 14.55, 20.9, 5.4));
    EXPECT_TRUE(BrandMark::bars(square).contains(QPointF(12, 15.5)));
    EXPECT_FALSE(BrandMark::bars(square).contains(QPointF(12, 17)));
    EXPECT_TRUE(BrandMark::bars(square).contains(QPointF(12, 19)));
    EXPECT_FALSE(BrandMark::bars(square).contains(QPointF(4, 19))); // the short bar starts at 6.05
    // One path holds it all.
    const QPainterPath mark = BrandMark::path(square);
    EXPECT_FALSE(mark.isEmpty());
    expectRect(mark.boundingRect(), QRectF(1.55, 4, 20.9, 15.95));
    EXPECT_TRUE(mark.contains(QPointF(12, 5)));     // under the top of the sun
    EXPECT_FALSE(mark.contains(QPointF(4, 5)));     // beside it
    EXPECT_FALSE(mark.contains(QPointF(12, 13.5))); // between the horizon and the water
}

TEST(BrandMark, ScalesByTheShorterSideAndStaysCentred) {
    struct Case {
        QRectF rect;
        QRectF bounds;
    };
    const std::vector<Case> cases = {
        {{0, 0, 48, 48}, {3.1, 8, 41.8, 31.9}},
        {{10, 20, 18, 18}, {10 + 1.1625, 20 + 3, 15.675, 11.9625}},
        // Wider than tall: sized by the height, centred across.
        {{0, 0, 240, 24}, {108 + 1.55, 4, 20.9, 15.95}},
        // Taller than wide: sized by the width, centred down.
        {{0, 0, 24, 124}, {1.55, 50 + 4, 20.9, 15.95}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.width() << "x" << c.rect.height());
        expectRect(BrandMark::path(c.rect).boundingRect(), c.bounds);
    }
}

TEST(BrandMark, TheLogoPaintsTheSunAndTheWaterInTheirColours) {
    QImage image(240, 240, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    BrandMark::paintLogo(painter, QPointF(0, 0), 240);
    painter.end();
    EXPECT_EQ(image.pixelColor(120, 90), QColor(236, 138, 88));   // in the dome
    EXPECT_EQ(image.pixelColor(120, 155), QColor(127, 203, 176)); // in the long bar
    EXPECT_EQ(image.pixelColor(120, 170).alpha(), 0);              // between the bars
}

} // namespace
} // namespace brx
