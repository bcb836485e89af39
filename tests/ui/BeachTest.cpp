/*
 * Checks the beach from its arithmetic up to the whole scene. A hash of a shell's id seeds the
 * fractions that place it, and the places then decide where clicks, bubbles and tooltips land, so
 * the scene tests compute places first and tap at them. Drawings are painted on transparent images
 * and probed by pixel. The bottle tests compose notes from plain facts, then go through the model,
 * which adds caching, remembered openings and demo mode. Several scene tests wait in real time for
 * bubbles to close or fade.
 */
#include "foundation/Codec.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTypes.h"
#include "model/ListState.h"
#include "model/ModelDefaults.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Bottle.h"
#include "model/records/Interaction.h"
#include "model/records/PromiseLens.h"
#include "platform/UserDefaults.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/BeachBottle.h"
#include "ui/BeachMoments.h"
#include "ui/BeachScene.h"
#include "ui/SayingFade.h"
#include "ui/ShoreKit.h"
#include "ui/ShoreScene.h"
#include "ui/ShoreSceneBeach.h"
#include "ui/ShoreSceneSea.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace {

// ------------------------------------------------------------ randomness and places

TEST(BeachRandomness, TheHashAndTheFractionsAreFixed) {
    // The hash starts at 5381 and, for each UTF-8 byte, multiplies by 33 and adds the byte: 5381 *
    // 33 + 97 = 177670 for "a". Changing it would move each shell whose place is seeded by it.
    EXPECT_EQ(stableHash(QStringLiteral("a")), 177670u);
    // Bytes count unsigned: "é" is 0xC3 0xA9.
    EXPECT_EQ(stableHash(QStringLiteral("é")), (5381u * 33 + 0xC3) * 33 + 0xA9);
    const std::uint64_t seed = stableHash(QStringLiteral("a"));
    const double expected[] = {0.2035, 0.0543, 0.4385};
    // The second argument picks one fraction out of the seed's series, so a shell can draw its
    // sideways jitter, height and tilt independently from numbers 1, 2 and 3.
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(seededFraction(seed, std::uint64_t(k)), expected[k - 1], 1e-9) << k;
}

TEST(BeachShells, APlaceFollowsTheIdItsIndexAndTheCountOnly) {
    const QSizeF size(400, 200);
    const QString id = QStringLiteral("gmail:1");
    const std::uint64_t seed = stableHash(id);
    const ShellPlace first = shellPlace(id, 0, 3, size, 100, 0, 0);
    // The width less 18 points at each end, 364 here, is cut into one slot per shell. The jitter
    // keeps a shell between 0.2 and 0.8 of its slot: a fraction of 0.5 would give 0.5 * 364 / 3 +
    // 18, about 78.7.
    EXPECT_NEAR(first.at.x(), (0.2 + 0.6 * seededFraction(seed, 1)) * 364 / 3 + 18, 1e-9);
    // Heights run from 9 points below the water's furthest reach, 100 + 9, to 8 points above the
    // bottom edge, 200 - 8.
    EXPECT_NEAR(first.at.y(), 109 + seededFraction(seed, 2) * (192 - 109), 1e-9);
    // The tilt lies between -35 and 35, with a fraction of one half standing upright.
    EXPECT_NEAR(first.turn, seededFraction(seed, 3) * 70 - 35, 1e-9);
    const ShellPlace again = shellPlace(id, 0, 3, size, 100, 0, 0);
    EXPECT_EQ(again.at, first.at);
    // A shell put before it moves it to the next slot with the same jitter,
    // height and tilt; the clear margins narrow the slots.
    const ShellPlace shifted = shellPlace(id, 1, 4, size, 100, 0, 0);
    // Index 1 of 4 makes the slots 91 points wide and starts in the second one. The fractions come
    // from the id alone, which is why height and tilt below are equal exactly and not just nearly.
    EXPECT_NEAR(shifted.at.x(), (1.2 + 0.6 * seededFraction(seed, 1)) * 364 / 4 + 18, 1e-9);
    EXPECT_EQ(shifted.at.y(), first.at.y());
    EXPECT_EQ(shifted.turn, first.turn);
    const ShellPlace kept = shellPlace(id, 0, 1, size, 100, 34, 40);
    // The two clear margins, 34 on the left and 40 on the right, come off the width as well,
    // leaving 290 points for the single slot. Only the left one also shifts the start.
    EXPECT_NEAR(kept.at.x(), (0.2 + 0.6 * seededFraction(seed, 1)) * (400 - 36 - 74) + 34 + 18, 1e-9);
    // No room below the water's furthest reach: every shell at shoreOut + 9.
    EXPECT_EQ(shellPlace(id, 0, 1, size, 190, 0, 0).at.y(), 199);
}

