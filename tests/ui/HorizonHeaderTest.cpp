/*
 * Checks the horizon header at three levels: the arc functions that place the sun and moon,
 * horizonHeaderLook, which turns one set of inputs into what is drawn, and HorizonHeaderModel,
 * both alone and inside a QML window. Look tests start from inputsAt and change a few fields.
 * Model tests go through the fixture's headerAt, which sets the clock, swaps the surprise draw for
 * a recorder and gives the first words, but leaves the call to appeared to each test. Moments are
 * fixed dates in 2026 or are found from that day's phase transitions, so the day of the run does
 * not matter.
 */
#include "ui/HorizonHeader.h"
#include "ui/MoonView.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/Interaction.h"
#include "model/records/SendReport.h"
#include "platform/UserDefaults.h"
#include "tests/support/FilesAskedFor.h"
#include "tests/support/Interactions.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/DayPhase.h"
#include "ui/PaperSky.h"
#include "ui/Shells.h"
#include "ui/SkyLife.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace brx::horizonheader_test {
namespace {

// Phases, calendars and expected values are all worked out in this one zone. With the test place
// at longitude 0, clock noon also falls close to solar noon.
const QTimeZone utc = QTimeZone::utc();
const Sky::Place north{40, 0};

// Takes the parts of a UTC date in 2026. Timestamp arithmetic in these tests is in seconds, so
// adding 1800 moves half an hour on.
Timestamp utcAt(int month, int day, int hour, int minute = 0) {
    return Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(2026, month, day), QTime(hour, minute), utc).toSecsSinceEpoch()));
}

// The baseline for the look tests: a light, moving sky with no flags set. The size and text end
// matter elsewhere, since the night test repeats 600, 108 and 120 when it works out where the moon
// should be.
header::HorizonHeaderInputs inputsAt(Timestamp now) {
    header::HorizonHeaderInputs in;
    in.now = now;
    in.width = 600;
    in.height = 108;
    in.textEnd = 120;
    in.place = north;
    in.calendar = Calendar{utc};
    return in;
}

// A moment of `phase` on 10 June at the place, a minute after it begins.
Timestamp phaseMoment(DayPhase phase) {
    // Takes the first transition into the phase. The extra minute keeps the moment clear of the
    // boundary itself, where rounding could tip it into the phase before.
    for (const auto& change : dayPhaseTransitions(utcAt(6, 10, 12), north.latitude, north.longitude, utc))
        if (change.to == phase)
            return change.at + 60;
    // Reached if the day has no transition into the phase. Callers that compare the resulting
    // phase would then fail for anything but the phase at noon.
    return utcAt(6, 10, 12);
}

