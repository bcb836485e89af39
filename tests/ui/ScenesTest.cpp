#include "ui/DayLight.h"
#include "ui/BeachScene.h"
#include "ui/OkLab.h"
#include "ui/Sandpiper.h"
#include "ui/SceneMotion.h"
#include "ui/ShoreScene.h"
#include "ui/Sky.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace brx {
namespace {

// ------------------------------------------------------------ runs

TEST(SceneRun, PlaysOnlyWhileAwakeAndGoesOnFromWhereItFroze) {
    SceneRun run(11);
    EXPECT_EQ(run.time(0), 11); // a new run shows its end
    run.restart();
    run.update(true, 100);
    EXPECT_TRUE(run.running());
    EXPECT_DOUBLE_EQ(run.time(103), 3);
    run.update(false, 104); // the window left use: frozen at 4 s
    EXPECT_FALSE(run.running());
    EXPECT_DOUBLE_EQ(run.time(500), 4);
    run.update(true, 600); // back: on from 4 s
    EXPECT_DOUBLE_EQ(run.time(602), 6);
    EXPECT_FALSE(run.finish(606.9));
    EXPECT_TRUE(run.finish(607));
    EXPECT_FALSE(run.running());
    EXPECT_DOUBLE_EQ(run.time(900), 11);
    run.update(true, 901); // at its end a run does not run again
    EXPECT_FALSE(run.running());
}

TEST(SceneMotion, CurvesAtFixedTimes) {
    EXPECT_EQ(springProgress(0, 0.7, 0.72), 0);
    EXPECT_NEAR(springProgress(5, 0.7, 0.72), 1, 1e-6);
    EXPECT_GT(springProgress(0.5, 0.7, 0.72), 1); // underdamped: overshoots
    EXPECT_LE(springProgress(0.5, 1.6, 1), 1);    // critically damped: never does
    EXPECT_NEAR(easeInOut(0.5), 0.5, 1e-9);
    EXPECT_NEAR(easeInOut(0.25), 0.1291, 1e-3);
    // Five legs of 3.4 s: out, back, out, back, out, then at rest out.
    EXPECT_NEAR(swayProgress(3.4, 3.4, 5), 1, 1e-9);
    EXPECT_NEAR(swayProgress(6.8, 3.4, 5), 0, 1e-9);
    EXPECT_NEAR(swayProgress(5.1, 3.4, 5), 0.5, 1e-9);
    EXPECT_EQ(swayProgress(40, 3.4, 5), 1);
    EXPECT_NEAR(sunDipOffset(0.22), 7, 1e-9);
    EXPECT_NEAR(sunDipOffset(3), 0, 0.01);
}

TEST(SceneMotion, TheShoreSceneSettlesSwaysAndGoesOut) {
    const VeskMotion start = veskMotion(0, false, false);
    EXPECT_EQ(start.settled, 0);
    EXPECT_EQ(start.drift, 0);
    EXPECT_EQ(start.shore, 0);
    EXPECT_EQ(start.visitor, 0);
    EXPECT_EQ(start.bottle, 0);
    const VeskMotion soon = veskMotion(1.0, false, false);
    EXPECT_GT(soon.bottle, 0); // the bottle after 0.6 s, the visitor after 1.1 s
    EXPECT_EQ(soon.visitor, 0);
    const VeskMotion end = veskMotion(kVeskMotionEnd, false, false);
    EXPECT_NEAR(end.settled, 1, 1e-6);
    EXPECT_EQ(end.drift, 1);
    EXPECT_NEAR(end.shore, 1, 1e-6);
    EXPECT_EQ(end.visitor, 1);
    EXPECT_EQ(veskMotion(0, false, true).shore, 1); // already out
    const VeskMotion still = veskMotion(0, true, false);
    EXPECT_EQ(still.settled, 1);
    EXPECT_EQ(still.drift, 0);
    EXPECT_EQ(still.shore, 1);
}

// ------------------------------------------------------------ the light

TEST(ShoreLight, TheSunsArcAndTheMoonsLight) {
    test::ScopedTimeZone zone("Europe/London");
    const double lat = 51.5, lon = -0.13, W = 400, h = 120;
    const Timestamp day = test::local(QDate(2024, 6, 20), 12, 0);
    const Sky::SunDay sun = Sky::sunDay(day, QTimeZone::systemTimeZone(), lat, lon);
    const Timestamp noon{(sun.sunrise.seconds + sun.sunset.seconds) / 2};
    const VeskLight top = veskLight(noon, lat, lon, W, h, false, DayPhase::day);
    EXPECT_NEAR(top.y, 30, 1e-9);
    EXPECT_NEAR(top.x, W / 2, 1e-9);
    EXPECT_EQ(top.brightness, 1);
    const VeskLight rise = veskLight(sun.sunrise, lat, lon, W, h, false, DayPhase::dawn);
    EXPECT_NEAR(rise.y, h, 1e-9);
    EXPECT_NEAR(rise.x, 0.28 * W, 1e-9);
    const VeskLight before = veskLight(sun.sunrise - 7200, lat, lon, W, h, false, DayPhase::dawn);
    EXPECT_EQ(before.brightness, 0);
    EXPECT_NEAR(before.y, h - (h - 30) * std::sin(-0.08 * std::numbers::pi), 1e-9); // below the horizon

    // By night: the moon's light when it is up, none when it is down.
    bool up = false, down = false;
    for (int hour = 0; hour < 48; ++hour) {
        const Timestamp at = day + 3600.0 * hour;
        const VeskLight moon = veskLight(at, lat, lon, W, h, false, DayPhase::night);
        if (moon.moonUp) {
            up = true;
            EXPECT_GE(moon.brightness, 0.25);
            EXPECT_LE(moon.y, h - 16 + 1e-9);
        } else {
            down = true;
            EXPECT_EQ(moon.brightness, 0);
            EXPECT_NEAR(moon.x, W / 2, 1e-9);
        }
    }
    EXPECT_TRUE(up);
    EXPECT_TRUE(down);
}

TEST(ShoreScene, LabelAndNote) {
    EXPECT_EQ(veskSceneLabel({}, true), QString());
    const std::vector<Shell> shells{{"a", Shell::Kind::glass, "Replied to Ana", "", {}},
                                    {"b", Shell::Kind::pearl, "Kept a promise", "", {}}};
    EXPECT_EQ(veskSceneLabel(shells, false), QString());
    EXPECT_TRUE(veskSceneLabel(shells, true)
                    .startsWith(QStringLiteral("The vesk is out, with a shell for each thing done today: Replied to Ana")));
    EXPECT_EQ(veskNoteFrame(400, 120, 60), QRectF(50, 84, 300, 60));
    EXPECT_EQ(veskNoteFrame(200, 30, 40).width(), 176);
    EXPECT_EQ(veskNoteFrame(200, 30, 40).center().y(), 48);
}

TEST(ShoreScene, TapsDipTheSunAndOpenAndCloseTheBottlesNote) {
    test::ScopedTimeZone zone("Europe/London");
    test::FakeClock clock;
    VeskScene scene;
    scene.setClock(clock);
    scene.setSize(QSizeF(400, 300));
    scene.setLatitude(51.5);
    scene.setLongitude(-0.13);
    const QDateTime noon(QDate(2024, 6, 20), QTime(13, 0), QTimeZone("Europe/London"));
    scene.setNow(noon);
    scene.setShells({{"a", Shell::Kind::glass, "Replied to Ana", "", {}}});
    scene.setBottle({{"id", "b1"}, {"title", "A note"}, {"note", "Hello"}});
    scene.setReadsBottles(true);
    scene.setInUse(true);
    scene.appeared();
    EXPECT_TRUE(scene.running());
    clock.advance(kVeskMotionEnd);
    scene.showMotionAt(kVeskMotionEnd); // at rest
    EXPECT_FALSE(scene.running());

    const double h = 300 * 0.45;
    const Timestamp at = Timestamp::fromUnixSeconds(double(noon.toSecsSinceEpoch()));
    const VeskLight sun = veskLight(at, 51.5, -0.13, 400, h, false, dayPhase(at, 51.5, -0.13));
    // The pointing hand over the sun and the bottle, which take a click, and
    // not over the sky or the water.
    for (const auto& [point, hand] : std::vector<std::pair<QPointF, bool>>{
             {{sun.x, sun.y + 1}, true}, {{18, h + 0.42 * (300 - h) + 13}, true}, {{380, 10}, false}, {{300, h + 10}, false}}) {
        scene.hoverAt(point);
        EXPECT_EQ(scene.cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor) << point.x() << "," << point.y();
    }
    scene.tapAt(QPointF(sun.x, sun.y + 1));
    EXPECT_EQ(scene.dips(), 1);
    EXPECT_TRUE(scene.running()); // the dip plays
    clock.advance(2);
    scene.showMotionAt(kVeskMotionEnd);

    int heard = 0;
    QObject::connect(&scene, &VeskScene::openBottle, [&](const QVariantMap& b) {
        ++heard;
        EXPECT_EQ(b.value("id").toString(), QStringLiteral("b1"));
    });
    scene.tapAt(QPointF(18, h + 0.42 * (300 - h) + 13));
    ASSERT_TRUE(scene.reading());
    scene.tapAt(QPointF(200, 10)); // anywhere closes the note
    EXPECT_FALSE(scene.reading());
    EXPECT_EQ(heard, 1);

    // Under reduced motion the sun does not dip.
    scene.setReduceMotion(true);
    scene.tapAt(QPointF(sun.x, sun.y));
    EXPECT_EQ(scene.dips(), 1);
    EXPECT_FALSE(scene.running());

    // Leaving the screen with a note open closes it, and that is heard.
    scene.tapAt(QPointF(18, h + 0.42 * (300 - h) + 13));
    ASSERT_TRUE(scene.reading());
    scene.setVisible(false);
    EXPECT_FALSE(scene.reading());
    EXPECT_EQ(heard, 2);
}

TEST(OkLab, MixesPerceptually) {
    const Paper::RGBA black{0, 0, 0}, white{1, 1, 1}, red{1, 0, 0};
    EXPECT_NEAR(mixOkLab(red, white, 0).red, 1, 1e-6);
    EXPECT_NEAR(mixOkLab(red, white, 0).green, 0, 1e-6);
    const Paper::RGBA back = mixOkLab(red, white, 1);
    EXPECT_NEAR(back.red, 1, 1e-6);
    EXPECT_NEAR(back.green, 1, 1e-6);
    // Halfway from black to white is lighter than sRGB's 0.5 grey... in
    // lightness it is halfway: OKLab L of the mix is 0.5.
    EXPECT_NEAR(toOkLab(mixOkLab(black, white, 0.5)).L, 0.5, 1e-6);
    EXPECT_NEAR(mixOkLab(black, white, 0.5).red, 0.389, 1e-3);
}

// ------------------------------------------------------------ the beach

TEST(BeachScene, CastleLabelSayingsAndShellsShown) {
    EXPECT_EQ(castleStage(-2), 0);
    EXPECT_EQ(castleStage(7), 6);
    EXPECT_EQ(sayingCentreX(200, 0.62), 72);
    EXPECT_EQ(sayingCentreX(600, 0.62), 0.62 * 600);
    std::vector<Shell> eight;
    for (int i = 0; i < 8; ++i)
        eight.push_back({QString::number(i), Shell::Kind::glass, "", "", {}});
    const std::vector<Shell> shown = beachShells(eight);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown.front().id, QStringLiteral("3"));
    EXPECT_EQ(sandpiperBeachLabel(false, 0, false),
              QStringLiteral("A sandpiper running with the waves, beside a bucket and spade, waiting for the first "
                             "thing you finish today."));
    EXPECT_EQ(sandpiperBeachLabel(true, 3, true),
              QStringLiteral("Brenvix: a sandpiper asleep by today's shells, beside a sandcastle with its flag up."));
    EXPECT_EQ(sandpiperBeachLabel(true, 3, false),
              QStringLiteral("Brenvix: a sandpiper asleep on the sand, beside a sandcastle with its flag up."));
    EXPECT_EQ(sandpiperBeachLabel(false, 2, false),
              QStringLiteral("A sandpiper running with the waves, beside a sandcastle that grows with each thing you "
                             "finish today."));
}