TEST(BeachShells, AShellShowsOnlyOnceTheWaterIsMoreThanThreePointsAboveIt) {
    const ShellPlace place{QPointF(50, 60), 0};
    // The shell lies at 60, so water at 57 is exactly three points above it and still hides it.
    // The comparison is strict, and 56.9 is the first value here that uncovers it.
    EXPECT_FALSE(shellUncovered(place, 57));
    EXPECT_FALSE(shellUncovered(place, 80));
    EXPECT_TRUE(shellUncovered(place, 56.9));
}

TEST(BeachShells, TheBubbleSitsAboveItsShellKeptFromTheSides) {
    Beach beach;
    beach.shoreOut = 60;
    Shell a, b;
    a.id = QStringLiteral("a");
    b.id = QStringLiteral("b");
    beach.shells = {a, b};
    struct Case {
        double width;
        QString id;
    };
    // A 600 point beach lets the bubble follow its shell between 128 and 472. At 200 points the
    // two limits cross, and the cases cover both widths for both shells.
    for (const Case& c : {Case{200, "a"}, Case{200, "b"}, Case{600, "a"}, Case{600, "b"}}) {
        const QSizeF size(c.width, 150);
        const std::optional<BeachSaying> saying = beachSaying(beach, size, c.id);
        ASSERT_TRUE(saying);
        const ShellPlace place = shellPlaces(beach, size)[saying->index];
        // The right-hand limit is applied last, so it wins when the beach is too narrow for both:
        // at a width of 200 the result is 200 - 128 = 72, whatever the shell's own place.
        EXPECT_EQ(saying->centre.x(), std::min(c.width - 128, std::max(128.0, place.at.x())));
        EXPECT_EQ(saying->centre.y(), place.at.y() - 30);
        // The text may take 240 points, or less on a narrow beach: 200 - 16 = 184.
        EXPECT_EQ(saying->maxWidth, std::min(c.width - 16, 240.0));
    }
    EXPECT_EQ(beachSaying(beach, QSizeF(200, 150), QStringLiteral("a"))->centre.x(), 72);
    EXPECT_FALSE(beachSaying(beach, QSizeF(200, 150), QStringLiteral("gone")));
}

// ------------------------------------------------------------ colours and drawings

TEST(BeachColours, TheSandByPhaseAndScheme) {
    struct Case {
        DayPhase phase;
        bool dark;
        QRgb fill;
        QRgb band;
    };
    // Night has the same sand in both schemes, because the light scheme's night is already dark.
    // In the dark scheme dawn and dusk also share one pair.
    const Case cases[] = {
        {DayPhase::dawn, false, qRgb(238, 216, 196), qRgb(211, 182, 160)},
        {DayPhase::day, false, qRgb(233, 220, 194), qRgb(205, 187, 156)},
        {DayPhase::dusk, false, qRgb(216, 180, 150), qRgb(180, 141, 116)},
        {DayPhase::night, false, qRgb(52, 54, 74), qRgb(38, 40, 57)},
        {DayPhase::dawn, true, qRgb(85, 65, 59), qRgb(64, 48, 44)},
        {DayPhase::day, true, qRgb(88, 83, 78), qRgb(67, 64, 61)},
        {DayPhase::dusk, true, qRgb(85, 65, 59), qRgb(64, 48, 44)},
        {DayPhase::night, true, qRgb(52, 54, 74), qRgb(38, 40, 57)},
    };
    for (const Case& c : cases) {
        const SandColors sand = sandColors(c.phase, c.dark);
        EXPECT_EQ(sceneColor(sand.fill).rgb(), c.fill) << int(c.phase) << c.dark;
        EXPECT_EQ(sceneColor(sand.band).rgb(), c.band) << int(c.phase) << c.dark;
    }
}

TEST(BeachColours, TheShoreWaveHasFortyOnePointsAcross) {
    const QPainterPath wave = shoreWave(QRectF(10, 0, 200, 100), 50, 0.8);
    // Forty equal steps need forty-one points, so a width of 200 gives one every 5 points. The
    // ends must fall exactly on the rectangle's sides or a gap would show at the edge.
    ASSERT_EQ(wave.elementCount(), 41);
    EXPECT_DOUBLE_EQ(wave.elementAt(0).x, 10);
    EXPECT_DOUBLE_EQ(wave.elementAt(40).x, 210);
    // The height is the base line plus two sines, here 50 + 1.10 + 1.58, about 52.68, for a time
    // of 0.8 at the left edge.
    EXPECT_NEAR(wave.elementAt(0).y, 50 + 1.1 * std::sin(1.6) + 2.2 * std::sin(0.8), 1e-9);
}

// Paints on a fully transparent image, so a pixel with alpha 0 was never inked. The painter is
// ended before the image is handed back, since an image must not be left with a painter active on
// it.
QImage drawn(QSize size, const std::function<void(QPainter&)>& draw) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return image;
}

