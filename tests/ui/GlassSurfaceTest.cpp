#include "ui/Appearance.h"
#include "ui/GlassSurface.h"
#include "ui/PaperColors.h"
#include "ui/Theme.h"

#include "tests/support/QmlWindow.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <cmath>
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

// A surface is laid as pieces of a small picture stretched at its middle:
// they cover its whole pixels once, and draw what painting it whole draws.
TEST(GlassSurface, ItsPiecesDrawTheSurfacePaintedWhole) {
    struct Case {
        QSizeF size;
        double radius;
        double dpr;
        GlassKind kind;
        Paper::Look look;
    };
    const Case cases[] = {
        {{388, 590}, 22, 1, GlassKind::pane, {}},                       // the list's pane
        {{212.5, 772.25}, 14, 1, GlassKind::card, {.dark = true}},    // fractional size
        {{640, 38}, 12, 1, GlassKind::tray, {}},                        // too low to stretch down
        {{300, 200}, 0, 1, GlassKind::row, {}},                         // square corners
        {{201.5, 120}, 10, 2, GlassKind::rowLifted, {}},                // two pixels a point
        {{330, 260}, 16, 1, GlassKind::rowHover, {.highContrast = true}}, // opaque paper
        {{30, 20}, 10, 1, GlassKind::card, {}},                         // smaller than its corners
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.size.width()) + " x " + std::to_string(c.size.height());
        const GlassSurfacePieces drawn = glassSurfacePieces(c.size, c.radius, c.kind, c.look, c.dpr);
        const QSize pixels(int(std::ceil(c.size.width() * c.dpr)), int(std::ceil(c.size.height() * c.dpr)));
        ASSERT_FALSE(drawn.image.isNull()) << name;
        EXPECT_EQ((drawn.size * c.dpr).toSize(), pixels) << name;

        QImage whole(pixels, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter p(&whole);
            p.scale(c.dpr, c.dpr);
            paintGlassSurface(&p, QRectF(QPointF(0, 0), c.size), c.radius, c.kind, c.look);
        }
        QImage laid(pixels, QImage::Format_ARGB32_Premultiplied);
        laid.fill(Qt::transparent);
        double area = 0;
        {
            QPainter p(&laid);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (const GlassSurfacePieces::Piece& piece : drawn.pieces) {
                const QRectF target(piece.target.topLeft() * c.dpr, piece.target.size() * c.dpr);
                area += target.width() * target.height();
                p.drawImage(target, drawn.image, piece.source);
            }
        }
        EXPECT_DOUBLE_EQ(area, double(pixels.width()) * pixels.height()) << name; // each pixel once
        int worst = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(laid.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                for (int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int((a[x] >> shift) & 0xff) - int((b[x] >> shift) & 0xff)));
        }
        EXPECT_LE(worst, 1) << name;
        // The picture holds the corners and a few pixels between them.
        const int most = 2 * int(std::ceil((c.radius + 1) * c.dpr)) + 5;
        EXPECT_LE(drawn.image.width(), std::min(most, pixels.width())) << name;
        EXPECT_LE(drawn.image.height(), std::min(most, pixels.height())) << name;
    }
    EXPECT_TRUE(glassSurfacePieces({0, 40}, 10, GlassKind::pane, {}).image.isNull());
}

// The largest difference of a colour channel between two pictures of one size.
int worstColourDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            worst = std::max({worst, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                              std::abs(p.blue() - q.blue())});
        }
    return worst;
}

// On screen the pieces fall on the pixels of the surface painted whole.
TEST(GlassSurface, OnScreenItIsTheSurfacePaintedWhole) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 520; height: 400; visible: true
    color: "#3060a0"
    GlassSurface { x: 20; y: 30; width: 460.5; height: 330; kind: GlassSurface.Pane; radius: 22 }
})");
    ASSERT_TRUE(w.window) << w.error;
    const QImage screen = w.window->grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(screen.devicePixelRatio(), 1);
    // Painted whole in a picture of the item's size, as a painted item was.
    QImage whole(461, 330, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter p(&whole);
        paintGlassSurface(&p, QRectF(0, 0, 460.5, 330), 22, GlassKind::pane, appearanceLook());
    }
    QImage wanted(screen.size(), QImage::Format_ARGB32_Premultiplied);
    wanted.fill(QColor("#3060a0"));
    QPainter(&wanted).drawImage(20, 30, whole);
    EXPECT_LE(worstColourDifference(screen, wanted), 2);
}