TEST(HorizonHeaderArcs, SunRisesPeaksAndSetsPastTheWords) {
    const Sky::SunDay sun = Sky::sunDay(utcAt(6, 10, 12), utc, north.latitude, north.longitude);
    // The span is the length of daylight, so sunrise − span is progress −1 and sunset + span is
    // progress 2, both well outside the arc.
    const double W = 600, H = 108, span = sun.sunset - sun.sunrise;
    // Before sunrise its x stays at the sunrise place, its y follows the
    // sine below the edge (progress held at −0.08).
    const QPointF before = header::sunCentre(sun, sun.sunrise - span, W, H, 0);
    EXPECT_DOUBLE_EQ(before.x(), 0.66 * W);
    // With H = 108 this is 104 − 74 · sin(−0.08π), about 104 + 18.4 = 122.4, which lies below the
    // 108 edge and so out of sight.
    EXPECT_DOUBLE_EQ(before.y(), (H - 4) - (H - 34) * std::sin(std::numbers::pi * -0.08));
    EXPECT_GT(before.y(), H);
    const QPointF noon = header::sunCentre(sun, sun.sunrise + span / 2, W, H, 0);
    // Halfway through the day x is 396 + (204 − 30) · 0.5 = 483, and the sine is 1, so y is 104 −
    // 74 = 30. The y check allows a tiny error because it passes through the sine.
    EXPECT_DOUBLE_EQ(noon.x(), 0.66 * W + (0.34 * W - 30) * 0.5);
    EXPECT_NEAR(noon.y(), 30, 1e-9);
    const QPointF after = header::sunCentre(sun, sun.sunset + span, W, H, 0);
    // After sunset x is held at the right end, 570, while y has gone below the edge again.
    EXPECT_DOUBLE_EQ(after.x(), W - 30);
    EXPECT_GT(after.y(), H);
    // Long words push it right, never beyond W − 30.
    EXPECT_DOUBLE_EQ(header::sunCentre(sun, sun.sunrise, W, H, 480).x(), 516);
    // Words ending at 480 put the sunrise at 516, 36 points further on. The same gap after 590
    // would give 626, so the limit of 570 takes over.
    EXPECT_DOUBLE_EQ(header::sunCentre(sun, sun.sunrise, W, H, 590).x(), W - 30);
    // The moon: 40 points past the words, highest at the middle of its arc.
    EXPECT_DOUBLE_EQ(header::moonCentre(0, W, H, 0).x(), 0.62 * W);
    // 400 + 40 = 440 is past the moon's usual start of 0.62 · 600 = 372, so the words decide.
    // Words ending at 0 leave it at 372, and 590 + 40 = 630 is held to 570.
    EXPECT_DOUBLE_EQ(header::moonCentre(0, W, H, 400).x(), 440);
    EXPECT_DOUBLE_EQ(header::moonCentre(0, W, H, 590).x(), W - 30);
    // Here that is 92 − 64 = 28.
    EXPECT_NEAR(header::moonCentre(0.5, W, H, 0).y(), 28, 1e-9); // (H − 16) − (H − 44)
    EXPECT_DOUBLE_EQ(header::sunriseDrop(H, 60), H - 60 + 30);
}

// Each row is compared with the palette functions themselves, so a change of colours does not
// break this test but a wrong choice of phase or scheme does.
TEST(HorizonHeaderLooks, ChoicesFollowThePhase) {
    struct Case {
        DayPhase phase;
        bool dark;
        header::SkyBody body;
        bool horizonLine;
    };
    // Day appears twice because the scheme alone decides the horizon line there: dark has it,
    // light does not. Night is absent since its body depends on the moon, which the next test
    // follows.
    const Case cases[] = {{DayPhase::dawn, false, header::SkyBody::sun, false},
                          {DayPhase::day, false, header::SkyBody::sun, false},
                          {DayPhase::day, true, header::SkyBody::sun, true},
                          {DayPhase::dusk, false, header::SkyBody::sun, false}};
    for (const Case& c : cases) {
        header::HorizonHeaderInputs in = inputsAt(phaseMoment(c.phase));
        in.dark = c.dark;
        const header::HorizonHeaderLook look = header::horizonHeaderLook(in);
        // The sky phase and the day phase are separate scales. Ink follows the sky phase and the
        // sun's colours follow the day phase, so each expectation is taken from its own scale.
        const SkyPhase sky = skyPhaseAt(in.now, north.latitude, north.longitude, utc);
        EXPECT_EQ(look.dayPhase, c.phase);
        EXPECT_EQ(look.skyPhase, sky);
        EXPECT_EQ(look.ink, Paper::seaGradient(c.dark, false, sky)) << int(c.phase);
        EXPECT_EQ(look.whiteInk, c.dark || sky == SkyPhase::dusk || sky == SkyPhase::night) << int(c.phase);
        EXPECT_EQ(look.body, c.body) << int(c.phase);
        EXPECT_EQ(look.sun.core, sunColors(c.dark, c.phase).core) << int(c.phase);
        EXPECT_EQ(look.sun.glow, sunColors(c.dark, c.phase).glow) << int(c.phase);
        EXPECT_EQ(look.horizonLine, c.horizonLine) << int(c.phase);
        EXPECT_EQ(look.sky.size(), 3u);
        // This value carries the moon's phase in words, so it stays empty while the sun is the
        // body.
        EXPECT_TRUE(look.accessibleValue.isEmpty());
        EXPECT_FALSE(look.sea);
        EXPECT_DOUBLE_EQ(look.bottomPadding, 0);
    }
}

