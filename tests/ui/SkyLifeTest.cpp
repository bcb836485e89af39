/*
 * Exercises the sky's stars, sun, shooting star, birds, clouds and moon as pure functions of time
 * and size, then drives a SkyLife through whole showings on a fake clock. The pure tests pass in a
 * moment or a progress fraction and compare geometry and opacity with formulas worked out here.
 * The once-a-day and once-a-night tests go through a UserDefaults file in a temporary folder,
 * where an earlier claim decides what a later one gets. The SkyLife tests build on that same
 * fixture, set the clock, defaults, phase and moment before show(), and then advance the clock by
 * hand.
 */
#include "ui/DayLight.h"
#include "platform/UserDefaults.h"
#include "tests/support/FakeClock.h"
#include "ui/SkyLife.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace brx::skylife_test {
namespace {

const QTimeZone utc = QTimeZone::utc();
// Built from utc, so it must stay below it: globals in one file are initialised from top to
// bottom.
const Calendar utcCalendar{utc};
const Sky::Place north{40, 0};

// Reads the date and time as UTC, so the moments don't depend on the time zone of the machine
// running the tests.
Timestamp at(int year, int month, int day, int hour, int minute = 0) {
    return Timestamp::fromUnixSeconds(double(QDateTime(QDate(year, month, day), QTime(hour, minute), utc).toSecsSinceEpoch()));
}

// Gives each test its own defaults file. Claims are written by a worker, so the destructor waits
// for those writes; its body runs before the members go, which keeps the folder in place until the
// last write has landed.
class SkyDefaults : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Declared after dir because its path comes from dir; members are built in this order and
    // destroyed in the reverse one.
    UserDefaults defaults{dir.filePath("defaults.json")};
    // What a claim stores reaches the file before the folder goes.
    ~SkyDefaults() override { UserDefaults::waitForWrites(); }
    // The night stored in the file itself.
    std::optional<qint64> nightInFile() const {
        // Reads the JSON past the UserDefaults object, so a claim that is held in memory but not
        // yet written shows up as nullopt. A missing file, unreadable JSON and an absent key give
        // nullopt as well.
        QFile file(defaults.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QJsonValue v = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("shootingStarNight"));
        return v.isDouble() ? std::optional<qint64>(v.toInteger()) : std::nullopt;
    }
    // Replaces the whole file underneath the live UserDefaults object. A failed ASSERT_TRUE here
    // leaves just this helper, not the test that called it.
    void writeRaw(const QByteArray& json) {
        QFile file(defaults.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }
};

TEST(SkyStars, StarDrawsStartTheSameEveryTime) {
    // The sequence is fixed, so the sky has the same stars at each showing. These four numbers are
    // the ones the next test turns into star 0.
    SeededDraws draws = starDraws();
    EXPECT_DOUBLE_EQ(draws.next(), 0.7614);
    EXPECT_DOUBLE_EQ(draws.next(), 0.6689);
    EXPECT_DOUBLE_EQ(draws.next(), 0.8088);
    EXPECT_DOUBLE_EQ(draws.next(), 0.6065);
}

TEST(SkyStars, FirstStarFollowsItsDrawsAndFieldIsPrefixOfSkyLife) {
    const QSizeF size(1000, 200);
    const auto life = seededStars(34, size, 1);
    // Stops the test before life[0] and the loop below index into a vector that is too short.
    ASSERT_EQ(life.size(), 34u);
    // Star 0 from draws 0.7614, 0.6689, 0.8088, 0.6065.
    const double y = std::pow(0.6689, 1.6) * 200 * 0.85, radius = 0.45 + 0.95 * 0.8088;
    // A star uses four draws: x, height, radius, brightness. Here x is 0.7614 * 1000 = 761.4, the
    // left edge of the rect rather than its centre. The power 1.6 pulls stars upwards: y is about
    // 0.5255 * 170 = 89.3. The radius is about 1.218, and the opacity falls with y, to about 0.553
    // * 0.634 = 0.351.
    EXPECT_NEAR(life[0].rect.x(), 761.4, 1e-9);
    EXPECT_NEAR(life[0].rect.y(), y, 1e-9);
    EXPECT_NEAR(life[0].rect.width(), 2 * radius, 1e-9);
    EXPECT_NEAR(life[0].opacity, (1 - y / 200) * (0.3 + 0.55 * 0.6065), 1e-9);
    const auto field = seededStars(10, size, 1);
    // Asking for fewer stars must not move the ones that remain, so a star may depend on its own
    // draws but not on the count.
    for (size_t i = 0; i < field.size(); ++i) {
        EXPECT_EQ(field[i].rect, life[i].rect) << i;
        EXPECT_DOUBLE_EQ(field[i].opacity, life[i].opacity) << i;
    }
    EXPECT_TRUE(seededStars(0, size, 1).empty());
    EXPECT_TRUE(seededStars(-3, size, 1).empty());
}

TEST(SkyStars, OnlyEveryThirdStarTwinklesAndAlphaScales) {
    const QSizeF size(400, 100);
    const auto still = seededStars(34, size, 1);
    const auto faint = seededStars(34, size, 0.35);
    const auto twinkling = seededStars(34, size, 1, 123.4);
    for (size_t i = 0; i < still.size(); ++i) {
        EXPECT_NEAR(faint[i].opacity, 0.35 * still[i].opacity, 1e-12) << i;
        // The multiplier swings between 0.30 and 1.00. The index sets both the starting angle and
        // the speed, from 0.8 to 1.8 radians a second in five steps, so the twinkling stars don't
        // pulse together. Stars whose index is not a multiple of 3 keep their still opacity.
        const double m = 0.65 + 0.35 * std::sin(double(i) + (0.8 + 0.25 * double(i % 5)) * 123.4);
        EXPECT_NEAR(twinkling[i].opacity, still[i].opacity * (i % 3 == 0 ? m : 1), 1e-12) << i;
    }
}

// Laid at their places, the stars' small pictures put on the sky the very
// pixels that painting the stars in one picture of the whole sky does, at
// one device pixel a point and at two and a half, and touch no pixel a star
// does not.
TEST(SkyStars, TheirSmallPicturesLaidAtTheirPlacesAreThePictureOfTheWholeSky) {
    const QSizeF sky(620, 190);
    for (const double dpr : {1.0, 2.5}) {
        const std::vector<SkyStar> stars = seededStars(34, sky, 1, 123.4);
        // The sky is 620 by 190 points, so the picture is 1550 by 475 device pixels at a ratio of
        // 2.5.
        const QSize device = (sky * dpr).toSize();
        QImage whole(device, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(dpr, dpr);
            paintStars(p, stars);
        }
        const StarSprites sprites = starSprites(stars, dpr);
        ASSERT_EQ(sprites.cells.size(), stars.size());
        ASSERT_EQ(sprites.places.size(), stars.size());
        QImage laid(device, QImage::Format_ARGB32_Premultiplied);
        laid.fill(Qt::transparent);
        int sheetArea = 0;
        {
            QPainter p(&laid);
            for (std::size_t i = 0; i < stars.size(); ++i) {
                // Places are in points and cells in sheet pixels; multiplying by the ratio brings
                // a place into device pixels. It must come out whole there, or drawImage would
                // resample the star and the exact comparison below would fail.
                const QRectF at(sprites.places[i].topLeft() * dpr, sprites.places[i].size() * dpr);
                // Each lies on whole device pixels, as large as its cell.
                EXPECT_EQ(at, QRectF(at.toRect())) << i;
                EXPECT_EQ(at.size(), QSizeF(sprites.cells[i].size())) << i;
                p.drawImage(at.topLeft(), sprites.sheet, sprites.cells[i]);
                sheetArea += sprites.cells[i].width() * sprites.cells[i].height();
            }
        }
        int lit = 0, worst = 0;
        for (int y = 0; y < device.height(); ++y)
            for (int x = 0; x < device.width(); ++x) {
                // Compares the two pictures pixel by pixel and keeps the largest difference in
                // alpha or red; lit counts the pixels where the whole picture has something.
                const QRgb a = whole.pixel(x, y), b = laid.pixel(x, y);
                lit += qAlpha(a) > 0;
                worst = std::max({worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b))});
            }
        EXPECT_EQ(worst, 0) << dpr;
        // A side that is a power of two gives zero here (64 & 63), as does an empty sheet; 65 & 64
        // gives 64 and passes.
        for (const int side : {sprites.sheet.width(), sprites.sheet.height()})
            EXPECT_NE(side & (side - 1), 0) << dpr << " " << side;
        // Two blank pictures would also match exactly, so more lit pixels than stars are required.
        // The area limit that follows is 1360 pixels at a ratio of 1 and 8500 at 2.5.
        EXPECT_GT(lit, 34) << dpr;
        // A few pixels a star, not a sky's.
        EXPECT_LT(sheetArea, 40 * 34 * dpr * dpr) << dpr;
    }
    EXPECT_TRUE(starSprites({}, 1).cells.empty());
}

