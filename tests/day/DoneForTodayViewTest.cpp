// The done-for-today views' C++ side: the row labels, the sections and their
// more lines, the overnight row, and when the closed-day line shows.

#include "day/DoneForTodayView.h"
#include "day/DayClosed.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "ui/Paper.h"
#include "ui/PaperColors.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// The month is fixed at March 2025: sheetAt(4, 17) is Tuesday the 4th at 17:00 and sheetAt(10, 8,
// 45) is the Monday after. The moment is a local one, so a test that sets a time zone does so
// before its first call.
Timestamp sheetAt(int d, int h, int mi = 0) {
    return test::local(QDate(2025, 3, d), h, mi);
}

// Without further arguments the card is a Gmail reply. The address is set only when one is given,
// so the other cards keep whatever the fixture put there.
Loop sheetCard(const char* id, const char* title, const char* who, const char* email = nullptr,
               LoopKind kind = LoopKind::reply, LoopSource source = LoopSource::gmail) {
    Loop l = test::loop(q(id), kind, source);
    l.title = QString::fromUtf8(title);
    l.counterpart = QString::fromUtf8(who);
    if (email) l.counterpartEmail = QString::fromUtf8(email);
    return l;
}

TEST(DayCloseRowLabel, NamesThePersonUnlessTheTitleDoes) {
    struct Case {
        Loop card;
        const char* label;
    };
    // A capital at the start of the title is lowered after the name unless something marks it as
    // belonging there: the person's surname (d), the address's domain (e), a digit in the word
    // (h), a colon after it (i), or the same capitalised word again later (k). The ending of the
    // domain does not count, so "Example" is lowered in f, and a lower-case repeat confirms an
    // ordinary word in j. An agent's card (a) and a card without a person (m) show the title
    // alone.
    const Case cases[] = {
        {sheetCard("a", "Fix the flaky test", "Ana Lima", nullptr, LoopKind::question,
                   LoopSource::claudeCode),
         "Fix the flaky test"},
        {sheetCard("b", "Lunch with Ana on Friday", "Ana Lima"), "Lunch with Ana on Friday"},
        {sheetCard("c", "Budget for the offsite", "Ana Lima"), "Ana · budget for the offsite"},
        {sheetCard("d", "Lima office move", "Ana Lima"), "Ana · Lima office move"},
        {sheetCard("e", "Northwind renewal", "Ana Lima", "ana@mail.northwind.example"),
         "Ana · Northwind renewal"},
        {sheetCard("f", "Example pricing", "Ana Lima", "ana@northwind.example"), "Ana · example pricing"},
        {sheetCard("g", "iPhone app launch", "Ana Lima"), "Ana · iPhone app launch"},
        {sheetCard("h", "Q3 numbers", "Ana Lima"), "Ana · Q3 numbers"},
        {sheetCard("i", "Review: the export", "Ana Lima"), "Ana · Review: the export"},
        {sheetCard("j", "Notes and notes again", "Ana Lima"), "Ana · notes and notes again"},
        {sheetCard("k", "Report on the Report", "Ana Lima"), "Ana · Report on the Report"},
        {sheetCard("l", "A quick question", "Ana Lima"), "Ana · a quick question"},
        {sheetCard("m", "Budget", ""), "Budget"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(day::dayCloseRowLabel(c.card), q(c.label)) << c.card.title.toStdString();
}

TEST(DayCloseSheet, ListsFiveRowsAndCountsTheRestLeavingOutEmptySections) {
    const test::ScopedTimeZone zone("America/Los_Angeles");
    const test::ScopedLocale locale;
    // The argument is the full number of rows, not the number left over: with five shown, 7 gives
    // 2 more, and 5 gives no line.
    EXPECT_EQ(day::dayCloseMoreLine(7), q("and 2 more"));
    EXPECT_EQ(day::dayCloseMoreLine(6), q("and 1 more"));
    EXPECT_EQ(day::dayCloseMoreLine(5), QString());

    test::ActingModel acting(sheetAt(4, 17));
    day::DayClosePlan plan;
    // The seven nudges share one id on purpose or not at no cost: the section counts entries, so
    // it still shows five rows and "and 2 more".
    for (int i = 0; i < 7; ++i)
        plan.nudges.push_back({sheetCard("n", "Signed lease", "Priya Raman"), sheetAt(10, 8, 45)});
    // This is the next morning, and the overnight row below shows it as a bare "8:45"; the nudge
    // six days away carries its weekday, "Mon 8:45".
    plan.asksAt = sheetAt(5, 8, 45);
    plan.overnight.push_back(
        AgentWork{LoopSource::codex, q("billing-service"), sheetAt(4, 16), sheetAt(4, 17)});
    const QVariantList sections = day::dayCloseSections(*acting.model, plan);
    // Only the nudges and the overnight work were filled in, so the plan's other parts must give
    // no section, not one with an empty list. The indexes below rely on this count, hence the
    // assertion.
    ASSERT_EQ(sections.size(), 2);
    const QVariantMap nudges = sections[0].toMap();
    EXPECT_EQ(nudges[q("title")].toString(), q("Waiting on others"));
    EXPECT_EQ(nudges[q("rows")].toList().size(), 5);
    EXPECT_EQ(nudges[q("more")].toString(), q("and 2 more"));
    const QVariantMap row = nudges[q("rows")].toList()[0].toMap();
    EXPECT_EQ(row[q("label")].toString(), q("Priya · signed lease"));
    EXPECT_EQ(row[q("detail")].toString(), q("nudge Mon 8:45"));
    const QVariantMap overnight = sections[1].toMap()[q("rows")].toList()[0].toMap();
    EXPECT_EQ(sections[1].toMap()[q("title")].toString(), q("Overnight"));
    EXPECT_EQ(overnight[q("label")].toString(), q("Codex keeps on billing-service"));
    EXPECT_EQ(overnight[q("detail")].toString(), q("asks you 8:45"));

    // An empty plan follows the same rule all the way down: no sections, rather than headings
    // without rows.
    EXPECT_TRUE(day::dayCloseSections(*acting.model, day::DayClosePlan{}).isEmpty());
}

TEST(DayCloseLogo, ACardWithoutALogoShowsTheMarkInTheSeaOfTheLightLook) {
    const test::ScopedTimeZone zone("America/Los_Angeles");
    test::ActingModel acting(sheetAt(4, 17));
    day::DayClosePlan plan;
    // A hand-added card with no address has nothing to take a logo from, so its row's asset is
    // expected to be empty.
    plan.moves.push_back(sheetCard("m", "Lunch next week", "Ann Smith", nullptr, LoopKind::reply, LoopSource::added));
    const QVariantList sections = day::dayCloseSections(*acting.model, plan);
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].toMap()[q("rows")].toList()[0].toMap()[q("asset")].toString(), QString());

    // The tile is drawn in the light look, whatever the app's look.
    const auto sea = [](bool dark, bool contrast) {
        // The expected colour is resolved from the palette instead of being written out, so a
        // change of the sea colour does not break the test; only a change of look does.
        return toQColor(Paper::resolve(Paper::Role::sea, Paper::Look{.dark = dark, .highContrast = contrast}));
    };
    EXPECT_EQ(day::DoneForTodayView::markColor(false), sea(false, false));
    EXPECT_EQ(day::DoneForTodayView::markColor(true), sea(false, true));
    // The dark sea has to differ from the light one, or the two checks above could not tell which
    // look the mark was drawn in.
    EXPECT_NE(day::DoneForTodayView::markColor(false), sea(true, false));
}

