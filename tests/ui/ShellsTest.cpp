/*
 * Checks how closed loops become the day's shells, how the shells and the clear line are worded,
 * and which sound a closing plays. The fixture builds a model over a test world, sets its clock to
 * a Wednesday noon in London and has a recorder take the sounds. The tests then write loops,
 * preferences and the cleared moment straight into the model's state, call the ui functions and
 * compare the returned value, the played names and the stored defaults. Loops get their closing
 * times as offsets from noon, so the set clock decides whether one counts as today's, yesterday's
 * or still to come.
 */
#include "ui/Shells.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "platform/UserDefaults.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/Sky.h"
#include "ui/Sounds.h"

#include "tests/support/SoundRecorder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace brx {
namespace {

using Recorder = test::SoundRecorder;

// Member order matters here. The zone must be in force before noon is worked out, and the
// directory must exist before the defaults file is named in it. Members are destroyed in reverse,
// so the model goes before the defaults its environment points to.
class Shells : public ::testing::Test {
  protected:
    test::ScopedTimeZone zone{"Europe/London"};
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    test::ModelWorld world;
    ModelHolder model;
    QStringList played;
    const Timestamp noon = test::local(test::kWednesday, 12, 0);

    void SetUp() override {
        AppModelEnv env = world.env();
        env.defaults = &defaults;
        model = makeModel(env);
        // Outside demo mode ordinary loops count and demo loops do not, which most of the tests
        // below rely on.
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        test::setNow(*model, noon);
        // The recorder writes through a pointer into this fixture, while the shared player
        // outlives it. TearDown must therefore remove the sink before the list is gone.
        Sounds::shared().setSink(std::make_unique<Recorder>(&played));
    }
    void TearDown() override { Sounds::shared().setSink(nullptr); }

    // A shell needs a done loop with a closing moment, so both are set together; the resolution
    // becomes the shell's detail, except for a kept promise.
    static Loop closed(const QString& id, Timestamp at, LoopKind kind = LoopKind::reply, const char* detail = "Sent") {
        Loop l = test::loop(id, kind);
        l.status = LoopStatus::done;
        l.closedAt = at;
        l.resolution = QString::fromUtf8(detail);
        return l;
    }
    std::vector<QString> shellIds() {
        std::vector<QString> out;
        for (const Shell& s : ui::todaysShells(*model))
            out.push_back(s.id);
        return out;
    }
};

TEST_F(Shells, EachLoopKindLeavesItsShell) {
    const std::pair<LoopKind, Shell::Kind> table[] = {
        {LoopKind::reply, Shell::Kind::scallop},    {LoopKind::followUp, Shell::Kind::snail},
        {LoopKind::review, Shell::Kind::glass},     {LoopKind::approval, Shell::Kind::glass},
        {LoopKind::question, Shell::Kind::glass},   {LoopKind::waiting, Shell::Kind::glass},
        {LoopKind::promise, Shell::Kind::pearl},    {LoopKind::handoff, Shell::Kind::glass},
        {LoopKind::recap, Shell::Kind::glass},      {LoopKind::reminder, Shell::Kind::glass},
    };
    for (const auto& [loop, shell] : table)
        EXPECT_EQ(shellKind(loop), shell) << int(loop);
    // The resolution and the title differ on purpose: the pearl's detail must come from the title,
    // not from "Kept it".
    Loop kept = closed("p", noon - 60, LoopKind::promise, "Kept it");
    kept.title = QStringLiteral("Send the deck");
    const std::optional<Shell> s = Shell::of(*model, kept, false);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, Shell::Kind::pearl);
    EXPECT_EQ(s->detail, QStringLiteral("Send the deck"));
    EXPECT_EQ(s->closedAt, noon - 60);
    EXPECT_FALSE(Shell::of(*model, test::loop("open"), true)); // not closed: no shell
}