TEST_F(SkyDefaults, DefaultsIntTakesOnlyExactIntegers) {
    struct Case {
        QByteArray stored;
        std::optional<qint64> expected;
    };
    // What counts is the value, not its spelling: 3.0 is the integer 3. 1e300 is a whole number
    // but doesn't fit in qint64, and text, booleans and null are not converted.
    const Case cases[] = {{"3.0", 3}, {"3", 3}, {"-12", -12}, {"3.5", std::nullopt}, {"1e300", std::nullopt},
                          {"\"3\"", std::nullopt}, {"true", std::nullopt}, {"null", std::nullopt}};
    for (const Case& c : cases) {
        writeRaw("{\"k\": " + c.stored + "}");
        EXPECT_EQ(defaultsInt(defaults, "k"), c.expected) << c.stored.constData();
    }
    EXPECT_EQ(defaultsInt(defaults, "absent"), std::nullopt);
}

TEST_F(SkyDefaults, SunRisesOnceADayAtDawnOrDayNeverAtDusk) {
    // Each moment used below lies a minute past a change, clearly inside the new phase.
    const auto changes = dayPhaseTransitions(at(2026, 6, 10, 12), north.latitude, north.longitude, utc);
    // changes: night→dawn, dawn→day, day→dusk, dusk→night.
    const Timestamp dawn = changes[0].at + 60, day = changes[1].at + 60, dusk = changes[2].at + 60;
    // Dusk is asked first on purpose: the refusal must store nothing, or the dawn of the same day
    // would find its sunrise already used.
    EXPECT_FALSE(sunShouldRise(defaults, dusk, north, utcCalendar));
    EXPECT_EQ(defaultsInt(defaults, "sunRoseOn"), std::nullopt);
    EXPECT_TRUE(sunShouldRise(defaults, dawn, north, utcCalendar));
    EXPECT_EQ(defaultsInt(defaults, "sunRoseOn"), utcCalendar.dayNumber(dawn));
    EXPECT_FALSE(sunShouldRise(defaults, day, north, utcCalendar));
    // The next day it rises again, by day too; a stored text counts as none.
    EXPECT_TRUE(sunShouldRise(defaults, day + 86400, north, utcCalendar));
    // The line before has just used up that day, so a second true shows that the unreadable value
    // is treated as no record.
    defaults.set("sunRoseOn", QStringLiteral("x"));
    EXPECT_TRUE(sunShouldRise(defaults, day + 86400, north, utcCalendar));
}