TEST(DayClosedLine, WaitsForTheToastThenShowsUntilTheMorning) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    const test::ScopedLocale locale;
    test::ActingModel acting(sheetAt(4, 17));
    AppModel& model = *acting.model;
    // One open card is what the summary below counts as "Moves 1 to tomorrow."
    coreState(model).setLoops({sheetCard("g:1", "Budget", "Ana Lima")});
    day::DoneForTodayView view(model);
    // The sheet is opened through the day state, not through the view, and the view reads it from
    // there.
    dayState(model).setDoneForTodayShown(true);
    EXPECT_TRUE(view.sheetShown());
    EXPECT_EQ(view.summary(), q("Moves 1 to tomorrow."));
    view.done();
    EXPECT_FALSE(view.sheetShown());

    // The clock has not moved since the model was made, so this is also the moment at which done()
    // closed the day.
    const Timestamp closedAt = sheetAt(4, 17);
    const Timestamp until = dayState(model).dayClosed()->until;
    // Both edges are pinned: the line is hidden at 4.9 seconds and shown from exactly 5, still
    // shown one second before the morning and gone at that very moment. The start counts as inside
    // and the end as outside.
    for (const auto& [t, shown] : {std::pair{closedAt + 4.9, false}, std::pair{closedAt + 5, true},
                                   std::pair{until - 1, true}, std::pair{until, false}}) {
        coreState(model).exactNow = t;
        EXPECT_EQ(view.lineShown(), shown) << (t - closedAt);
    }
    EXPECT_EQ(view.lineText(), q("Done for today · back at 8:45"));

    // The clock was left at the end of the closed day, so it is set back to a minute after
    // closing, when the line would show. That way the last check below proves that undo hid it,
    // not the time.
    coreState(model).exactNow = closedAt + 60;
    view.undo();
    EXPECT_FALSE(dayState(model).dayClosed().has_value());
    // Undo has to reach the card too: reopening the day alone would leave it put off till the next
    // morning.
    EXPECT_FALSE(findLoop(model, q("g:1"))->snoozedUntil.has_value());
    EXPECT_FALSE(view.lineShown());
}