// Within a few steps of 8-bit colour of `expected`, at full opacity.
void expectNear(const QColor& got, QRgb expected, const char* what) {
    EXPECT_EQ(got.alpha(), 255) << what;
    // The tolerance of 6 steps per channel leaves room for gradients and antialiasing around the
    // probed point.
    EXPECT_NEAR(got.red(), qRed(expected), 6) << what;
    EXPECT_NEAR(got.green(), qGreen(expected), 6) << what;
    EXPECT_NEAR(got.blue(), qBlue(expected), 6) << what;
}

TEST(BeachDrawings, TheFourShellsAndThePumpkinOnAnImage) {
    const double s = 140;
    const QImage scallop = drawn({140, 140}, [&](QPainter& p) { drawScallop(p, s); });
    expectNear(scallop.pixelColor(70, 120), 0xD9826A, "scallop hinge");
    EXPECT_GT(scallop.pixelColor(70, 60).red(), 225);
    EXPECT_EQ(scallop.pixelColor(3, 3).alpha(), 0);

    const QImage pearl = drawn({140, 140}, [&](QPainter& p) { drawPearl(p, s); });
    expectNear(pearl.pixelColor(56, 52), 0xFFFFFF, "pearl highlight");
    EXPECT_EQ(pearl.pixelColor(25, 25).alpha(), 0);

    const QImage snail = drawn({140, 140}, [&](QPainter& p) { drawSnail(p, s); });
    const QColor shellBody = snail.pixelColor(30, 90);
    EXPECT_EQ(shellBody.alpha(), 255);
    // Only the order of the channels is checked, which holds for a warm brown of whatever exact
    // shade the shading gives at this point.
    EXPECT_TRUE(shellBody.red() > shellBody.green() && shellBody.green() > shellBody.blue());
    EXPECT_EQ(snail.pixelColor(10, 10).alpha(), 0);

    const QImage glass = drawn({140, 140}, [&](QPainter& p) { drawSeaGlass(p, s); });
    const QColor sea = glass.pixelColor(70, 84);
    EXPECT_NEAR(sea.alpha(), 209, 3); // 0.82 opaque
    EXPECT_NEAR(sea.green(), 0xCB, 6);
    EXPECT_EQ(glass.pixelColor(10, 10).alpha(), 0);

    for (const bool night : {false, true}) {
        // The scale of ten turns the 220 by 180 image into 22 by 18 drawing units, so the probe at
        // (30, 140) is the point (3, 14) of the drawing. At night only the eye changes colour; the
        // lobe is the same in both passes.
        const QImage pumpkin = drawn({220, 180}, [&](QPainter& p) {
            p.scale(10, 10);
            drawPumpkin(p, night, 18);
        });
        expectNear(pumpkin.pixelColor(30, 140), qRgb(232, 130, 59), "left lobe");
        expectNear(pumpkin.pixelColor(80, 100), night ? qRgb(255, 214, 107) : qRgb(89, 46, 18), "left eye");
        EXPECT_EQ(pumpkin.pixelColor(5, 5).alpha(), 0);
    }
}

TEST(BeachDrawings, AVisitorShowsOnlyAfterItsLeadInOnTheSideAwayFromTheSun) {
    const double w = 400;
    // The water runs from 20 to 120, so its middle is at 70, and the sun stands at half the width.
    const SeaVisit fish{Surprise::fish, 20, 120, w / 2, DayPhase::day, false};
    const auto inked = [](const QImage& image, QRect area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y).alpha() > 0)
                    return true;
        return false;
    };
    const QRect whole(0, 0, 400, 140);
    // At the very end of the lead-in the fish has not started, so the whole image must still be
    // empty.
    EXPECT_FALSE(inked(drawn({400, 140}, [&](QPainter& p) { drawSeaVisitor(p, fish, kVisitorLeadIn, w); }), whole));
    // Halfway through its jump (the sun in the middle counts as on the
    // left): at 0.66 w + 15, 12 points over the middle of the water.
    const QImage jump =
        drawn({400, 140}, [&](QPainter& p) { drawSeaVisitor(p, fish, kVisitorLeadIn + 0.375, w); });
    // The expected point is 0.66 * 400 + 15 = 279 across and 70 - 12 = 58 down. A box of 7 by 7
    // pixels around it is searched rather than one pixel, as the drawing need not cover the exact
    // centre.
    EXPECT_TRUE(inked(jump, QRect(int(0.66 * w + 15) - 3, 70 - 12 - 3, 7, 7)));
    EXPECT_FALSE(inked(jump, QRect(0, 0, 200, 140)));
    const QImage over = drawn({400, 140}, [&](QPainter& p) { drawSeaVisitor(p, fish, kVisitorLeadIn + 1.4, w); });
    EXPECT_FALSE(inked(over, whole));

    struct Times {
        Surprise surprise;
        double visible;
        double run;
    };
    // In each row the run is 1.8 longer than the visible part, for instance 1.4 + 1.8 = 3.2 for
    // the fish. The birds have no visible part of their own here and keep just the 1.8.
    for (const Times& t : {Times{Surprise::birds, 0, 1.8}, Times{Surprise::fish, 1.4, 3.2},
                           Times{Surprise::dolphin, 3.2, 5.0}, Times{Surprise::whale, 4.2, 6.0}}) {
        EXPECT_DOUBLE_EQ(visitorTimes(t.surprise).visible, t.visible);
        EXPECT_DOUBLE_EQ(visitorTimes(t.surprise).run, t.run);
    }
}