TEST(HorizonHeaderLooks, NightShowsTheMoonWhileItIsUp) {
    // Every half hour of a night: the moon when its arc says it is up, with
    // its phase told as the header's value; else nothing.
    int up = 0, down = 0;
    // Eight moments, from 23:00 to 02:30; the end at 03:00 is not included.
    for (Timestamp t = utcAt(6, 10, 23); t < utcAt(6, 11, 3); t = t + 1800) {
        const header::HorizonHeaderLook look = header::horizonHeaderLook(inputsAt(t));
        ASSERT_EQ(look.dayPhase, DayPhase::night);
        // An empty result means the moon is down. Otherwise the value is its progress along the
        // arc, which moonCentre turns into a position.
        const std::optional<double> arc = moonArc(t, north.latitude, north.longitude, utc);
        if (arc) {
            ++up;
            EXPECT_EQ(look.body, header::SkyBody::moon);
            EXPECT_EQ(look.bodyAt, header::moonCentre(*arc, 600, 108, 120));
            EXPECT_EQ(look.accessibleValue, Sky::moonWords(Sky::moonPhase(t)));
            EXPECT_FALSE(look.southern);
        } else {
            ++down;
            EXPECT_EQ(look.body, header::SkyBody::none);
            EXPECT_TRUE(look.accessibleValue.isEmpty());
        }
    }
    EXPECT_GT(up + down, 0);
    // Down under the lit side turns.
    for (int d = 1; d <= 30; ++d) {
        // The moon is not up at this hour on every date, so June is searched night by night and
        // the loop stops at the first one that shows it.
        header::HorizonHeaderInputs in = inputsAt(utcAt(6, d, 1));
        in.place = {-33.9, 18.4};
        const header::HorizonHeaderLook look = header::horizonHeaderLook(in);
        if (look.body == header::SkyBody::moon) {
            EXPECT_TRUE(look.southern);
            break;
        }
    }
}

TEST(HorizonHeaderLooks, StillWaterAndWordsOnly) {
    // Still water: no sun, moon or horizon line, the sea below and its room.
    for (const Timestamp t : {phaseMoment(DayPhase::day), utcAt(6, 11, 1)}) {
        header::HorizonHeaderInputs in = inputsAt(t);
        // A dark day would otherwise draw the horizon line, as the table of phases shows, so its
        // absence here is the work of still water. The moment at 01:00 does the same for the moon.
        in.dark = true;
        in.stillWater = true;
        const header::HorizonHeaderLook look = header::horizonHeaderLook(in);
        EXPECT_EQ(look.body, header::SkyBody::none);
        EXPECT_FALSE(look.horizonLine);
        EXPECT_TRUE(look.accessibleValue.isEmpty());
        EXPECT_TRUE(look.sea);
        EXPECT_DOUBLE_EQ(look.bottomPadding, 128);
        EXPECT_EQ(look.seaSky, stillWaterSky(t, true, false, north, utc));
    }
    // Words only: no sky, no sea, but the sea's room all the same.
    header::HorizonHeaderInputs in = inputsAt(phaseMoment(DayPhase::day));
    // Words only wins over still water for everything drawn, yet the padding still follows still
    // water, so the layout keeps the same 128 points with or without the sea.
    in.wordsOnly = true;
    in.stillWater = true;
    in.dark = true;
    const header::HorizonHeaderLook look = header::horizonHeaderLook(in);
    EXPECT_TRUE(look.sky.empty());
    EXPECT_EQ(look.haze, SkyWash{});
    EXPECT_EQ(look.body, header::SkyBody::none);
    EXPECT_FALSE(look.horizonLine);
    EXPECT_FALSE(look.sea);
    EXPECT_DOUBLE_EQ(look.bottomPadding, 128);
}