// The sheet's spring, stepped as QML's SpringAnimation steps it (every
// 16 ms, for a mass of 1): the response and damping it is made from show in
// how long it takes to settle and how far it overshoots.
struct Settled {
    double seconds = 0;   // within 2 % of the way, for good
    double overshoot = 0; // past the end, as a share of the way
};
// The way runs from 0 to 1, starting at rest. The 400 steps cover 6.4 seconds, well past the
// latest settling time the test allows.
Settled stepSpring(const day::SpringSteps& steps) {
    double x = 0, v = 0;
    Settled out;
    for (int i = 1; i <= 400; ++i) {
        // The speed is updated first and the new speed then moves the position. Spring and damping
        // apply once per step and are not scaled by 0.016, so both values hold for this step
        // length only.
        v += steps.spring * (1 - x) - steps.damping * v;
        x += v * 0.016;
        out.overshoot = std::max(out.overshoot, x - 1);
        // Each step outside the band overwrites the time, so the last one wins: if step 30 is the
        // last outside, the result is 0.48 seconds. Entering the band and leaving it again does
        // not count as settled, and a spring that never settles ends at 6.4 and fails its upper
        // bound.
        if (std::abs(1 - x) > 0.02)
            out.seconds = i * 0.016;
    }
    return out;
}

TEST(DoneForTodaySheet, SpringsInUnlessMotionIsReduced) {
    // The bounds are ranges because settling is only measured to a whole step of 16 ms.
    const struct {
        double response, damping;
        double settlesFrom, settlesBy, overshootsAtMost;
    } springs[] = {
        // The sheet's: settles in about half a second, a hair past the end.
        {0.7, 0.9, 0.4, 0.65, 0.005},
        // A stiffer one that never overshoots.
        {0.3, 1.0, 0.15, 0.4, 0.0},
    };
    for (const auto& c : springs) {
        SCOPED_TRACE(c.response);
        const Settled s = stepSpring(day::springSteps(c.response, c.damping));
        EXPECT_GE(s.seconds, c.settlesFrom);
        EXPECT_LE(s.seconds, c.settlesBy);
        EXPECT_LE(s.overshoot, c.overshootsAtMost);
    }
    // The map handed to QML must carry the values of the 0.7 and 0.9 spring, the first one
    // measured above; otherwise those measurements would say nothing about the sheet itself.
    const QVariantMap spring = day::DoneForTodayView::sheetSpring();
    const day::SpringSteps sheet = day::springSteps(0.7, 0.9);
    EXPECT_DOUBLE_EQ(spring.value(q("spring")).toDouble(), sheet.spring);
    EXPECT_DOUBLE_EQ(spring.value(q("damping")).toDouble(), sheet.damping);

    // A new view starts with motion on, so the spring and the slide are checked before it is
    // reduced.
    test::ActingModel acting(sheetAt(4, 17));
    day::DoneForTodayView view(*acting.model);
    EXPECT_TRUE(view.sheetSprings());
    EXPECT_TRUE(view.sheetSlides());
    // Reduce motion: only a short fade, no spring and no slide.
    view.setReduceMotion(true);
    EXPECT_FALSE(view.sheetSprings());
    EXPECT_FALSE(view.sheetSlides());
    EXPECT_EQ(view.sheetFadeMs(), 200);
    // The glass's ink is the sheet ink at 82 %; the flat fill reads alone.
    EXPECT_EQ(view.sheetGlassTint(), QColor(30, 26, 44, 209));
    // QColor::rgb() reports the colour as opaque, so this compares the ink alone; the next line
    // compares the alphas.
    EXPECT_EQ(view.sheetFill().rgb(), view.sheetGlassTint().rgb());
    EXPECT_GT(view.sheetFill().alpha(), view.sheetGlassTint().alpha());
}

} // namespace
} // namespace brx
