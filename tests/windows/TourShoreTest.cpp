#include "windows/TourShore.h"

#include "tests/support/FakeClock.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace brx::windows {
namespace {

TEST(TourShore, TheWalkEasesInAndOutOverThreeQuartersOfASecond) {
    struct Row {
        double after;
        double progress;
    };
    for (const Row& row : {Row{-0.1, 0}, Row{0, 0}, Row{0.1875, 0.125}, Row{0.375, 0.5}, Row{0.5625, 0.875},
                           Row{0.75, 1}, Row{2, 1}})
        EXPECT_DOUBLE_EQ(shoreWalkProgress(10.0, 10 + row.after), row.progress) << row.after;
    EXPECT_EQ(shoreWalkProgress(std::nullopt, 10), 1);
}

TEST(TourShore, StationsRunFortyFromEitherEdgeOrSitInTheMiddle) {
    EXPECT_EQ(shoreStationX(0, 3, 560), 40);
    EXPECT_EQ(shoreStationX(1, 3, 560), 280);
    EXPECT_EQ(shoreStationX(2, 3, 560), 520);
    EXPECT_EQ(shoreStationX(0.5, 3, 560), 160);
    EXPECT_EQ(shoreStationX(0, 1, 560), 280);
    EXPECT_EQ(shoreStationX(0, 0, 560), 280);
}

TEST(TourShore, FootprintsBehindAndDotsAheadLeaveTheBirdsStationBare) {
    struct Row {
        int count;
        double position;
        std::vector<int> footprints;
        std::vector<int> dots;
    };
    for (const Row& row : {Row{0, 0, {}, {}},
                           Row{1, 0, {}, {}},
                           Row{3, 1, {0}, {2}},
                           // Walking back from 2 to 1: the prints of 1 stay until the bird is within 0.35.
                           // and the station it left shows its dot once the bird is more than 0.35 away.
                           Row{3, 1.4, {0, 1}, {2}},
                           Row{3, 1.3, {0}, {2}},
                           Row{3, 1.66, {0, 1}, {}},
                           Row{4, 1.7, {0, 1}, {3}},
                           Row{4, 2.3, {0, 1}, {3}},
                           Row{4, 2.7, {0, 1, 2}, {}}}) {
        const ShoreMarks marks = shoreMarks(row.count, row.position);
        EXPECT_EQ(marks.footprints, row.footprints) << row.count << " " << row.position;
        EXPECT_EQ(marks.dots, row.dots) << row.count << " " << row.position;
    }
    EXPECT_EQ(tourShoreLabel(2, 12), QStringLiteral("Page 3 of 12"));
}

struct TourShoreWorld {
    test::FakeClock clock;
    TourShoreCanvas shore;