TEST_F(Shells, TodaysShellsAreTheTwelveLatestEarliestFirstTiesInListOrder) {
    std::vector<Loop> loops;
    // Fifteen closed this morning, newest first in the list; two at one moment.
    for (int i = 0; i < 15; ++i)
        loops.push_back(closed(QStringLiteral("c%1").arg(i), noon - 60.0 * (15 - i)));
    // With these two, 17 loops qualify for 12 places, so the five earliest fall out. Both close
    // after c14 and so take the last two places.
    loops.push_back(closed(QStringLiteral("tie-a"), noon - 30));
    loops.push_back(closed(QStringLiteral("tie-b"), noon - 30));
    loops.push_back(closed(QStringLiteral("yesterday"), noon - 86400));
    loops.push_back(closed(QStringLiteral("later"), noon + 60)); // after now
    loops.push_back(test::loop(QStringLiteral("open")));
    // This closes later than any other loop that counts, so it would stand last in the list if it
    // were let in outside demo mode.
    Loop demo = closed(QStringLiteral("demo"), noon - 10);
    demo.isDemo = true;
    loops.push_back(demo);
    // Just the first fifteen are turned round. The list then runs against closing time, which
    // proves the sorting, while tie-a stays ahead of tie-b.
    std::reverse(loops.begin(), loops.begin() + 15);
    coreState(*model).setLoops(loops);

    const std::vector<QString> ids = shellIds();
    ASSERT_EQ(ids.size(), 12u);
    EXPECT_EQ(ids.front(), QStringLiteral("c5")); // c0..c4 dropped
    EXPECT_EQ(ids[9], QStringLiteral("c14"));
    EXPECT_EQ(ids[10], QStringLiteral("tie-a"));
    EXPECT_EQ(ids[11], QStringLiteral("tie-b"));

    // In demo mode only the demo loop counts.
    coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_EQ(shellIds(), std::vector<QString>{QStringLiteral("demo")});
}

TEST_F(Shells, ASayingIsTheDetailAndTimeOrClosedAt) {
    const Timestamp at = test::local(test::kWednesday, 15, 45);
    const QString time = shortTimeText(at);
    // A detail of nothing but white space counts as empty and gives way to the closing words; in
    // the next case the trailing line break is trimmed before the time is joined on.
    EXPECT_EQ((Shell{"a", Shell::Kind::glass, "Line", "  \n ", at}).saying(), QStringLiteral("Closed at ") + time);
    EXPECT_EQ((Shell{"a", Shell::Kind::glass, "Line", "Marked done\n", at}).saying(),
              QStringLiteral("Marked done · ") + time);
}

TEST_F(Shells, TheMoonLineNamesAShowerOrTheLitFraction) {
    // The Perseids peak on the night of 12 August in the north.
    EXPECT_EQ(ui::moonLine(test::local(QDate(2024, 8, 12), 23, 0), 51.5),
              QStringLiteral("the Perseids near their peak"));
    // Elsewhere the moon: a full moon from 98.5 % lit, else the rounded percentage.
    bool sawFull = false, sawPercent = false;
    const QRegularExpression percent(QStringLiteral("^the moon (\\d+)% lit$"));
    for (int day = 1; day <= 30; ++day) {
        const Timestamp at = test::local(QDate(2024, 3, day), 23, 0);
        // A shower takes the line over from the moon, so such nights say nothing about the moon's
        // wording.
        if (Sky::meteorShower(at, QTimeZone::systemTimeZone(), 51.5))
            continue;
        // The phase runs from 0 to 1 over a cycle: 0 gives 0 lit, 0.25 gives one half and 0.5
        // gives 1.
        const double lit = (1 - std::cos(2 * std::numbers::pi * Sky::moonPhase(at))) * 0.5;
        const QString line = ui::moonLine(at, 51.5);
        if (lit >= 0.985) {
            EXPECT_EQ(line, QStringLiteral("a full moon"));
            sawFull = true;
        } else {
            const QRegularExpressionMatch m = percent.match(line);
            ASSERT_TRUE(m.hasMatch()) << line.toStdString();
            // Below the full moon's limit the rounding reaches 98 at most, so 99 and 100 never
            // appear as a percentage.
            EXPECT_EQ(m.captured(1).toInt(), std::lround(lit * 100));
            sawPercent = true;
        }
    }
    // Without these two checks the loop could pass with one of the wordings never met.
    EXPECT_TRUE(sawFull);
    EXPECT_TRUE(sawPercent);
}

TEST_F(Shells, TheClearLineTellsWhenTheListWentClearWithTheSunsetOrTheSky) {
    coreState(*model).setLoops({closed(QStringLiteral("a"), noon - 600)});
    EXPECT_FALSE(ui::clearLine(*model)); // never cleared

    const Timestamp cleared = noon - 300;
    dayState(*model).setClearedAt(cleared);
    const Sky::Place place = Sky::place();
    const Sky::SunDay sun = Sky::sunDay(noon, QTimeZone::systemTimeZone(), place.latitude, place.longitude);
    // The sunset is read below, and it has a meaning only on a day when the sun both rises and
    // sets.
    ASSERT_TRUE(sun.risesAndSets);
    EXPECT_EQ(ui::clearLine(*model), QStringLiteral("Clear at %1 · sunset at %2")
                                         .arg(shortTimeText(cleared), shortTimeText(sun.sunset)));

    // After sunset the tail is the sky's phrase.
    const Timestamp late = sun.sunset + 1800;
    test::setNow(*model, late);
    EXPECT_EQ(ui::clearLine(*model), QStringLiteral("Clear at %1 · %2")
                                         .arg(shortTimeText(cleared), ui::moonLine(late, place.latitude)));

    // Yesterday's clearing, a clearing ahead of now, or no shells: no line.
    test::setNow(*model, noon);
    dayState(*model).setClearedAt(cleared - 86400);
    EXPECT_FALSE(ui::clearLine(*model));
    dayState(*model).setClearedAt(noon + 60);
    EXPECT_FALSE(ui::clearLine(*model));
    // The good moment is put back first, so that the lack of a shell is the one reason left for no
    // line.
    dayState(*model).setClearedAt(cleared);
    coreState(*model).setLoops({test::loop(QStringLiteral("open"))});
    EXPECT_FALSE(ui::clearLine(*model));
}