TEST(BeachTouches, RingsForClicksInTheWaterGlowsAtNightEachForItsTime) {
    WaterTouches touches;
    const QRectF water(0, 50, 300, 100);
    EXPECT_FALSE(touches.click(QPointF(10, 49), 0, water, false)); // just above the water
    EXPECT_FALSE(touches.click(QPointF(10, 60), 0, water, true));  // reduced motion
    EXPECT_TRUE(touches.click(QPointF(10, 60), 0, water, false));
    // A second click at the same point still adds a ring, unlike hovering, which needs some
    // distance from the last glow.
    EXPECT_TRUE(touches.click(QPointF(10, 60), 0.1, water, false)); // one ring per click
    EXPECT_EQ(touches.ripples().size(), 2u);

    EXPECT_FALSE(touches.hover(QPointF(100, 100), 0, water, false, false)); // by day
    EXPECT_TRUE(touches.hover(QPointF(100, 100), 0, water, true, false));
    EXPECT_FALSE(touches.hover(QPointF(105, 100), 0.1, water, true, false)); // under 7 points on
    // The distance is measured from the last glow left behind, at 100, not from the refused point
    // at 105. From there 108 is 8 points on, while from 105 it would be only 3.
    EXPECT_TRUE(touches.hover(QPointF(108, 100), 0.2, water, true, false));
    EXPECT_EQ(touches.glows().size(), 2u);

    // The glows are now 1.6 and 1.4 seconds old, so only the older has passed its 1.5. The rings,
    // 1.6 and 1.5 old, last longer.
    touches.expire(1.6);
    EXPECT_EQ(touches.glows().size(), 1u); // the first went at 1.5 s
    EXPECT_EQ(touches.ripples().size(), 2u);
    // The rings are 1.95 and 1.85 old and only the first has ended; by 2.1 the second is 2.0 old
    // and gone too.
    touches.expire(1.95);
    EXPECT_EQ(touches.ripples().size(), 1u);
    touches.expire(2.1);
    EXPECT_TRUE(touches.empty());
}

// ------------------------------------------------------------ the scene's shells