TEST(HorizonHeaderLooks, FreshlyClearedWaterIsSeenGoingOut) {
    const Timestamp now = phaseMoment(DayPhase::day);
    struct Case {
        std::optional<Timestamp> clearedAt;
        bool out;
    };
    // The boundary is six seconds: at 5.9 the water does not yet start out, and at exactly 6 it
    // does. With no clearing time it starts out, just as it does long after a clearing.
    for (const Case& c : {Case{std::nullopt, true}, Case{now - 5.9, false}, Case{now - 6, true}, Case{now - 600, true}}) {
        header::HorizonHeaderInputs in = inputsAt(now);
        in.stillWater = true;
        in.clearedAt = c.clearedAt;
        EXPECT_EQ(header::horizonHeaderLook(in).seaStartsOut, c.out);
    }
}

TEST(HorizonHeaderLooks, FireworksAtTheTurnOfTheYear) {
    EXPECT_TRUE(header::horizonHeaderLook(inputsAt(Timestamp::fromUnixSeconds(
                                              double(QDateTime(QDate(2026, 12, 31), QTime(23, 55), utc).toSecsSinceEpoch()))))
                    .fireworks);
    // Ten past midnight in June shows that being close to midnight is not enough; the date counts
    // too.
    EXPECT_FALSE(header::horizonHeaderLook(inputsAt(utcAt(6, 11, 0, 10))).fireworks);
}

// Members are built in the order written and destroyed in reverse. The directory must therefore
// come before the defaults that keep a file in it, and the model comes last of those it depends
// on, so that it goes before the defaults and the world.
class HorizonHeaderShowing : public ::testing::Test {
  protected:
    // Declared first, so the zone is in force before any other member is built. placePhase reckons
    // in UTC, and the header has to agree with it about the day and its phases.
    test::ScopedTimeZone zone{"UTC"};
    QTemporaryDir dir;
    // A new fixture and directory for each test means that no stored sunrise day carries over from
    // one test to another.
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    test::ModelWorld world;
    ModelHolder model;
    std::vector<std::tuple<bool, bool>> draws; // still water, sea only
    // What the recorder returns for each draw until a test changes it; it is not used up. Empty
    // stands for a draw that brings no visitor.
    std::optional<Surprise> next;

    // Each call makes a new model, but the defaults stay the same, which is how a second header in
    // one test can see what the first one stored.
    std::unique_ptr<HorizonHeaderModel> headerAt(Timestamp now, HorizonHeaderModel::Given given = {}) {
        AppModelEnv env = world.env();
        env.defaults = &defaults;
        model = makeModel(env);
        test::setNow(*model, now);
        auto h = std::make_unique<HorizonHeaderModel>(*model);
        // Replaced before the first give, because giving still water can itself draw. From here on
        // no draw is left to chance, and each one is recorded.
        h->setDraw([this](Timestamp, DayPhase, bool still, bool noBirds) {
            draws.emplace_back(still, noBirds);
            return next;
        });
        h->give(std::move(given));
        return h;
    }
    static HorizonHeaderModel::Given morning() {
        HorizonHeaderModel::Given g;
        g.morning = true;
        return g;
    }
    // Uses Sky::place() rather than the fixed northern place, because these tests hand the header
    // model no place of its own. The moment is two minutes past the transition, with noon as the
    // fallback.
    Timestamp placePhase(DayPhase phase, int day = 10) {
        const Sky::Place place = Sky::place();
        for (const auto& change : dayPhaseTransitions(utcAt(6, day, 12), place.latitude, place.longitude, utc))
            if (change.to == phase)
                return change.at + 120;
        return utcAt(6, day, 12);
    }
};