TEST_F(SkyDefaults, OneShootingStarANightEveryShowingOnAShowerNight) {
    const Timestamp evening = at(2026, 2, 20, 22);
    // A night runs from noon to noon: 22:00 on the 20th and 11:59 on the 21st share one star, and
    // 12:01 begins the night numbered after the 21st.
    EXPECT_TRUE(claimShootingStar(defaults, evening, north, utcCalendar));
    EXPECT_FALSE(claimShootingStar(defaults, evening + 3600, north, utcCalendar));
    EXPECT_FALSE(claimShootingStar(defaults, at(2026, 2, 21, 11, 59), north, utcCalendar)); // still that night
    EXPECT_TRUE(claimShootingStar(defaults, at(2026, 2, 21, 12, 1), north, utcCalendar));  // a new night
    EXPECT_EQ(defaultsInt(defaults, "shootingStarNight"), utcCalendar.dayNumber(at(2026, 2, 21, 0)));
    // The Perseids, seen from the north: every showing gets one.
    const Timestamp shower = at(2026, 8, 12, 23);
    // The showings fall at 23:00, 23:10 and 23:20, and each gets a star. They must still record
    // the night, because the southern claim at 23:30 follows the ordinary rule and is refused for
    // a night already taken.
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(claimShootingStar(defaults, shower + 600 * k, north, utcCalendar)) << k;
    // Not from the south, where that shower isn't seen.
    EXPECT_FALSE(claimShootingStar(defaults, shower + 1800, Sky::Place{-33, 151}, utcCalendar));
}

