#include "ui/GlassSurface.h"
#include "ui/PaperColors.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace glass_surface_test {
using namespace brx;

constexpr int kScale = 4; // four pixels a point, so the 0.5 pt edge covers whole pixels
constexpr QSizeF kSize(60, 40);

QImage painted(GlassKind kind, const Paper::Look& look) {
    QImage image(int(kSize.width()) * kScale, int(kSize.height()) * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(kScale, kScale);
    paintGlassSurface(&p, QRectF(QPointF(0, 0), kSize), 10, kind, look);
    return image;
}

// `top` over `under` on a clear background.
QColor composed(const Paper::RGBA& top, const Paper::RGBA& under) {
    const double a = top.alpha + under.alpha * (1 - top.alpha);
    const auto channel = [&](double t, double u) { return (t * top.alpha + u * under.alpha * (1 - top.alpha)) / a; };
    return QColor::fromRgbF(float(channel(top.red, under.red)), float(channel(top.green, under.green)),
                            float(channel(top.blue, under.blue)), float(a));
}

void expectNear(const QColor& seen, const QColor& wanted, const char* where) {
    EXPECT_NEAR(seen.alpha(), wanted.alpha(), 1) << where;
    if (wanted.alpha() < 40) // too faint for its colour to survive premultiplying
        return;
    EXPECT_NEAR(seen.red(), wanted.red(), 2) << where;
    EXPECT_NEAR(seen.green(), wanted.green(), 2) << where;
    EXPECT_NEAR(seen.blue(), wanted.blue(), 2) << where;
}

constexpr GlassKind kKinds[] = {GlassKind::pane,     GlassKind::tray,      GlassKind::row,
                                GlassKind::rowHover, GlassKind::rowLifted, GlassKind::card};

TEST(GlassSurface, EachKindIsItsTintWithAThinLightEdgeInLightAndDark) {
    struct Case {
        GlassKind kind;
        bool dark;
        int fillAlpha; // of 255
    };
    const Case cases[] = {
        {GlassKind::pane, false, 214},     {GlassKind::pane, true, 219},     {GlassKind::tray, false, 13},
        {GlassKind::tray, true, 14},       {GlassKind::row, false, 214},     {GlassKind::row, true, 219},
        {GlassKind::rowHover, false, 224}, {GlassKind::rowHover, true, 227}, {GlassKind::rowLifted, false, 242},
        {GlassKind::rowLifted, true, 235}, {GlassKind::card, false, 199},    {GlassKind::card, true, 199},
    };
    for (const Case& c : cases) {
        const Paper::Look look{.dark = c.dark};
        const QImage image = painted(c.kind, look);
        const Paper::RGBA tint = glassTint(c.kind, c.dark);
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        EXPECT_NEAR(middle.alpha(), c.fillAlpha, 1) << int(c.kind) << " dark " << c.dark;
        expectNear(middle, toQColor(tint), "middle");
        // The top edge's outer pixels lie wholly inside the 0.5 pt line.
        const Paper::RGBA edge{1, 1, 1, c.dark ? 0.1 : 0.45};
        expectNear(image.pixelColor(image.width() / 2, 0), composed(edge, tint), "edge");
        EXPECT_EQ(glassEdgeColor(look).alpha, edge.alpha);
    }
}

TEST(GlassSurface, HighContrastMakesEveryKindItsOpaquePaperWithNoEdge) {
    const Paper::Surface papers[] = {Paper::Surface::panel, Paper::Surface::tray, Paper::Surface::list,
                                     Paper::Surface::list,  Paper::Surface::panel, Paper::Surface::list};
    for (bool dark : {false, true}) {
        const Paper::Look look{.dark = dark, .highContrast = true};
        for (std::size_t i = 0; i < std::size(kKinds); ++i) {
            const QImage image = painted(kKinds[i], look);
            const QColor paper = toQColor(Paper::opaqueSurfaceColor(papers[i], look));
            ASSERT_EQ(paper.alpha(), 255);
            expectNear(image.pixelColor(image.width() / 2, image.height() / 2), paper, "middle");
            expectNear(image.pixelColor(image.width() / 2, 0), paper, "edge");
        }
    }
    // Reduced transparency, where a desktop offers it, draws the same.
    EXPECT_EQ(glassSurfaceColor(GlassKind::rowLifted, {.reduceTransparency = true}),
              Paper::opaqueSurfaceColor(Paper::Surface::panel, {}));
}

TEST(GlassShadow, FallsOnlyOutsideTheShapeAndReachesAsFarAsItsCut) {
    const QSizeF shape(200, 120);
    const double reach = glassShadowReach(24, 12);
    EXPECT_EQ(reach, 60);
    const QImage image = GlassShadow::render(shape, 22, 0.18, 24, 12, reach);
    ASSERT_EQ(image.size(), QSize(320, 240));
    int inside = 0;
    for (int y = int(reach) + 2; y < int(reach + shape.height()) - 2; ++y)
        for (int x = int(reach) + 24; x < int(reach + shape.width()) - 24; ++x)
            inside = std::max(inside, image.pixelColor(x, y).alpha());
    EXPECT_EQ(inside, 0);
    const int below = image.pixelColor(160, int(reach + shape.height()) + 8).alpha();
    const int above = image.pixelColor(160, int(reach) - 8).alpha();
    EXPECT_GT(below, 15);
    EXPECT_LT(above, below); // moved down by y
    EXPECT_LE(below, int(0.18 * 255) + 1);

    EXPECT_TRUE(GlassShadow::render(shape, 22, 0, 24, 12, reach).isNull());
    GlassShadow none;
    none.setShadowRadius(24);
    none.setShadowY(12);
    EXPECT_EQ(none.reach(), 0);
    none.setShadowOpacity(0.18);
    EXPECT_EQ(none.reach(), 60);
}

// The shadow is blurred on a smaller shape and stretched: it draws as the
// shadow blurred over the whole image does, within a step of alpha.
TEST(GlassShadow, StretchedAsBlurredWhole) {
    struct Row {
        QSizeF shape;
        double corner, blur, y;
    };
    const Row rows[] = {
        {{1200, 800}, 22, 24, 12},    // a window
        {{640.5, 300.25}, 14, 16, -6}, // fractional, lit from below
        {{900, 40}, 0, 10, 3},         // wide and low: stretched one way only
        {{60, 500}, 30, 30, 8},        // tall and narrow
        {{120, 90}, 22, 24, 12},       // too small to stretch
    };
    for (const Row& row : rows) {
        const double reach = glassShadowReach(row.blur, row.y);
        const QImage fast = GlassShadow::render(row.shape, row.corner, 0.2, row.blur, row.y, reach);
        const QImage whole = GlassShadow::renderWhole(row.shape, row.corner, 0.2, row.blur, row.y, reach);
        ASSERT_EQ(fast.size(), whole.size()) << row.shape.width();
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(fast.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
            for (int x = 0; x < whole.width(); ++x)
                worst = std::max(worst, std::abs(qAlpha(a[x]) - qAlpha(b[x])));
        }
        EXPECT_LE(worst, 1) << row.shape.width() << " x " << row.shape.height();
    }
}

} // namespace glass_surface_test