TEST_F(HorizonHeaderShowing, SunRisesOnceADayOnAMorningShowing) {
    auto first = headerAt(placePhase(DayPhase::day), morning());
    first->appeared();
    EXPECT_EQ(first->rises(), 1);
    // The stored key is what marks the day as used, and the next header is held back by it.
    EXPECT_TRUE(defaultsInt(defaults, "sunRoseOn"));
    // A second showing that day does not raise it again.
    auto second = headerAt(placePhase(DayPhase::day) + 600, morning());
    second->appeared();
    EXPECT_EQ(second->rises(), 0);
    // At dusk it never rises, and the day is not used up.
    defaults.remove(QStringLiteral("sunRoseOn"));
    // The key was removed first; otherwise the count of 0 would only show that the day had been
    // used up already.
    auto dusk = headerAt(placePhase(DayPhase::dusk), morning());
    dusk->appeared();
    EXPECT_EQ(dusk->rises(), 0);
    EXPECT_FALSE(defaultsInt(defaults, "sunRoseOn"));
    // Without the morning flag, or with the words alone, or under reduced
    // motion: no sunrise either.
    for (int k = 0; k < 3; ++k) {
        // Pass 0 drops the morning flag, pass 1 shows the words alone and pass 2 reduces motion.
        // Nothing has stored a sunrise since the key was removed, so each 0 comes from the
        // condition under test.
        HorizonHeaderModel::Given g = morning();
        g.morning = k != 0;
        g.wordsOnly = k == 1;
        auto h = headerAt(placePhase(DayPhase::dawn, 11));
        h->setReduceMotion(k == 2);
        h->give(g);
        h->appeared();
        EXPECT_EQ(h->rises(), 0) << k;
    }
    // The morning flag turning on later raises it.
    auto later = headerAt(placePhase(DayPhase::dawn, 11));
    later->appeared();
    EXPECT_EQ(later->rises(), 0);
    // The sunrise is considered again when new values are given after the header has appeared, not
    // just at the moment of appearing.
    later->give(morning());
    EXPECT_EQ(later->rises(), 1);
}

TEST_F(HorizonHeaderShowing, SunDipsOnClickUnlessMotionIsReduced) {
    auto h = headerAt(placePhase(DayPhase::day));
    h->setWidth(600);
    h->appeared();
    ASSERT_TRUE(h->sunShown());
    h->sunClicked();
    h->sunClicked();
    // Each click counts by itself, even when the second follows at once. Reduced motion then
    // leaves the count at 2 rather than resetting it.
    EXPECT_EQ(h->dips(), 2);
    h->setReduceMotion(true);
    h->sunClicked();
    EXPECT_EQ(h->dips(), 2);
}

TEST_F(HorizonHeaderShowing, SurprisesOfTheShowingAndOfTheStillSea) {
    next = Surprise::birds;
    auto h = headerAt(placePhase(DayPhase::day));
    h->appeared();
    // A single draw so far: the give inside headerAt had no still water and drew nothing, so this
    // one came from appeared.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], std::make_tuple(false, false));
    EXPECT_TRUE(h->birds());
    EXPECT_EQ(h->seaSurprise(), -1); // birds stay in the sky
    // The sea turning still draws a sea-only visitor; an empty draw keeps
    // the old surprise.
    next = std::nullopt;
    HorizonHeaderModel::Given still;
    still.stillWater = true;
    h->give(still);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1], std::make_tuple(true, true));
    EXPECT_EQ(h->surprise(), Surprise::birds);
    // Still water has to go off first, because it is the change from off to on that draws; giving
    // the same still values twice would not count as a turn.
    h->give({});
    next = Surprise::dolphin;
    h->give(still);
    EXPECT_EQ(h->surprise(), Surprise::dolphin);
    EXPECT_EQ(h->seaSurprise(), int(Surprise::dolphin));
    // Turning it off keeps the surprise and draws nothing.
    h->give({});
    // Three in all: one for the appearance and one for each of the two turns to still water.
    EXPECT_EQ(draws.size(), 3u);
    EXPECT_EQ(h->surprise(), Surprise::dolphin);
}

