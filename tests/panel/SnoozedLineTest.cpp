/*
 * Tests the line that counts cards set aside for later, from its wording to bringing a card back.
 * snoozedSummary, snoozedBackLine and snoozedEntries are checked with loops and a time passed in,
 * without a model. SnoozedLineModel is then checked over an AppModel, where changing the loops or
 * the clock decides whether the line shows. Bringing a card back clears its snooze date, focuses
 * it and so takes it off the line; the last test reaches that same path through the menu in a
 * window.
 */
#include "panel/SnoozedLine.h"

#include "tests/panel/QuietLineWindow.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "triage/SnoozeOption.h"

#include <QLocale>
#include <QQuickItem>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// 2024-06-12, a Wednesday, in New York.
Timestamp snoozedAt(int h, int mi, int days = 0) { return test::local(test::kWednesday.addDays(days), h, mi); }

// Builds the expected time with the current default locale and system zone, so it has to be called
// while SnoozedWorld's scoped ones are in place.
QString snoozedTime(Timestamp t) { return timeOfDayText(t, QLocale(), QTimeZone::systemTimeZone()); }

// Passing nullopt for until makes a card without a return date, which the summary still counts.
Loop snoozedCard(const char* id, std::optional<Timestamp> until, const char* counterpart = "Ana Lima") {
    Loop l = test::loop(q(id));
    l.counterpart = QString::fromUtf8(counterpart);
    l.title = QStringLiteral("Budget for Q3");
    l.snoozedUntil = until;
    return l;
}

// The zone and locale are members so that they are set before a test body works out its first time
// and last until it ends.
struct SnoozedWorld : ::testing::Test {
    test::ScopedTimeZone zone{"America/New_York"};
    test::ScopedLocale english;
};

