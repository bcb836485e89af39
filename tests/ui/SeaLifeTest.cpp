// The glass sea's small life: where the water and the sun are for it, the
// surprise of each showing, the creature's one visit and the touches on the
// water, each asking for frames only while something moves.

#include "ui/SeaLife.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QQmlParserStatus>
#include <QTest>
#include <tuple>
#include <vector>

using namespace brx;

namespace {

// The image's pixels that something was drawn on.
int drawnPixels(const SceneItem& item) {
    QImage image(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.draw(painter, item.size());
    painter.end();
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0;
    return drawn;
}

void complete(QQuickItem& item) {
    auto& status = static_cast<QQmlParserStatus&>(item);
    status.classBegin();
    status.componentComplete();
}

} // namespace

TEST(SeaLife, TheWaterLiesUnderTheHorizonAndTheSunFollowsItsArc) {
    struct Row {
        bool beach;
        double waterline;
        QRectF water;
    };
    const std::vector<Row> rows{
        {false, 0.86, QRectF(0, 692, 1000, 108)},
        {false, 0.42, QRectF(0, 340, 1000, 460)},
        {true, 0.86, QRectF(0, 340, 1000, 464 * 0.82 * 0.3 - 4)},
        {false, 1.0, QRectF(0, 804, 1000, 0)}, // no water left: nothing takes a click
    };
    for (const Row& row : rows) {
        const QRectF water = sceneWater(QSizeF(1000, 800), row.beach, row.waterline);
        EXPECT_NEAR(water.y(), row.water.y(), 1e-9) << row.beach << " " << row.waterline;
        EXPECT_NEAR(water.height(), row.water.height(), 1e-9) << row.beach << " " << row.waterline;
        EXPECT_EQ(water.width(), 1000);
    }
    EXPECT_DOUBLE_EQ(visitorSunX(1000, std::nullopt), 790);
    EXPECT_DOUBLE_EQ(visitorSunX(1000, 0.0), 620);
    EXPECT_DOUBLE_EQ(visitorSunX(1000, 1.0), 960);
    EXPECT_DOUBLE_EQ(visitorSunX(1000, std::nan("")), 790);
}

TEST(SeaLife, EachShowingRollsOnceAndAClearListRollsForTheSeaAlone) {
    test::FakeClock clock;
    SeaSurprise surprise;
    surprise.setClock(clock);
    std::vector<std::tuple<bool, bool>> asked; // still water, no birds
    std::vector<std::optional<Surprise>> answers{Surprise::birds, Surprise::dolphin, std::nullopt};
    surprise.setDraw([&](Timestamp, DayPhase, bool still, bool noBirds) {
        asked.emplace_back(still, noBirds);
        const std::optional<Surprise> next = answers.front();
        answers.erase(answers.begin());
        return next;
    });
    // Nothing rolls before the scene shows.
    surprise.setClear(true);
    surprise.setClear(false);
    EXPECT_TRUE(asked.empty());

    surprise.appeared();
    EXPECT_TRUE(surprise.birds());
    EXPECT_EQ(surprise.seaVisitor(), -1); // the birds are the sky's
    surprise.setClear(true);
    EXPECT_EQ(surprise.seaVisitor(), int(Surprise::dolphin));
    EXPECT_EQ(surprise.visits(), 2);
    // A roll that brings nothing keeps the dolphin.
    surprise.setClear(false);
    surprise.setClear(true);
    EXPECT_EQ(surprise.seaVisitor(), int(Surprise::dolphin));
    EXPECT_EQ(surprise.visits(), 2);
    const std::vector<std::tuple<bool, bool>> expected{{false, false}, {true, true}, {true, true}};
    EXPECT_EQ(asked, expected);
}

TEST(SeaLife, ACreatureSurfacesOnceAfterItsLeadInWhileTheWindowIsInUse) {
    test::FakeClock clock;
    SeaVisitor whale;
    whale.setClock(clock);
    whale.setSize(QSizeF(400, 300));
    whale.setSurprise(int(Surprise::whale));
    whale.setWaterline(0.5);
    whale.setLightAt(0.2); // the sun on the left: the whale on the right
    complete(whale);
    // Out of use it waits at the start.
    clock.advance(5);
    EXPECT_EQ(whale.visitTime(), 0);
    EXPECT_FALSE(whale.running());

    whale.setInUse(true);
    EXPECT_TRUE(whale.running());
    clock.advance(1.0); // still in the lead-in
    EXPECT_EQ(drawnPixels(whale), 0);
    clock.advance(2.0);
    EXPECT_GT(drawnPixels(whale), 0);
    EXPECT_DOUBLE_EQ(whale.visitFor(whale.size()).horizon, 150);
    EXPECT_DOUBLE_EQ(whale.visitFor(whale.size()).sunX, 400 * (0.62 + 0.34 * 0.2));
    // After its run (6 s) it is done for good and asks for no frame.
    clock.advance(3.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return whale.done(); }, 1000));
    EXPECT_FALSE(whale.running());
    EXPECT_EQ(drawnPixels(whale), 0);
    whale.setInUse(false);
    whale.setInUse(true);
    EXPECT_FALSE(whale.running());

    // Under reduced motion a visit is over before it starts.
    SeaVisitor fish;
    fish.setClock(clock);
    fish.setSize(QSizeF(400, 300));
    fish.setSurprise(int(Surprise::fish));
    fish.setReduceMotion(true);
    fish.setInUse(true);
    complete(fish);
    EXPECT_TRUE(fish.done());
    EXPECT_FALSE(fish.running());
}

TEST(SeaLife, TheWaterRingsWhereClickedGlowsAtNightAndThenRests) {
    test::FakeClock clock;
    WaterTouchesView touches;
    touches.setClock(clock);
    touches.setSize(QSizeF(400, 300));
    touches.setWaterline(0.5);
    touches.setInUse(true);
    // Still water has no picture to paint and lay over the window.
    const auto hasContents = [&] { return touches.flags().testFlag(QQuickItem::ItemHasContents); };
    EXPECT_FALSE(hasContents());
    // A click in the sky is left to what lies beneath.
    EXPECT_FALSE(touches.clickAt(QPointF(100, 100)));
    EXPECT_TRUE(touches.touches().empty());
    EXPECT_FALSE(hasContents());
    EXPECT_TRUE(touches.clickAt(QPointF(100, 200)));
    EXPECT_EQ(touches.touches().ripples().size(), 1u);
    EXPECT_TRUE(touches.running());
    EXPECT_TRUE(hasContents());
    // By day the pointer leaves no glow; at night it does, one per 7 points.
    touches.hoverAt(QPointF(120, 220));
    EXPECT_TRUE(touches.touches().glows().empty());
    touches.setNight(true);
    touches.hoverAt(QPointF(120, 220));
    touches.hoverAt(QPointF(123, 222));
    touches.hoverAt(QPointF(130, 222));
    EXPECT_EQ(touches.touches().glows().size(), 2u);
    EXPECT_GT(drawnPixels(touches), 0);
    // Once every touch is over no frame comes.
    clock.advance(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !touches.running(); }, 1000));
    EXPECT_TRUE(touches.touches().empty());
    EXPECT_FALSE(hasContents());

    // Under reduced motion a click in the water is taken but makes no ring.
    touches.setReduceMotion(true);
    EXPECT_TRUE(touches.clickAt(QPointF(100, 200)));
    touches.hoverAt(QPointF(200, 250));
    EXPECT_TRUE(touches.touches().empty());
    EXPECT_FALSE(touches.running());
}
