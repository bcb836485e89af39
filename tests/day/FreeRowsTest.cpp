// The free row, the won't-fit row and the first-people chips: their texts,
// what they leave out, and what their buttons change.

#include "day/FreeRows.h"

#include "day/DaySummaryText.h"
#include "day/FreeTimePlan.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "tests/day/PlanDay.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::free_rows_test {
namespace {

using test::q;

// Checks the rows shown around free time, first as plain models built from a stretch and its
// cards, then through views that change the model's state. Expected texts come from shortTimeText,
// clearHereLine and freeStretchLine where those already make the words, and from literals
// elsewhere. The won't-fit tests start from a day with a single 45-minute stretch and swap the
// card list or the clock on it. The last test draws two free rows in a QML window and triggers the
// label of one. This helper puts every time on the one day test::kWednesday.
Timestamp at(int h, int mi) { return test::local(test::kWednesday, h, mi); }

// Three of these overfill a 45-minute stretch: a review costs 600 s, so two take 1200 of the 1350
// s that may be planned and a third would need 1800. They share one counterpart, so the tests tell
// them apart by id.
Loop review(const char* id) {
    Loop l = test::loop(q(id), LoopKind::review, LoopSource::github);
    l.counterpart = q("Ann Lee");
    return l;
}

// The locale and zone are set before the case table is built, because its expected titles call
// shortTimeText while the table is being filled.
TEST(FreeRow, TitleLinesAndRail) {
    test::ScopedLocale english;
    test::ScopedTimeZone zone("America/Los_Angeles");
    const DayTimeline::Free stretch{at(13, 0), at(14, 30)};
    const std::vector<Loop> two{review("a"), review("b")};
    // planned holds the cards passed in and planned2 the text expected for them. An empty opens
    // means that the row offers nothing to open. With cards a and b the row opens a, the first
    // one, but when canShow is false it keeps the text and drops the target.
    const struct {
        const char* what;
        bool untilWindDown, isLast;
        std::vector<Loop> planned;
        bool canShow, yours;
        QString title, planned2, opens, yoursLine;
    } cases[] = {
        {"planned, openable", false, false, two, true, false, q("Free until ") + shortTimeText(at(14, 30)),
         clearHereLine(two), q("a"), {}},
        {"planned, no way to open", true, false, two, false, true, q("Free until wind-down"), clearHereLine(two), {},
         {}},
        {"the user's own", false, false, {}, true, true, q("Free until ") + shortTimeText(at(14, 30)), {}, {},
         q("Nothing to fit in. It's yours.")},
        {"the header alone", false, true, {}, true, false, q("Free until ") + shortTimeText(at(14, 30)), {}, {}, {}},
    };
    // The stretch stays 13:00 to 14:30 throughout, so the start time and the length of 1 h 30 min
    // must not depend on the flags. Just the title's end changes, from the clock time to the
    // wind-down.
    for (const auto& c : cases) {
        const day::FreeRowModel row =
            day::freeRowModel(stretch, c.untilWindDown, c.isLast, c.planned, c.canShow, c.yours);
        EXPECT_EQ(row.time, shortTimeText(at(13, 0))) << c.what;
        EXPECT_EQ(row.title, c.title) << c.what;
        EXPECT_EQ(row.length, q("1 h 30 min")) << c.what;
        EXPECT_EQ(row.planned, c.planned2) << c.what;
        // value_or turns a missing id into an empty string, so one column can stand for both
        // "opens a" and "opens nothing".
        EXPECT_EQ(row.opens.value_or(QString()), c.opens) << c.what;
        // The help text must come and go with the target, so a row that opens nothing does not
        // explain a press.
        EXPECT_EQ(row.openHelp.isEmpty(), c.opens.isEmpty()) << c.what;
        EXPECT_EQ(row.yoursLine, c.yoursLine) << c.what;
        // The last row has neither a rail line nor a gap, as no row follows it to be joined to or
        // kept apart from.
        EXPECT_EQ(row.line, !c.isLast) << c.what;
        EXPECT_EQ(row.gapBelow, c.isLast ? 0 : 12) << c.what;
    }
}

// The plan's day with one free stretch of 45 minutes (room for two
// reviews).
struct WontFitDay : test::PlanDay {
    // 10:00 to 10:45 is 2700 s, of which half, 1350 s, may be planned.
    WontFitDay() : PlanDay("America/Los_Angeles") { freeOnly({{at(10, 0), at(10, 45)}}); }
};

// The row has three parts that vary on their own: whether it is shown, which cards its text
// counts, and which of them its button may move. Cards that are overdue count in the text but stay
// out of the move.
TEST(WontFitRow, TextsAndTheMoveButton) {
    WontFitDay d;
    // An overdue reply of 480 s: planned first, two fill the stretch.
    const auto overdue = [&](const char* id) {
        // Effort 2.0 makes the reply cost 480 s, and asking at 9:00 the day before makes it
        // overdue. Two of them take 960 of the 1350 s, and the 390 s left are too few for a third
        // or for a review.
        Loop l = test::loop(q(id));
        l.counterpart = q("Bo Park");
        l.judgment = Judgment{};
        l.judgment->effort = 2.0;
        l.askedBy = at(9, 0) - 86400;
        return l;
    };
    // In the second case o1 and o2 are planned, and o3, b and c are left over. Since o3 may not
    // wait, the button names 2 rather than saying just "Move". With five reviews, a and b are
    // planned and all of c, d and e may move, so no number is needed in the title. Three overdue
    // replies leave o3 alone: the row is shown without a button.
    const struct {
        const char* what;
        std::vector<Loop> cards;
        bool shown;
        std::optional<QString> title;
        QString help;
    } cases[] = {
        {"nothing left over", {review("a")}, false, {}, {}},
        {"two of three may move", {overdue("o1"), overdue("o2"), overdue("o3"), review("b"), review("c")}, true,
         q("Move 2 to tomorrow"), q("Set all but what's due today aside until tomorrow's plan")},
        {"all three may move", {review("a"), review("b"), review("c"), review("d"), review("e")}, true,
         q("Move to tomorrow"), q("Set these 3 aside until tomorrow's plan")},
        {"the one may move", {review("a"), review("b"), review("c")}, true, q("Move to tomorrow"),
         q("Set it aside until tomorrow's plan")},
        {"nothing may move", {overdue("o1"), overdue("o2"), overdue("o3")}, true, {}, {}},
    };
    for (const auto& c : cases) {
        // setLoops replaces the whole list, so one day serves all cases.
        coreState(d.model).setLoops(c.cards);
        const day::WontFitModel row = day::wontFitModel(d.model);
        EXPECT_EQ(row.shown, c.shown) << c.what;
        EXPECT_EQ(row.moveTitle, c.title) << c.what;
        EXPECT_EQ(row.moveHelp, c.help) << c.what;
        if (c.shown) {
            EXPECT_FALSE(row.nearlyOver) << c.what;
            EXPECT_EQ(row.lead, QString()) << c.what;
            // The expected text is built from all unplanned cards, including those the button
            // would leave where they are.
            EXPECT_EQ(row.text, q("More than today's free time: ") + freeStretchLine(day::unplannedToday(d.model)))
                << c.what;
        }
    }

    // Two hours before the wind-down the lead turns to "Won't fit today:".
    test::setNow(d.model, at(14, 30));
    // Without meetings the time from 14:30 to the 16:30 wind-down is one free stretch. Half of its
    // 7200 s is 3600 s, room for six reviews, so ten are needed here to be sure that some are left
    // over.
    coreState(d.model).setMeetings({});
    coreState(d.model).setLoops({review("a"), review("b"), review("c"), review("d"), review("e"), review("f"),
                                 review("g"), review("h"), review("i"), review("j")});
    const day::WontFitModel late = day::wontFitModel(d.model);
    ASSERT_TRUE(late.shown);
    EXPECT_TRUE(late.nearlyOver);
    EXPECT_EQ(late.lead, q("Won't fit today:"));
    // The lead already says what the row is about, so the text drops the "More than today's free
    // time" opening used earlier in the day.
    EXPECT_EQ(late.text, freeStretchLine(day::unplannedToday(d.model)));
}

// Reviews a and b fill the stretch, so c and d are the ones that must be put off. Once they are,
// nothing is left over and the row hides itself.
TEST(WontFitRow, TheButtonMovesWhatMayWait) {
    WontFitDay d;
    coreState(d.model).setLoops({review("a"), review("b"), review("c"), review("d")});
    WontFitRowView view(d.model);
    ASSERT_TRUE(view.canMove());
    QSignalSpy changed(&view, &WontFitRowView::changed);
    view.moveToTomorrow();
    EXPECT_TRUE(findLoop(d.model, q("c"))->snoozedUntil);
    EXPECT_TRUE(findLoop(d.model, q("d"))->snoozedUntil);
    EXPECT_FALSE(view.shown());
    // At least one signal is asked for, not an exact number, since moving two cards may report
    // more than one change.
    EXPECT_GE(changed.count(), 1);
}

// Leaving out the email and giving a domain makes an organisation, whose priority key is "org:"
// plus the domain.
Person person(const char* name, std::optional<QString> email = {}, std::optional<QString> domain = {}) {
    Person p;
    p.name = q(name);
    p.email = std::move(email);
    p.domain = std::move(domain);
    return p;
}

TEST(FirstPicker, ShortNamesStarsAndTheToggle) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    coreState(model).savingStopped = true;
    coreState(model).mutatePrefs([](Preferences& p) { p.priorityPeople = {q("ines.roca@firm.example")}; });
    // The two people called Ines must be told apart, so both keep their full names, while Marta is
    // short enough alone. Acme Works has no email and keeps its whole name. The last person has an
    // empty name, so the label has to come from firstName().
    const std::vector<Person> people{
        person("Ines Roca", q("ines.roca@firm.example")), person("Ines Vidal", q("ines@vidal.example")),
        person("Marta Gil", q("marta@firm.example")), person("Acme Works", {}, q("acme.example")),
        person("", q("joe.bloggs@firm.example"))};
    const std::vector<day::FirstPickerChip> chips = day::firstPickerChips(model, people);
    ASSERT_EQ(chips.size(), 5u);
    EXPECT_EQ(chips[0].label, q("Ines Roca"));
    EXPECT_EQ(chips[1].label, q("Ines Vidal"));
    EXPECT_EQ(chips[2].label, q("Marta"));
    EXPECT_EQ(chips[3].label, q("Acme Works"));
    EXPECT_EQ(chips[4].label, Person{people[4]}.firstName());
    EXPECT_TRUE(chips[0].first);
    EXPECT_EQ(chips[0].symbol, q("star.fill"));
    EXPECT_EQ(chips[0].help, q("Put Ines Roca back among everyone else"));
    EXPECT_FALSE(chips[2].first);
    EXPECT_EQ(chips[2].symbol, q("star"));
    // The help uses the full name even where the chip's label is shortened.
    EXPECT_EQ(chips[2].help, q("Put Marta Gil first: their messages lead"));