// The pieces are drawn where their item is when the item moves, or is laid
// again (another size, another kind), after its first frame, as they are in
// a window where it stood so from the start; so are a shadow's. Under the
// software renderer (the gallery's, and the program's without a graphics
// processor), pieces laid again under a plain node would be drawn at the
// window's corner.
TEST(GlassPieces, FollowTheirItemWhenItChangesAfterItWasLaid) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    constexpr const char* qml = R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 300; height: 280; visible: true
    color: "#3060a0"
    property real boxX: 20
    property real boxY: 30
    property real glassWidth: 200.5
    property real glassHeight: 90
    property int glassKind: GlassSurface.Card
    Item {
        x: boxX; y: boxY
        GlassShadow {
            anchors.fill: glass; anchors.margins: -reach
            cornerRadius: 14; shadowOpacity: 0.3; shadowRadius: 8; shadowY: 4
        }
        GlassSurface { id: glass; x: 20; y: 20; width: glassWidth; height: glassHeight; kind: glassKind; radius: 14 }
    }
})";
    struct Case {
        const char* name;
        QVariantMap change;
        QVariantMap thenChange; // a frame later
    };
    const QVariantMap moved{{QStringLiteral("boxX"), 46}, {QStringLiteral("boxY"), 64}};
    const QVariantMap resized{{QStringLiteral("glassWidth"), 180}, {QStringLiteral("glassHeight"), 140.5}};
    const Case cases[] = {
        {"moved", moved, {}},
        {"resized", resized, {}},
        {"turned another kind", {{QStringLiteral("glassKind"), int(GlassSurface::Row)}}, {}},
        {"moved and resized at once", {{QStringLiteral("boxY"), 64}, {QStringLiteral("glassHeight"), 140.5}}, {}},
        {"resized, then moved", resized, moved},
        {"moved, then resized", moved, resized},
    };
    const auto picture = [](const test::QmlWindow& w) {
        return w.window->grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (const Case& c : cases) {
        test::QmlWindow changed(qml);
        ASSERT_TRUE(changed.window) << changed.error;
        ASSERT_EQ(changed.window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        QVariantMap last;
        for (const QVariantMap* step : {&c.change, &c.thenChange}) {
            changed.layOut();
            for (auto [name, value] : step->asKeyValueRange()) {
                changed.window->setProperty(qPrintable(name), value);
                last.insert(name, value);
            }
        }
        test::QmlWindow laidSo(qml, last);
        ASSERT_TRUE(laidSo.window) << laidSo.error;
        EXPECT_EQ(worstColourDifference(picture(changed), picture(laidSo)), 0) << c.name;
    }
}

// A surface asked again for what it draws already (the look told again
// unchanged, the window shown) keeps its pieces; one that changes in what it
// draws makes them anew, once.
TEST(GlassSurface, MakesItsPiecesAgainOnlyWhenWhatItDrawsChanges) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 300; height: 200; visible: true
    color: "#3060a0"
    property Item glass: glass
    GlassSurface { id: glass; x: 20; y: 20; width: 200.5; height: 120; kind: GlassSurface.Card; radius: 14 }
})");
    ASSERT_TRUE(w.window) << w.error;
    auto* glass = qobject_cast<GlassSurface*>(w.item("glass"));
    ASSERT_TRUE(glass);
    const QImage first = w.window->grabWindow();
    EXPECT_EQ(glass->paintings(), 1);

    emit Appearance::shared().changed();
    glass->update();
    EXPECT_EQ(w.window->grabWindow(), first);
    EXPECT_EQ(glass->paintings(), 1);

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"another radius", [&] { glass->setRadius(8); }},
        {"another kind", [&] { glass->setKind(GlassSurface::Pane); }},
        {"another size", [&] { glass->setHeight(90); }},
    };
    int paintings = 1;
    for (const Case& c : cases) {
        c.change();
        const QImage changed = w.window->grabWindow();
        EXPECT_EQ(glass->paintings(), ++paintings) << c.name;
        EXPECT_NE(changed, first) << c.name;
    }
}

} // namespace glass_surface_test