TEST(BeachScene, AShellsBubbleOpensOnAClickMovesToAnotherAndClosesByItself) {
    VeskScene scene;
    scene.setSize(QSizeF(400, 220));
    scene.setReduceMotion(true); // the water out from the start
    std::vector<Shell> shells(3);
    for (std::size_t k = 0; k < shells.size(); ++k) {
        shells[k].id = QStringLiteral("s%1").arg(k);
        shells[k].line = QStringLiteral("Replied to Ana");
    }
    scene.setShells(shells);
    // The places are worked out from the scene's own beach and size, so the taps below land on the
    // shells the scene itself tests against.
    const Beach beach = scene.beach(scene.size());
    const std::vector<ShellPlace> places = shellPlaces(beach, scene.size());
    scene.tapAt(places[0].at);
    EXPECT_EQ(scene.saying(), QStringLiteral("s0"));
    // A click on the bubble closes it at once.
    const std::optional<BeachSaying> open = beachSaying(beach, scene.size(), QStringLiteral("s0"));
    // The bubble's centre lies 30 points above its shell, so this tap is aimed at the bubble and
    // not at the shell under it.
    scene.tapAt(open->centre);
    EXPECT_EQ(scene.saying(), std::nullopt);

    scene.tapAt(places[0].at);
    // Two waits of half the time plus 200 ms add up to more than one full wait. If the move to the
    // third shell kept the first bubble's timer, the bubble would be gone by the second check.
    QTest::qWait(kSayingMilliseconds / 2 + 200);
    scene.tapAt(places[2].at); // the wait starts again for the new bubble
    EXPECT_EQ(scene.saying(), QStringLiteral("s2"));
    QTest::qWait(kSayingMilliseconds / 2 + 200);
    EXPECT_EQ(scene.saying(), QStringLiteral("s2"));
    // A coarse timer may fire a little late on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scene.saying(); }, kSayingMilliseconds));

    // Clicking the open bubble's shell again keeps its wait.
    QElapsedTimer since;
    since.start();
    scene.tapAt(places[1].at);
    QTest::qWait(kSayingMilliseconds / 2);
    scene.tapAt(places[1].at);
    EXPECT_EQ(scene.saying(), QStringLiteral("s1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scene.saying(); }, kSayingMilliseconds * 2));
    // A restarted wait would close the bubble no earlier than half a wait plus a full one. Staying
    // under one and a half waits shows that the second click left the timer alone.
    EXPECT_LT(since.elapsed(), kSayingMilliseconds * 3 / 2);
}

// The bubble's caption keeps to two lines; a longer one ends in "…".
TEST(BeachScene, ABubblesCaptionKeepsToTwoLines) {
    Shell shell;
    shell.id = QStringLiteral("s0");
    shell.line = QStringLiteral("Replied to Ana");
    shell.detail = QStringLiteral("Sent");
    // A short caption comes back unchanged, so the shortening must not touch text that already
    // fits.
    EXPECT_EQ(shellSayingCaption(shell, 240), shell.saying());
    shell.detail = QStringLiteral("Sent the signed pilot agreement, the onboarding checklist, the invoice for the "
                                  "first quarter and the notes from Thursday's call to Ana and her team");
    const QString caption = shellSayingCaption(shell, 240);
    // One line break means two lines. The last check makes sure the first line is the untouched
    // beginning of the full saying, so only the end is cut.
    EXPECT_EQ(caption.count(QLatin1Char('\n')), 1) << caption.toStdString();
    EXPECT_TRUE(caption.endsWith(QChar(0x2026))) << caption.toStdString();
    EXPECT_TRUE(shell.saying().startsWith(caption.section(QLatin1Char('\n'), 0, 0)));
}

TEST(BeachScene, ABubbleComesAndGoesWithThePressSpringOrTheQuickEase) {
    // The press spring is used with full motion and the quick ease with reduced motion. The 200 ms
    // is pinned separately, since equality alone would let both sides change together.
    EXPECT_EQ(sayingMotion(false), pressAnimation(false));
    EXPECT_EQ(sayingMotion(false).milliseconds, 200);
    EXPECT_EQ(sayingMotion(true), quickEaseAnimation());
}

// Each shell a click takes is a button for assistive technology, labelled
// with its line and caption, whose press opens its bubble; both beaches.
TEST(BeachScene, EachClickableShellIsAButtonWithItsLineAndCaption) {
    std::vector<Shell> shells(2);
    for (std::size_t k = 0; k < shells.size(); ++k) {
        shells[k].id = QStringLiteral("s%1").arg(k);
        shells[k].line = QStringLiteral("Replied to %1").arg(k == 0 ? "Ana" : "Bo");
    }
    // The lambda is generic so that both beach classes run the same checks. An ASSERT inside it
    // leaves only the lambda, so the other beach is still tested after a failure.
    const auto check = [&](auto& scene) {
        scene.setReduceMotion(true);
        scene.setSize(QSizeF(400, 220));
        // The spy is attached after the size and motion are set, so it counts only what setShells
        // causes: one signal for the whole list, not one per shell.
        QSignalSpy told(&scene, &SceneItem::shellButtonsChanged);
        scene.setShells(shells);
        EXPECT_EQ(told.count(), 1);
        const QVariantList buttons = scene.shellButtons();
        ASSERT_EQ(buttons.size(), 2);
        const QVariantMap second = buttons[1].toMap();
        EXPECT_EQ(second.value("label").toString(), shellLabel(shells[1]));
        EXPECT_TRUE(second.value("label").toString().startsWith("Replied to Bo, "));
        const QRectF frame(second.value("x").toDouble(), second.value("y").toDouble(),
                           second.value("width").toDouble(), second.value("height").toDouble());
        // The button's frame is in the scene's own coordinates. Hovering its centre must find the
        // same shell, which ties the accessible button to the place where the pointer works.
        scene.hoverAt(frame.center());
        EXPECT_EQ(scene.shellTip(), QStringLiteral("Replied to Bo"));
        // The pointing hand over the shell, the arrow off it.
        EXPECT_EQ(scene.cursor().shape(), Qt::PointingHandCursor);
        scene.hoverAt(QPointF(2, 2));
        EXPECT_EQ(scene.cursor().shape(), Qt::ArrowCursor);
        // The press is the click on that shell; an unknown id does nothing.
        scene.pressShell(QStringLiteral("elsewhere"));
        EXPECT_EQ(scene.saying(), std::nullopt);
        // The id is the button's link to its shell, so a press needs no position. It must end in
        // the same open bubble as a tap.
        scene.pressShell(QStringLiteral("s1"));
        EXPECT_EQ(scene.saying(), QStringLiteral("s1"));
    };
    VeskScene shore;
    check(shore);
    SandpiperBeach sand;
    sand.setClear(true);
    check(sand);
    // A beach that is not clear shows no shells to press.
    sand.setClear(false);
    EXPECT_TRUE(sand.shellButtons().isEmpty());
}

// The season's figure, on either beach, is an element over where it is
// painted, with its label and its tooltip; none without a season.
TEST(BeachScene, TheSeasonsFigureTellsWhatItIsWhereItIsPainted) {
    std::vector<Shell> shells(1);
    shells[0].id = QStringLiteral("s0");
    shells[0].line = QStringLiteral("Replied to Ana");
    const QSizeF size(400, 220);
    const auto picture = [&](SceneItem& scene) {
        QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        scene.draw(painter, size);
        return image;
    };
    const auto check = [&](SceneItem& scene) {
        scene.setReduceMotion(true);
        scene.setSize(size);
        scene.setNow(QDateTime(QDate(2026, 10, 31), QTime(10, 0)));
        scene.setShells(shells);
        // The date is already 31 October, yet there is no figure: it comes from setSeason and not
        // from the clock.
        EXPECT_TRUE(scene.visitor().isEmpty());
        // Taken with the same time, size and shells as the later pictures, so that a difference
        // inside the frame can be put down to the figure.
        const QImage bare = picture(scene);
        struct Case {
            Season season;
            const char* label;
            const char* tip;
        };
        for (const Case& c : {Case{Season::halloween, "A carved pumpkin", "Happy Halloween"},
                              Case{Season::winter, "A snowman", "A snowman for December"}}) {
            // A new spy for each season, as the count must be one per change and not add up over
            // the loop.
            QSignalSpy told(&scene, &SceneItem::shellButtonsChanged);
            scene.setSeason(int(c.season));
            EXPECT_EQ(told.count(), 1);
            const QVariantMap visitor = scene.visitor();
            EXPECT_EQ(visitor.value("label").toString(), QString::fromUtf8(c.label));
            EXPECT_EQ(visitor.value("tip").toString(), QString::fromUtf8(c.tip));
            const QRectF frame(visitor.value("x").toDouble(), visitor.value("y").toDouble(),
                               visitor.value("width").toDouble(), visitor.value("height").toDouble());
            // The frame is the figure's drawing canvas times its scale, so changing either one
            // moves the accessible element together with the picture.
            EXPECT_EQ(frame.size(), seasonCanvas(c.season) * seasonScale(c.season));
            ASSERT_TRUE(QRectF(QPointF(), size).contains(frame));
            // The figure is painted there.
            EXPECT_NE(picture(scene).copy(frame.toRect()), bare.copy(frame.toRect()));
        }
        // A value of -1 stands for no season and must take the element away again, not leave the
        // last figure's label behind.
        scene.setSeason(-1);
        EXPECT_TRUE(scene.visitor().isEmpty());
    };
    VeskScene shore;
    check(shore);
    SandpiperBeach sand;
    sand.setClear(true);
    check(sand);
}

TEST(BeachScene, AShellTellsItsLineUnderThePointerAndItsBubbleFadesOutWhenPutAway) {
    VeskScene scene;
    scene.setSize(QSizeF(400, 220));
    scene.setReduceMotion(true);
    scene.setNow(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
    std::vector<Shell> shells(2);
    for (std::size_t k = 0; k < shells.size(); ++k) {
        shells[k].id = QStringLiteral("s%1").arg(k);
        shells[k].line = QStringLiteral("Replied to %1").arg(k == 0 ? "Ana" : "Bo");
    }
    scene.setShells(shells);
    const Beach beach = scene.beach(scene.size());
    const std::vector<ShellPlace> places = shellPlaces(beach, scene.size());
    scene.hoverAt(places[1].at);
    EXPECT_EQ(scene.shellTip(), QStringLiteral("Replied to Bo"));
    EXPECT_TRUE(scene.shellTipRect().contains(places[1].at));
    // The corner lies off the shells, and leaving a shell must empty the tip, not keep the last
    // one.
    scene.hoverAt(QPointF(2, 2));
    EXPECT_EQ(scene.shellTip(), QString());

    const auto picture = [&] {
        QImage image(400, 220, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        scene.draw(painter, scene.size());
        return image;
    };
    const QPoint centre = beachSaying(beach, scene.size(), QStringLiteral("s0"))->centre.toPoint();
    // The pixel at the bubble's centre is read three ways: before it opens, once it is fully open,
    // and after it has faded. The 400 ms waits are there to let each fade finish before the pixel
    // is read.
    const QRgb without = picture().pixel(centre);
    scene.tapAt(places[0].at);
    QTest::qWait(400);
    const QRgb open = picture().pixel(centre);
    ASSERT_NE(open, without);
    scene.tapAt(centre);
    // The state closes at once while the picture lags behind: saying() is already empty although
    // the bubble is still painted. Code that needs to know whether a bubble is open must not judge
    // by what is drawn.
    EXPECT_EQ(scene.saying(), std::nullopt);
    EXPECT_EQ(picture().pixel(centre), open) << "the bubble fades from where it stood";
    QTest::qWait(400);
    EXPECT_EQ(picture().pixel(centre), without);
}

// ------------------------------------------------------------ bottles

Interaction done(const QString& person, const QString& name, Interaction::Outcome outcome = Interaction::Outcome::done) {
    Interaction i;
    i.person = person;
    i.name = name;
    i.outcome = outcome;
    return i;
}

class BeachBottles : public ::testing::Test {
  protected:
    const Calendar calendar{QTimeZone::utc()};
    const QLocale english{QLocale::English, QLocale::UnitedStates};
    std::vector<Interaction> interactions;

    std::optional<Bottle> bottle(std::optional<qint64> daysWith, std::size_t clearDays = 0, TextSet opened = {}) {
        BottleFacts facts;
        facts.now = test::utc(2026, 6, 10, 12, 0);
        facts.today = calendar.dayNumber(facts.now);
        // The first day counts as day 1, hence the + 1: 30 days with the app put the first day 29
        // days before today. Without a value, firstDay stays unset and no day bottle is due.
        if (daysWith)
            facts.firstDay = facts.today - *daysWith + 1;
        // The facts only point at the fixture's list, so a test can add to it between calls and
        // the next bottle sees the change.
        facts.interactions = &interactions;
        facts.clearDays = clearDays;
        facts.opened = std::move(opened);
        return composeBottle(facts, calendar, english);
    }
    void add(int count, const QString& person, const QString& name) {
        for (int k = 0; k < count; ++k)
            interactions.push_back(done(person, name));
    }
};

TEST_F(BeachBottles, TheDayBottlesNotesWordForWord) {
    // Of the 43 records one is dismissed, leaving 9 + 33 = 42 in the note. Ann leads with 33.
    add(9, "mei", "Mei Ling Chen");
    add(33, "ann", "Ann");
    add(1, "bob", "Bob");
    interactions.back().outcome = Interaction::Outcome::dismissed; // does not count
    const std::optional<Bottle> year = bottle(365, 12);
    ASSERT_TRUE(year);
    EXPECT_EQ(year->id, "day365");
    EXPECT_EQ(year->title, "Day 365");
    EXPECT_EQ(year->note, "A year with Brenvix. You've answered or done 42 things in the past year, most often for "
                          "Ann (33). Your list reached brenvix on 12 days. Thanks for spending your days here.");

    // One record gives the singular "1 thing", and only the first word of the full name is used.
    // With no clear days, the sentence about them is left out altogether.
    interactions = {done("mei", "Mei Ling Chen", Interaction::Outcome::answered)};
    const std::optional<Bottle> hundred = bottle(100);
    ASSERT_TRUE(hundred);
    // Day 1 was 99 days before 10 June.
    EXPECT_EQ(hundred->note.toStdString(), "100 days with Brenvix. You've answered or done 1 thing since March 3, most often for "
                             "Mei (1). Thanks for spending your days here.");
    // With no interactions the counting sentence drops out. The 70 clear days are told as "at
    // least 60", because the note does not count past 60.
    interactions.clear();
    EXPECT_EQ(bottle(30, 70)->note,
              "A month with Brenvix. Your list reached brenvix on at least 60 days. Thanks for spending your days here.");
    EXPECT_EQ(bottle(30, 1)->note,
              "A month with Brenvix. Your list reached brenvix on 1 day. Thanks for spending your days here.");
}

TEST_F(BeachBottles, ADayBottleComesForSevenDaysUntilOpened) {
    struct Case {
        qint64 daysWith;
        std::optional<QString> id;
    };
    // Each day bottle is offered on its own day and the six after it: 30 to 36, and 1095 to 1101.
    // The rows sit on both sides of these edges.
    for (const Case& c : {Case{29, {}}, Case{30, "day30"}, Case{36, "day30"}, Case{37, {}}, Case{1095, "day1095"},
                          Case{1101, "day1095"}, Case{1102, {}}}) {
        const std::optional<Bottle> b = bottle(c.daysWith);
        EXPECT_EQ(b ? std::optional(b->id) : std::nullopt, c.id) << c.daysWith;
    }
    EXPECT_EQ(bottle(31, 0, {"day30"}), std::nullopt);
}

TEST_F(BeachBottles, ThingsDoneTiersAndTheirNote) {
    // Ann reaches 50 before Bo does, and the total stops at 99, one short of the first tier. Bo's
    // fiftieth then completes the tier and the tie in one step.
    add(50, "ann", "Ann Lee");
    add(49, "bo", "Bo");
    EXPECT_EQ(bottle(std::nullopt), std::nullopt); // 99
    add(1, "bo", "Bo");
    const std::optional<Bottle> hundred = bottle(std::nullopt);
    ASSERT_TRUE(hundred);
    EXPECT_EQ(hundred->id, "done100");
    EXPECT_EQ(hundred->title, "100 things done");
    // A tie: the first to reach the count is named.
    EXPECT_EQ(hundred->note, "That's 100 replies and things done. Ann has had the most of them: 50. Here's to the "
                             "next 100.");
    EXPECT_EQ(bottle(std::nullopt, 0, {"done100"}), std::nullopt);
    // An opened day bottle lets the tier's bottle through.
    EXPECT_EQ(bottle(30, 0, {"day30"})->id, "done100");
    // The 400 records under an empty name lift the total to 500 and make their person the leader.
    // The note then names nobody; it does not fall back to Ann, who has 50.
    add(400, "cy", "");
    // The higher tier has its own id, so having opened the bottle for 100 does not hold back the
    // one for 500.
    EXPECT_EQ(bottle(std::nullopt, 0, {"done100"})->id, "done500");
    // Nobody with a first name is named.
    EXPECT_EQ(bottle(std::nullopt)->note, "That's 500 replies and things done. Here's to the next 500.");
}

TEST(BeachBottleModel, ComposedOncePerChangeRememberedWhenOpenedNoneInDemo) {
    test::ScopedTimeZone zone{"Europe/London"};
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    test::ModelWorld world;
    // The defaults and the world are declared before the model and so are destroyed after it. The
    // environment holds a plain pointer to the defaults, which makes this order necessary.
    AppModelEnv env = world.env();
    env.defaults = &defaults;
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    test::setNow(model, test::local(test::kWednesday, 12, 0));
    // With no first day there can be no day bottle, so the answers below depend on the 100
    // interactions alone.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.firstDay.reset();
    });
    std::vector<Interaction> list;
    for (int k = 0; k < 100; ++k)
        list.push_back(done("ann", "Ann"));
    listState(model).setInteractions(list);
    ASSERT_EQ(beachBottle(model)->id, "done100");
    ASSERT_TRUE(dayState(model).bottleCache);
    const QString key = dayState(model).bottleCache->key;
    EXPECT_EQ(beachBottle(model)->id, "done100");
    // A second look with nothing changed must leave the cache key as it was.
    EXPECT_EQ(dayState(model).bottleCache->key, key);

    // An id that matches no current bottle is remembered like the others. They are opened in the
    // order zeta, done100 but stored sorted, which is what the list below expects.
    markBottleOpened(model, QStringLiteral("zeta"));
    markBottleOpened(model, QStringLiteral("done100"));
    EXPECT_EQ(beachBottle(model), std::nullopt);
    EXPECT_EQ(ModelDefaults::textList(defaults, QStringLiteral("bottlesOpened")),
              (TextList{QStringLiteral("done100"), QStringLiteral("zeta")}));

    // The opened ids are emptied first, so the bottle would be due again and only demo mode can
    // account for its absence.
    dayState(model).setBottlesOpened({});
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_EQ(beachBottle(model), std::nullopt);
}

TEST(BeachBottleNote, ItsCardLiesAtMostThreeHundredWideCentredAndOneHundredThirtyTwoBelowTheTop) {
    struct Case {
        double beach;
        double cardX;
        double cardWidth;
    };
    // A beach of 800 leaves (800 - 300) / 2 = 250 on each side of the card. At 300 it just fits,
    // and below that the card takes the full width.
    for (const Case c : {Case{800, 250, 300}, Case{300, 0, 300}, Case{240, 0, 240}}) {
        BottleNote note;
        note.setBottle(bottleToVariant({QStringLiteral("b"), QStringLiteral("A note"), QStringLiteral("Well done.")}));
        const QRectF place = BottleNote::place(c.beach);
        note.setX(place.x());
        note.setY(place.y());
        note.setWidth(place.width());
        // cardRect is relative to the note, so it is moved by the note's position before being
        // compared with beach coordinates. The top of 132 holds at each of the three widths.
        const QRectF card = note.cardRect().translated(note.position());
        EXPECT_DOUBLE_EQ(card.left(), c.cardX) << c.beach;
        EXPECT_DOUBLE_EQ(card.width(), c.cardWidth) << c.beach;
        EXPECT_DOUBLE_EQ(card.top(), 132) << c.beach;
    }
}

} // namespace
} // namespace brx