TEST_F(HorizonHeaderShowing, FollowsTheModelsClockAndTheHostsWords) {
    auto h = headerAt(placePhase(DayPhase::day));
    QSignalSpy changed(h.get(), &HorizonHeaderModel::changed);
    HorizonHeaderModel::Given g;
    g.title = QStringLiteral("Good morning");
    g.subtitle = QStringLiteral("3 to answer");
    g.topInset = 24;
    g.wordsWidth = 300;
    h->give(g);
    EXPECT_EQ(h->accessibleName(), QStringLiteral("Good morning, 3 to answer"));
    EXPECT_DOUBLE_EQ(h->bandHeight(), 108);
    // The limit is the given width less 32, so 300 leaves 268. Without a given width it is −1,
    // meaning no limit, as checked at the end.
    EXPECT_DOUBLE_EQ(h->wordsLimit(), 268);
    const Timestamp later = placePhase(DayPhase::night);
    // Nothing is given to the header here; it picks up the new phase from the model's clock by
    // itself.
    test::setNow(*model, later);
    EXPECT_EQ(h->look().dayPhase, DayPhase::night);
    EXPECT_GT(changed.count(), 1);
    g.wordsWidth.reset();
    h->give(g);
    EXPECT_DOUBLE_EQ(h->wordsLimit(), -1);
}


// The header's QML re-binds on each `changed`: it is told only when what is
// drawn moved, yet never misses a new moment, a new look or new words.
TEST_F(HorizonHeaderShowing, TellsChangesOnlyWhenWhatIsDrawnMoved) {
    const Timestamp day = placePhase(DayPhase::day);
    auto h = headerAt(day);
    h->setWidth(1100);
    h->setTextEnd(180);
    QSignalSpy changed(h.get(), &HorizonHeaderModel::changed);
    // A second signal, for what the view itself sets: width, scheme and reduced motion. It tells
    // of a value that differs even if the drawing stays the same, which is why the two counts part
    // ways in the steps.
    QSignalSpy viewSet(h.get(), &HorizonHeaderModel::viewSet);
    HorizonHeaderModel::Given words;
    words.title = QStringLiteral("Good afternoon");
    struct Step {
        const char* what;
        std::function<void()> act;
        int changes;
        int viewSets;
    };
    // The order matters, as each step starts from the state the last one left. Repeating the width
    // relies on the 1100 set above, and repeating the words relies on the step just before it.
    const Step steps[] = {
        {"a tick at the same moment", [&] { emit coreState(*model).shownNowChanged(); }, 0, 0},
        {"a new minute", [&] { test::setNow(*model, day + 60); }, 1, 0},
        {"the same width again", [&] { h->setWidth(1100); }, 0, 0},
        {"a new width moves the sun", [&] { h->setWidth(900); }, 1, 1},
        {"reduced motion draws nothing new", [&] { h->setReduceMotion(true); }, 0, 1},
        {"the dark scheme", [&] { h->setDark(true); }, 1, 1},
        {"new words with the same look", [&] { h->give(words); }, 1, 0},
        {"the same words again", [&] { h->give(words); }, 0, 0},
        {"a showing without a visitor", [&] { h->appeared(); }, 0, 0},
        {"a showing with birds", [&] { next = Surprise::birds; h->appeared(); }, 1, 0},
    };
    for (const Step& step : steps) {
        // Both spies are emptied so that each count belongs to one step alone.
        changed.clear();
        viewSet.clear();
        step.act();
        EXPECT_EQ(changed.count(), step.changes) << step.what;
        EXPECT_EQ(viewSet.count(), step.viewSets) << step.what;
    }
    // The timestamp holds fractional seconds while QDateTime holds whole milliseconds, so the
    // expected value is rounded, not cut off.
    EXPECT_EQ(h->now().toMSecsSinceEpoch(), qint64(std::llround((day + 60).unixSeconds() * 1000)));
    EXPECT_DOUBLE_EQ(h->width(), 900);
    EXPECT_TRUE(h->dark());
    EXPECT_EQ(h->title(), QStringLiteral("Good afternoon"));
}