    explicit TourShoreWorld(int current, int count = 5) {
        shore.setClock(clock);
        shore.setCount(count);
        shore.setCurrent(current);
        shore.appear();
    }
    double position() const { return shore.walk().shownPosition(shore.current(), clock.continuousNow()); }
    SandpiperPose pose() const { return shore.walk().pose(shore.current(), shore.count(), clock.continuousNow()); }
};

TEST(TourShore, TheBirdWalksToTheNewPageAndStandsThereOnceTheWalkEnds) {
    TourShoreWorld w(1);
    EXPECT_FALSE(w.shore.walking());
    EXPECT_EQ(w.position(), 1);
    EXPECT_FALSE(w.pose().looking);

    w.shore.setCurrent(2);
    EXPECT_TRUE(w.shore.walking());
    EXPECT_EQ(w.position(), 1);
    w.clock.advance(0.375);
    EXPECT_DOUBLE_EQ(w.position(), 1.5);
    EXPECT_EQ(w.pose().facing, 1);
    EXPECT_LE(w.pose().hop, 0);
    w.clock.advance(0.375);
    EXPECT_FALSE(w.shore.walking());
    EXPECT_EQ(w.position(), 2);

    // Back a page: facing left while walking, right again once it stands.
    w.shore.setCurrent(1);
    w.clock.advance(0.1);
    EXPECT_EQ(w.pose().facing, -1);
    w.clock.advance(0.65);
    EXPECT_FALSE(w.shore.walking());
    EXPECT_EQ(w.pose().facing, 1);
    EXPECT_FALSE(w.pose().looking);

    // On the last page it stands facing the user.
    w.shore.setCurrent(4);
    EXPECT_FALSE(w.pose().looking);
    w.clock.advance(0.75);
    EXPECT_TRUE(w.pose().looking);
}

TEST(TourShore, ASecondChangeWalksOnFromWhereTheBirdIsAndOnlyItsEndStopsTheWalk) {
    TourShoreWorld w(0);
    w.shore.setCurrent(1);
    w.clock.advance(0.375);
    w.shore.setCurrent(2);
    // The second walk starts halfway between 0 and 1.
    EXPECT_DOUBLE_EQ(w.shore.walk().from, 0.5);
    EXPECT_DOUBLE_EQ(w.position(), 0.5);
    // The first walk's end comes and goes.
    w.clock.advance(0.5);
    EXPECT_TRUE(w.shore.walking());
    w.clock.advance(0.25);
    EXPECT_FALSE(w.shore.walking());
    EXPECT_EQ(w.position(), 2);
}

TEST(TourShore, WithReducedMotionTheBirdIsOnTheNewPageAtOnce) {
    TourShoreWorld w(0);
    w.shore.setReduceMotion(true);
    w.shore.setCurrent(3);
    EXPECT_FALSE(w.shore.walking());
    EXPECT_EQ(w.position(), 3);
    EXPECT_EQ(w.clock.pendingWaits(), 0);
    EXPECT_EQ(shoreMarks(5, w.position()).footprints, (std::vector<int>{0, 1, 2}));
}

TEST(TourShore, AShoreGoneBeforeItsWalkEndsLeavesNothingBehind) {
    test::FakeClock clock;
    {
        TourShoreCanvas shore;
        shore.setClock(clock);
        shore.setCount(3);
        shore.appear();
        shore.setCurrent(1);
        EXPECT_EQ(clock.pendingWaits(), 1);
    }
    clock.advance(1);
    EXPECT_EQ(clock.pendingWaits(), 0);
}

TEST(TourShore, TheFirstPagesBirdIsDarkInTheDawnAndWithoutPagesItStandsInTheMiddle) {
    TourShoreWorld w(0, 0);
    EXPECT_FALSE(w.pose().looking);
    EXPECT_EQ(shoreStationX(w.position(), 0, 560), 280);
    TourShoreWorld one(0, 1);
    EXPECT_TRUE(one.pose().looking);
}

// The glass strip lets what lies behind show through its water and keeps
// its sand dry to the bottom; the plain one shows the dawn sky in the water
// and fades its sand into the window.
TEST(TourShore, TheGlassStripShowsWhatLiesBehindItsWaterAndKeepsItsSandDry) {
    const auto drawn = [](bool glass) {
        TourShoreCanvas shore;
        shore.setCount(3);
        shore.setDaylight(0);
        shore.setGlass(glass);
        shore.setFade(Qt::blue);
        QImage image(560, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        shore.draw(painter, QSizeF(560, 40), 0);
        painter.end();
        return image;
    };
    const QImage glass = drawn(true), plain = drawn(false);
    EXPECT_LT(glass.pixelColor(300, 2).alpha(), 40);
    EXPECT_EQ(plain.pixelColor(300, 2).alpha(), 255);
    // Night at the foot of the dawn sky: a deep violet.
    EXPECT_NEAR(plain.pixelColor(300, 0).blue(), 80, 3);
    EXPECT_NEAR(glass.pixelColor(300, 39).red(), 242, 4);
    EXPECT_GT(plain.pixelColor(300, 39).blue(), 200);
    EXPECT_LT(plain.pixelColor(300, 39).red(), 60);
}

class TourShoreCounted : public TourShoreCanvas {
  public:
    int paints = 0;
    void paint(QPainter* painter) override {
        ++paints;
        TourShoreCanvas::paint(painter);
    }
};

// Frames of a real window: the strip repaints on every frame while the bird
// walks, and not at all once it stands.
TEST(TourShore, ItRepaintsOnlyWhileTheBirdWalks) {
    test::FakeClock clock;
    QQuickWindow window;
    window.resize(560, 40);
    TourShoreCounted shore;
    shore.setClock(clock);
    shore.setSize(QSizeF(560, 40));
    shore.setCount(5);
    shore.appear();
    shore.setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    const int resting = shore.paints;
    QTest::qWait(100);
    EXPECT_EQ(shore.paints, resting);

    shore.setCurrent(1);
    QTest::qWait(200);
    EXPECT_GE(shore.paints, resting + 3);

    clock.advance(0.75);
    QTest::qWait(100);
    const int stood = shore.paints;
    QTest::qWait(200);
    EXPECT_EQ(shore.paints, stood);
}

} // namespace
} // namespace brx::windows