    // A tap puts a person first by their key, and a second one takes every
    // key that refers to them off again.
    FirstPickerView view(model, people);
    // toggle takes the position in people, so 3 is Acme Works. The new key goes after those
    // already there.
    view.toggle(3);
    EXPECT_EQ(coreState(model).prefs().priorityPeople,
              (TextList{q("ines.roca@firm.example"), q("org:acme.example")}));
    EXPECT_TRUE(view.rows()[3].first);
    // The second key differs in case and has a trailing space, yet it refers to the same
    // organisation. One tap must therefore take the list from three keys to one, or the star would
    // stay lit.
    coreState(model).mutatePrefs([](Preferences& p) { p.priorityPeople.push_back(q("ORG:acme.example ")); });
    view.toggle(3);
    EXPECT_EQ(coreState(model).prefs().priorityPeople, (TextList{q("ines.roca@firm.example")}));
    EXPECT_FALSE(view.rows()[3].first);
    // Five people use positions 0 to 4, so 7 is out of range and must change nothing.
    view.toggle(7);
    EXPECT_EQ(coreState(model).prefs().priorityPeople.size(), 1u);
}

TEST(FreeRowView, LastRowHasNoRailLineAndThePlannedLabelOpens) {
    test::ScopedLocale english;
    const DayTimeline::Free stretch{at(13, 0), at(14, 30)};
    // QML gets the row as a QVariantMap. The middle row has a planned card to open; the last has
    // none and is the user's own, so the two rows show opposite labels.
    const QVariantMap middle = day::freeRowMap(day::freeRowModel(stretch, false, false, {review("a")}, true, false));
    const QVariantMap last = day::freeRowMap(day::freeRowModel(stretch, false, true, {}, true, true));
    // Both loaders stay inactive until their property is set, so no FreeRow is created with an
    // undefined row.
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 360; height: 200; visible: true
    property var middleRow
    property var lastRow
    property string opened
    property Item middle: m.item
    property Item last: l.item
    Column {
        width: 360
        Loader {
            id: m
            active: win.middleRow !== undefined
            sourceComponent: FreeRow { width: 360; row: win.middleRow; onOpen: (id) => win.opened = id }
        }
        Loader {
            id: l
            active: win.lastRow !== undefined
            sourceComponent: FreeRow { width: 360; row: win.lastRow }
        }
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    w.window->setProperty("middleRow", middle);
    w.window->setProperty("lastRow", last);
    // Finds a drawn part by its objectName, so these names are relied on by the test and must be
    // renamed in both places.
    const auto child = [](QQuickItem* in, const char* name) { return in->findChild<QQuickItem*>(q(name)); };
    EXPECT_TRUE(child(w.item("middle"), "freeRailLine")->isVisible());
    EXPECT_FALSE(child(w.item("last"), "freeRailLine")->isVisible());
    EXPECT_TRUE(child(w.item("last"), "freeYours")->isVisible());
    EXPECT_FALSE(child(w.item("last"), "freePlanned")->isVisible());
    QQuickItem* planned = child(w.item("middle"), "freePlanned");
    ASSERT_TRUE(planned->isVisible());
    // Invokes the label's clicked signal directly, with no mouse event or position, so the check
    // does not depend on layout.
    QMetaObject::invokeMethod(planned, "clicked");
    EXPECT_EQ(w.window->property("opened").toString(), q("a"));
}

} // namespace
} // namespace brx::free_rows_test