// The still sea's bottle floats only beside today's shells.
TEST_F(HorizonHeaderShowing, TheBottleWashesUpOnlyBesideShells) {
    HorizonHeaderModel::Given still;
    still.stillWater = true;
    auto h = headerAt(placePhase(DayPhase::day), still);
    coreState(*model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.firstDay.reset();
    });
    // With a hundred done the bottle is already due. The shell given further down is then the one
    // thing that changes between the empty result and the found one.
    listState(*model).setInteractions(test::hundredDone());
    EXPECT_TRUE(h->bottle().isEmpty()) << "no shells";
    Shell shell;
    shell.id = QStringLiteral("s1");
    still.shells = {shell};
    h->give(still);
    EXPECT_EQ(h->bottle().value(QStringLiteral("id")).toString(), QStringLiteral("done100"));
}

using test::madeOf;

// A window that shows the header it is given.
constexpr const char* kHeaderWindow = R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 600; height: 400; visible: true
    required property HorizonHeaderModel header
    HorizonHeader { width: 600; header: win.header }
})";

// A header of words alone reads neither the sky's file nor the still
// water's; the sky comes once it shows, its sun taking taps, and the still
// water fades in as the list clears.
TEST_F(HorizonHeaderShowing, TheSkyAndTheWaterComeFromTheirFilesWhenFirstShown) {
    HorizonHeaderModel::Given words;
    words.wordsOnly = true;
    auto h = headerAt(placePhase(DayPhase::day), words);
    // Declared before the window so that it outlives the engine, which does not take ownership of
    // its interceptors.
    test::FilesAskedFor files;
    test::QmlWindow shown(kHeaderWindow,
                          {{QStringLiteral("header"), QVariant::fromValue(h.get())}},
                          [&](QQmlEngine& engine) { engine.addUrlInterceptor(&files); });
    ASSERT_TRUE(shown.window) << shown.error;
    // Shows that the recorder does see file requests; without this the checks that three files
    // were not asked for would prove nothing.
    ASSERT_TRUE(files.asked(QStringLiteral("HorizonHeader.qml")));
    for (const char* file : {"HorizonSky.qml", "HorizonShore.qml", "ShoreScene.qml"})
        EXPECT_FALSE(files.asked(QString::fromLatin1(file))) << file;

    h->give({});
    ASSERT_EQ(madeOf(shown.window, "HorizonSky").size(), 1u);
    ASSERT_TRUE(h->sunShown());
    shown.layOut();
    // The body's position is in the header's coordinates. They serve as window coordinates because
    // the header sits at the window's top left corner.
    QTest::mouseClick(shown.window, Qt::LeftButton, {}, QPointF(h->bodyX(), h->bodyY()).toPoint());
    EXPECT_EQ(h->dips(), 1);
    EXPECT_TRUE(madeOf(shown.window, "HorizonShore").empty());

    HorizonHeaderModel::Given still;
    still.stillWater = true;
    h->give(still);
    ASSERT_TRUE(h->sea());
    const std::vector<QObject*> shores = madeOf(shown.window, "HorizonShore");
    ASSERT_EQ(shores.size(), 1u);
    auto* shore = qobject_cast<QQuickItem*>(shores.front());
    ASSERT_TRUE(shore);
    // Must be read straight after the give, before the event loop has run the fade to its end. The
    // wait that follows then allows up to two seconds for full opacity.
    EXPECT_LT(shore->opacity(), 1) << "the water fades in";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shore->opacity() == 1; }, 2000));
    EXPECT_EQ(shore->property("sky").toList(), h->seaSky());
    // A read bottle is the header's to remember.
    QSignalSpy changed(h.get(), &HorizonHeaderModel::changed);
    const QVariantMap bottle{{QStringLiteral("id"), QStringLiteral("b1")}};
    // The method is looked up by name and argument type at run time. If openBottle stopped taking
    // a QVariantMap this would still compile, and the missing change signal would be the sign of
    // it.
    QMetaObject::invokeMethod(shore, "openBottle", Q_ARG(QVariantMap, bottle));
    EXPECT_EQ(changed.count(), 1);
    // A QML warning, such as a broken binding, fails the test even when the checks above passed.
    for (const QString& w : shown.warnings)
        ADD_FAILURE() << w.toStdString();
}