// The showing that claims the night's star does not wait for the disk: the
// claim holds in the process at once (no second window takes the star) and
// reaches the file on a worker, even while the workers are all busy.
TEST_F(SkyDefaults, TheNightsClaimHoldsAtOnceAndReachesTheFileLater) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    QSemaphore release;
    // With one thread, occupied by a job that waits on the semaphore, the claim's write has to
    // queue. That holds the moment between claim and write open for as long as the checks need.
    pool.setMaxThreadCount(1);
    pool.start([&release] { release.acquire(); });
    const Timestamp evening = at(2026, 2, 20, 22);
    EXPECT_TRUE(claimShootingStar(defaults, evening, north, utcCalendar));
    // The file still has no night while the next claim is refused, so the refusal comes from
    // memory.
    EXPECT_EQ(nightInFile(), std::nullopt);
    EXPECT_FALSE(claimShootingStar(defaults, evening + 60, north, utcCalendar));
    // A separate object on the same path must see the unwritten claim too, so pending values
    // belong to the file and not to one UserDefaults object.
    UserDefaults sameFile(defaults.filePath()); // another window's
    EXPECT_FALSE(claimShootingStar(sameFile, evening + 120, north, utcCalendar));
    // Must come before waitForWrites(), which would otherwise wait for a write stuck behind the
    // blocked worker. The checks above are EXPECTs, so a failure still reaches this line and the
    // one that restores the shared pool's thread count.
    release.release();
    UserDefaults::waitForWrites();
    pool.setMaxThreadCount(threads);
    EXPECT_EQ(nightInFile(), utcCalendar.dayNumber(evening));
}

TEST(SkyMotion, ShootingStarAndBirdsShowOnlyInTheirWindows) {
    const QSizeF size(1240, 400);
    struct Case {
        double age;
        bool star;
        bool birds;
    };
    const Case cases[] = {{0.9, false, false}, {1.0, false, false}, {1.4, false, true}, {1.5, true, true},
                          {2.2, true, true},   {2.31, false, true},  {10.4, false, true}, {10.5, false, false}};
    for (const Case& c : cases) {
        // Both functions take progress through a window, with the ends excluded. The star starts
        // at 1.4 s and lasts 0.9 s; the birds start at 1 s and last 9.5 s. At 10.5 s the birds'
        // progress is 9.5 / 9.5 = 1, so the flock is gone, while at 10.4 s it is about 0.99.
        EXPECT_EQ(shootingStarAt((c.age - 1.4) / 0.9, size).has_value(), c.star) << c.age;
        EXPECT_EQ(birdsAt((c.age - 1) / 9.5, size, DayPhase::day).empty(), !c.birds) << c.age;
    }
    const auto star = shootingStarAt(0.5, size);
    ASSERT_TRUE(star);
    // Halfway through, the tail is 104.16 to the right of the head and 35.84 above it, so the star
    // falls down to the left.
    EXPECT_NEAR(star->tail.x() - star->head.x(), 0.084 * 1240, 1e-9);
    EXPECT_NEAR(star->head.y() - star->tail.y(), 0.0896 * 400, 1e-9);
    EXPECT_NEAR(star->headOpacity, 0.85, 1e-12);
    // At dusk the flock flies right to left, else left to right.
    const double early = birdsAt(0.2, size, DayPhase::dusk)[0].path.elementAt(0).x;
    const double late = birdsAt(0.6, size, DayPhase::dusk)[0].path.elementAt(0).x;
    EXPECT_GT(early, late);
    EXPECT_LT(birdsAt(0.2, size, DayPhase::day)[0].path.elementAt(0).x, birdsAt(0.6, size, DayPhase::day)[0].path.elementAt(0).x);
}

TEST(SkyMotion, CloudColoursAndDrift) {
    EXPECT_EQ(cloudColor(DayPhase::dusk, false), QColor::fromRgbF(1, 0.84f, 0.8f, 0.32f));
    EXPECT_EQ(cloudColor(DayPhase::dusk, true), QColor::fromRgbF(1, 1, 1, 0.1f));
    EXPECT_EQ(cloudColor(DayPhase::dawn, false), QColor::fromRgbF(1, 0.93f, 0.9f, 0.55f));
    EXPECT_EQ(cloudColor(DayPhase::day, false), QColor::fromRgbF(1, 1, 1, 0.6f));
    const double W = 600;
    const auto start = cloudsAt(0, W);
    EXPECT_DOUBLE_EQ(start[0].puffs[0].x(), -74); // just off the left edge, faded out
    EXPECT_DOUBLE_EQ(start[0].fade, 0);
    const auto later = cloudsAt(100, W);
    // The first cloud moves one unit a second and wraps after W + 148 = 748. The second covers 140
    // in these 100 seconds from a start at 0.42 of its 696 period: 292.32 + 140 - 48 = 384.32.
    EXPECT_DOUBLE_EQ(later[0].puffs[0].x(), 100 - 74);
    EXPECT_DOUBLE_EQ(later[1].puffs[0].x(), std::fmod(140 + (W + 96) * 0.42, W + 96) - 48);
    // A full period later the first cloud is back where it was.
    EXPECT_NEAR(cloudsAt(100 + (W + 148), W)[0].puffs[0].x(), later[0].puffs[0].x(), 1e-9);
}