class BeachRuns : public ::testing::Test {
  protected:
    test::FakeClock clock;
    void SetUp() override { SandpiperBeach::lastRun().reset(); }
    std::unique_ptr<SandpiperBeach> beach(bool clear, bool inUse = true) {
        auto b = std::make_unique<SandpiperBeach>();
        b->setClock(clock);
        b->setClear(clear);
        b->setInUse(inUse);
        b->appeared();
        return b;
    }
};

TEST_F(BeachRuns, ARunPlaysOnceFreezesOutOfUseAndIsNotReplayedWithinTenMinutes) {
    auto first = beach(false);
    EXPECT_TRUE(first->running());
    clock.advance(5);
    EXPECT_DOUBLE_EQ(first->runTime(), 5);
    first->setInUse(false);
    clock.advance(100);
    EXPECT_DOUBLE_EQ(first->runTime(), 5); // frozen
    first->setInUse(true);
    clock.advance(2);
    EXPECT_DOUBLE_EQ(first->runTime(), 7); // on from where it froze

    // A second beach within 600 s in the same state shows the end at once.
    auto second = beach(false);
    EXPECT_FALSE(second->running());
    EXPECT_DOUBLE_EQ(second->runTime(), kWavesRunEnd);
    // In the other state, or after ten minutes, it plays.
    EXPECT_TRUE(beach(true)->running());
    clock.advance(600);
    EXPECT_TRUE(beach(true)->running());

    // Changing clear restarts from 0 in the other run.
    first->setClear(true);
    EXPECT_DOUBLE_EQ(first->runTime(), 0);
    clock.advance(1);
    EXPECT_DOUBLE_EQ(first->runTime(), 1);
}