// The moon's help is its phase in words, shown under the pointer.
TEST_F(HorizonHeaderShowing, TheMoonTellsItsPhaseUnderThePointer) {
    std::unique_ptr<HorizonHeaderModel> h;
    // Tries each half hour from 23:00 to 03:30 and keeps the first header whose moon is up. If
    // none is, the last header is kept and the assertion below stops the test.
    for (Timestamp t = utcAt(6, 10, 23); t < utcAt(6, 11, 4); t = t + 1800) {
        h = headerAt(t);
        if (h->moonShown())
            break;
    }
    ASSERT_TRUE(h && h->moonShown());
    ASSERT_FALSE(h->moonLabel().isEmpty());
    test::QmlWindow shown(kHeaderWindow,
                          {{QStringLiteral("header"), QVariant::fromValue(h.get())}});
    ASSERT_TRUE(shown.window) << shown.error;
    shown.layOut();
    const QList<MoonView*> moons = shown.window->findChildren<MoonView*>();
    ASSERT_EQ(moons.size(), 1);
    // Finds the tip by its properties, not by type: a child of the moon that has a shown property
    // and whose text is the moon's label. An empty label could match the wrong child, hence the
    // check above.
    const auto tip = [&]() -> QObject* {
        for (QObject* child : moons.front()->children())
            if (child->property("shown").isValid() && child->property("text").toString() == h->moonLabel())
                return child;
        return nullptr;
    };
    ASSERT_TRUE(tip());
    EXPECT_FALSE(tip()->property("shown").toBool());
    QTest::mouseMove(shown.window, QPointF(h->bodyX(), h->bodyY()).toPoint());
    // Waits instead of checking at once, so a tip that opens after a short delay still passes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip()->property("shown").toBool(); }, 1000));
    for (const QString& w : shown.warnings)
        ADD_FAILURE() << w.toStdString();
}

// What the header reads from the model besides the clock reaches it while it
// shows: the glass look turning on keeps a header of words alone to one line.
TEST_F(HorizonHeaderShowing, FollowsTheGlassLookWhileItShows) {
    HorizonHeaderModel::Given g;
    g.wordsOnly = true;
    auto h = headerAt(placePhase(DayPhase::day), g);
    coreState(*model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
    // Lets any queued notice of the first change arrive before the spy exists, so that what it
    // counts belongs to the second change.
    QCoreApplication::processEvents();
    ASSERT_FALSE(h->titleOneLine());
    QSignalSpy changed(h.get(), &HorizonHeaderModel::changed);
    // All three are set in one edit, so the result does not rest on the defaults of the other two.
    coreState(*model).mutatePrefs([](Preferences& p) {
        p.glassSea = true;
        p.simpleWindow = false;
        p.classicLook = false;
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(h->titleOneLine());
    EXPECT_GE(changed.count(), 1);
}

// A screen reader meets the header's two lines once, as one element that
// names both; the lines themselves are not read out a second time.
TEST_F(HorizonHeaderShowing, AScreenReaderMeetsTheWordsOnceAsOneElement) {
    HorizonHeaderModel::Given g;
    g.title = QStringLiteral("Good morning, Ana");
    g.subtitle = QStringLiteral("3 replies waiting");
    auto h = headerAt(placePhase(DayPhase::day), g);
    test::QmlWindow shown(kHeaderWindow, {{QStringLiteral("header"), QVariant::fromValue(h.get())}});
    ASSERT_TRUE(shown.window) << shown.error;
    shown.layOut();
    QStringList named;
    // A std::function rather than auto, because the lambda has to call itself by name.
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (!node)
            return;
        const QString name = node->text(QAccessible::Name);
        // An element that names both lines matches once. If the lines were also exposed on their
        // own, they would add entries and the joined text would contain a bar.
        if (name.contains(QStringLiteral("Ana")) || name.contains(QStringLiteral("replies")))
            named << name;
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(shown.window));
    EXPECT_EQ(named.join(QStringLiteral(" | ")).toStdString(), "Good morning, Ana, 3 replies waiting");
}

} // namespace
} // namespace brx::horizonheader_test