TEST(SkyMoon, LitShapeFollowsPhaseAndHemisphere) {
    const QRectF box(0, 0, 40, 40);
    // Both points are 12 from the centre of a disc of radius 20, one on each side of the upright
    // line that divides the moon at a quarter. South of the equator the lit side is mirrored; new
    // and full moon look alike from both.
    const QPointF leftSide(8, 20), rightSide(32, 20);
    struct Case {
        double phase;
        bool southern;
        bool left;
        bool right;
    };
    const Case cases[] = {{0.0, false, false, false}, {0.5, false, true, true},  {0.5, true, true, true},
                          {0.25, false, false, true}, {0.25, true, true, false}, {0.75, false, true, false},
                          {0.75, true, false, true}};
    for (const Case& c : cases) {
        const QPainterPath lit = moonLitPath(box, c.phase, c.southern);
        EXPECT_EQ(lit.contains(leftSide), c.left) << c.phase << " " << c.southern;
        EXPECT_EQ(lit.contains(rightSide), c.right) << c.phase << " " << c.southern;
    }
}

} // namespace
} // namespace brx::skylife_test


namespace brx::skylife_test {
namespace {

// Adds a SkyLife at 22:00 on an ordinary February night, when a single star is allowed. As a
// member of the derived class it is destroyed before the clock it reads, the defaults it points to
// and the base's wait for writes.
class SkyLifeShowing : public SkyDefaults {
  protected:
    test::FakeClock clock{at(2026, 2, 20, 22)};
    SkyLife life;
    void SetUp() override {
        life.setClock(clock);
        life.setDefaults(&defaults);
        life.setPhase(int(DayPhase::night));
        life.setNow(QDateTime::fromSecsSinceEpoch(qint64(clock.now().unixSeconds()), utc));
    }
};

TEST_F(SkyLifeShowing, AnimatesTwelveSecondsThenStandsStill) {
    life.show();
    EXPECT_TRUE(life.alive());
    EXPECT_TRUE(life.shootingStar());
    clock.advance(1);
    // Frames come twenty a second, so twelve seconds make about 240; the tolerance of one allows
    // for a tick falling on either side of the edge.
    EXPECT_NEAR(life.frameTicks(), 20, 1);
    clock.advance(11.01);
    EXPECT_FALSE(life.alive());
    const int ticks = life.frameTicks();
    EXPECT_NEAR(ticks, 240, 1);
    clock.advance(30);
    EXPECT_EQ(life.frameTicks(), ticks);
    // Once the time is up no timer may remain, or a still sky would go on waking the program.
    EXPECT_EQ(clock.pendingWaits(), 0);
    // The still frame keeps its moment.
    EXPECT_EQ(life.frameNow({100, 100}).date, life.frameNow({100, 100}).date);
    EXPECT_LT(life.frameNow({100, 100}).date.seconds, clock.now().seconds);
}

TEST_F(SkyLifeShowing, ReducedMotionNeverMovesNorTakesTheNightsStar) {
    life.setReduceMotion(true);
    life.show();
    EXPECT_TRUE(life.openedAt());
    EXPECT_FALSE(life.alive());
    EXPECT_FALSE(life.shootingStar());
    EXPECT_EQ(clock.pendingWaits(), 0);
    // The star must stay unclaimed, so that a later showing with motion can still have it.
    EXPECT_EQ(defaultsInt(defaults, "shootingStarNight"), std::nullopt);
}

TEST_F(SkyLifeShowing, NoFramesWhileTheWindowIsNotInUse) {
    life.setInUse(false);
    life.show();
    clock.advance(3);
    EXPECT_EQ(life.frameTicks(), 0);
    // Ticks resume from zero: one second in use gives about 20, with no catching up on the three
    // seconds missed.
    life.setInUse(true);
    clock.advance(1);
    EXPECT_NEAR(life.frameTicks(), 20, 1);
}

TEST_F(SkyLifeShowing, AShowingAgainRestartsTheTwelveSecondsAndTheNightKeepsOneStar) {
    life.show();
    clock.advance(6);
    life.goAway();
    EXPECT_FALSE(life.alive());
    EXPECT_FALSE(life.shootingStar());
    // The first showing would have ended six seconds from here. The check after seven fails if its
    // end is still pending and stops this showing too.
    life.show();
    EXPECT_FALSE(life.shootingStar()); // the night's star was the first showing's
    clock.advance(7);                  // past the first showing's twelve seconds
    EXPECT_TRUE(life.alive());
    clock.advance(5.01);
    EXPECT_FALSE(life.alive());
}

} // namespace
} // namespace brx::skylife_test