TEST_F(SnoozedWorld, SummaryCountsAndTellsTheNextReturn) {
    const Timestamp now = snoozedAt(10, 0);
    // Due back on 19 June, yet marked as waiting for its person. Beside a card due on 20 June the
    // summary counts two and names the 20th.
    Loop forThem = snoozedCard("them", snoozedAt(9, 0, 7));
    forThem.setAsideForThem = now;
    struct Case {
        const char* what;
        std::vector<Loop> loops;
        bool countOnly;
        QString text;
    };
    // The wording depends on how near the return is: a bare "at" for today, "tomorrow at" for the
    // next day, and whenWords beyond that. In the second case "b" is listed last but returns
    // first, so its time is the one told.
    const std::vector<Case> cases{
        {"one today", {snoozedCard("a", snoozedAt(16, 30))}, false,
         QStringLiteral("1 for later · next back at ") + snoozedTime(snoozedAt(16, 30))},
        {"the earliest of two, tomorrow",
         {snoozedCard("a", snoozedAt(9, 0, 2)), snoozedCard("b", snoozedAt(8, 15, 1))}, false,
         QStringLiteral("2 for later · next back tomorrow at ") + snoozedTime(snoozedAt(8, 15, 1))},
        // A card waiting for its person gives no time, even when it is sooner.
        {"only for them", {forThem}, false, QStringLiteral("1 for later")},
        {"for them beside a dated one", {forThem, snoozedCard("a", snoozedAt(9, 0, 8))}, false,
         QStringLiteral("2 for later · next back ") + whenWords(snoozedAt(9, 0, 8), now, Calendar::current())},
        {"count only", {snoozedCard("a", snoozedAt(16, 30)), snoozedCard("b", snoozedAt(17, 0))}, true,
         QStringLiteral("2 for later")},
        {"no date", {snoozedCard("a", std::nullopt)}, false, QStringLiteral("1 for later")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list::snoozedSummary(c.loops, now, c.countOnly), c.text) << c.what;
}

TEST_F(SnoozedWorld, BackLinesAndMenuRows) {
    const Timestamp now = snoozedAt(10, 0);
    Loop today = snoozedCard("today", snoozedAt(16, 30), "R&D Team");
    Loop forThem = snoozedCard("them", snoozedAt(9, 0, 7), "Ana Lima");
    forThem.setAsideForThem = now;
    Loop meet = snoozedCard("meet", std::nullopt, "Priya Shah");
    meet.kind = Loop::Kind::reminder;
    meet.reminder = ReminderRef{ReminderRef::Moment::meeting, {}, {}, {}, {}};
    // Copied after meet has its reminder, because the moment is changed through that optional.
    // Neither card has a snooze date, so their back lines come from the reminder alone.
    Loop writes = meet;
    writes.id = q("writes");
    writes.reminder->moment = ReminderRef::Moment::theyWrite;
    Loop plain = snoozedCard("plain", std::nullopt);

    EXPECT_EQ(list::snoozedBackLine(today, now), QStringLiteral("Back at ") + snoozedTime(snoozedAt(16, 30)));
    EXPECT_EQ(list::snoozedBackLine(forThem, now), QStringLiteral("Back when Ana next writes"));
    EXPECT_EQ(list::snoozedBackLine(meet, now), QStringLiteral("When you next meet Priya"));
    EXPECT_EQ(list::snoozedBackLine(writes, now), QStringLiteral("When Priya next writes"));
    EXPECT_EQ(list::snoozedBackLine(plain, now), std::nullopt);

    const std::vector<list::SnoozedEntry> rows = list::snoozedEntries({today, plain}, now);
    ASSERT_EQ(rows.size(), 2u);
    // A menu reads a single & as the mark of a shortcut letter, so the title doubles it, while the
    // help is plain text and keeps one.
    EXPECT_EQ(rows[0].title, QStringLiteral("R&&D Team: ") + today.displayTitle());
    EXPECT_EQ(rows[0].help, QStringLiteral("Bring back R&D Team's card now and open it"));
    // A card with no back line gets an empty detail; the comparison accepts a null or an empty
    // string alike.
    EXPECT_EQ(rows[1].detail, QString());
}

TEST_F(SnoozedWorld, BringingBackFocusesTheCardAndEmptiesTheLine) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, snoozedAt(10, 0));
    coreState(model).setLoops({snoozedCard("a", snoozedAt(16, 30)), test::loop(q("open"))});
    SnoozedLineModel line(model);
    ASSERT_TRUE(line.shown());
    // The model holds two loops, but "open" is not snoozed and makes no entry.
    EXPECT_EQ(line.entries().size(), 1);
    line.setCountOnly(true);
    EXPECT_EQ(line.summary(), QStringLiteral("1 for later"));

    line.bringBack(q("a"));
    EXPECT_FALSE(line.shown());
    EXPECT_FALSE(coreState(model).loops()[0].snoozedUntil);
    EXPECT_EQ(coreState(model).focusedLoopID(), std::optional<QString>(q("a")));
    // The line's menu, still fading out with it, brings back nothing more.
    coreState(model).setFocusedLoopID(q("open"));
    // The focus was moved to "open" first, since a second return of "a" would go unnoticed if "a"
    // still had the focus.
    line.bringBack(q("a"));
    EXPECT_EQ(coreState(model).focusedLoopID(), std::optional<QString>(q("open")));
}

TEST_F(SnoozedWorld, ACardWhoseTimeCameLeavesTheLine) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, snoozedAt(10, 0));
    coreState(model).setLoops({snoozedCard("a", snoozedAt(10, 30))});
    SnoozedLineModel line(model);
    ASSERT_TRUE(line.shown());
    // The test moves just the clock, one minute past the return time, and the same line object
    // must notice without any change to the loops.
    test::setNow(model, snoozedAt(10, 31));
    EXPECT_FALSE(line.shown());
}

TEST_F(SnoozedWorld, ChoosingAMenuRowOnTheLineBringsTheCardBack) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, snoozedAt(10, 0));
    Loop card = snoozedCard("a", snoozedAt(16, 30), "R&D Team");
    coreState(model).setLoops({card});
    SnoozedLineModel line(model);
    // Declared after line, so it is destroyed first and its pointer to line does not outlive it.
    test::QuietLineWindow w("SnoozedLine", &line);
    ASSERT_TRUE(w.view) << w.window->error;
    QQuickItem* row = w.openMenuAt(QStringLiteral("R&&D Team: ") + card.displayTitle());
    ASSERT_TRUE(row) << "the menu shows the card, its & doubled for the menu";
    // Chosen as a press chooses it.
    QMetaObject::invokeMethod(row, "triggered");
    EXPECT_EQ(coreState(model).focusedLoopID(), std::optional<QString>(q("a")));
    EXPECT_FALSE(line.shown());
}

} // namespace
} // namespace brx