TEST_F(Shells, MarkingClearedKeepsTheMomentInTheDefaults) {
    ui::markCleared(*model);
    EXPECT_EQ(dayState(*model).clearedAt(), noon);
    EXPECT_EQ(defaults.doubleValue(QStringLiteral("clearedAt")), noon.seconds);
}

TEST_F(Shells, ClosingPlaysTheAllClearOnceADayThenTicks) {
    coreState(*model).setLoops(
        {test::rankedReply(QStringLiteral("a")), test::rankedReply(QStringLiteral("b"))});
    // Both must be on the list, or closing the first would already clear it and play the chord too
    // early.
    ASSERT_EQ(needsYou(*model).size(), 2u);

    closeLoop(*model, QStringLiteral("a"), QStringLiteral("Sent"), true, true);
    EXPECT_EQ(played, QStringList{QStringLiteral("tok-0")}); // the list still holds b
    closeLoop(*model, QStringLiteral("b"), QStringLiteral("Sent"), true, true);
    EXPECT_EQ(played.back(), QStringLiteral("brenvix"));
    EXPECT_EQ(dayState(*model).clearedAt(), noon);
    const qint64 today = *dayState(*model).brenvixSoundDay;
    EXPECT_EQ(defaults.integerValue(QStringLiteral("brenvixSoundDay")), today);

    // Cleared again the same day: a tick, not the chord.
    coreState(*model).mutateLoops(
        [](std::vector<Loop>& l) { l.push_back(test::rankedReply(QStringLiteral("c"))); });
    played.clear();
    closeLoop(*model, QStringLiteral("c"), QStringLiteral("Marked done"), true, true);
    // The chord in between uses up no tick number: the first tick was tok-0 and this is the next.
    EXPECT_EQ(played, QStringList{QStringLiteral("tok-1")});
}

TEST_F(Shells, TheClosingSoundChoice) {
    coreState(*model).setLoops(
        {closed(QStringLiteral("shell"), noon - 60), test::loop(QStringLiteral("open"))});
    using ui::ClosingSound;
    // A send has its own sound, but clearing the list still earns the chord.
    EXPECT_EQ(ui::closingSound(*model, QStringLiteral("shell"), true, false), ClosingSound::none);
    EXPECT_EQ(ui::closingSound(*model, QStringLiteral("shell"), true, true), ClosingSound::allClear);
    EXPECT_EQ(ui::closingSound(*model, QStringLiteral("shell"), false, false), ClosingSound::tick);
    // An open loop has left no shell and an unknown id finds no loop, so neither makes a sound.
    EXPECT_EQ(ui::closingSound(*model, QStringLiteral("open"), false, false), ClosingSound::none);
    EXPECT_EQ(ui::closingSound(*model, QStringLiteral("gone"), false, false), ClosingSound::none);

    // Muted: nothing plays, and the chord is spent for the day all the same.
    coreState(*model).mutatePrefs([](Preferences& p) { p.softSounds = false; });
    ui::playClosingSound(*model, QStringLiteral("shell"), false, true);
    EXPECT_TRUE(played.isEmpty());
    EXPECT_TRUE(dayState(*model).brenvixSoundDay);
    // Sounds are still off here, yet the choice is a tick: muting is applied when playing, not
    // when choosing.
    EXPECT_EQ(ui::closingSound(*model, QStringLiteral("shell"), false, true), ClosingSound::tick);

    // No shells today: clearing gives no chord.
    dayState(*model).brenvixSoundDay.reset();
    coreState(*model).setLoops({closed(QStringLiteral("old"), noon - 86400)});
    EXPECT_EQ(ui::closingSound(*model, QStringLiteral("old"), false, true), ClosingSound::tick);
}

} // namespace
} // namespace brx