TEST_F(BeachRuns, ReducedMotionNeverRunsAndShowsTheEnd) {
    auto b = std::make_unique<SandpiperBeach>();
    b->setClock(clock);
    b->setReduceMotion(true);
    b->setClear(true);
    b->setInUse(true);
    b->appeared();
    EXPECT_FALSE(b->running());
    EXPECT_EQ(b->runTime(), kBedtimeRunEnd);
    EXPECT_TRUE(SandpiperBeach::lastRun()); // a run counts as started
}

// A bubble's 4-second wait starts when the bubble changes: a second click on
// the open one's shell leaves it running, another shell's starts it again.
TEST_F(BeachRuns, AShellsBubbleKeepsItsWaitWhenItsShellIsClickedAgain) {
    auto b = beach(true);
    b->setSize(QSizeF(400, 300));
    std::vector<Shell> shells;
    for (int i = 0; i < 2; ++i)
        shells.push_back({QStringLiteral("s%1").arg(i), Shell::Kind::glass, QStringLiteral("Replied to Ana"), "", {}});
    b->setShells(shells);
    QElapsedTimer since;
    since.start();
    b->pressShell(QStringLiteral("s0"));
    ASSERT_EQ(b->saying(), QStringLiteral("s0"));
    QTest::qWait(2000);
    b->pressShell(QStringLiteral("s0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !b->saying(); }, 4000));
    EXPECT_LT(since.elapsed(), 5000);

    since.restart();
    b->pressShell(QStringLiteral("s0"));
    QTest::qWait(2000);
    b->pressShell(QStringLiteral("s1"));
    QTest::qWait(2500);
    EXPECT_EQ(b->saying(), QStringLiteral("s1")) << "the new bubble waits its own 4 seconds";
}

TEST_F(BeachRuns, TheSleepingBirdIsDrawnWhereItsPoseSays) {
    test::ScopedTimeZone zone("Europe/London");
    auto b = beach(true, false);
    b->setAbove(SandpiperBeach::Above::sand);
    b->setLatitude(51.5);
    b->setLongitude(-0.13);
    b->setNow(QDateTime(QDate(2024, 6, 20), QTime(13, 0), QTimeZone("Europe/London")));
    b->showRunAt(kBedtimeRunEnd);
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    b->draw(painter, image.size());
    painter.end();
    const QColor sand = sceneColor(sandColors(DayPhase::day, false).fill);
    // Asleep at (0.5, 0.8) of the band (0.82 of the height): its body just above.
    const QPoint body(200, int(0.8 * 0.82 * 200) - 4);
    EXPECT_NE(image.pixelColor(body).rgb(), sand.rgb());
    EXPECT_EQ(image.pixelColor(20, 190).rgb(), sand.rgb()); // no sea over the sand
}

} // namespace
} // namespace brx
