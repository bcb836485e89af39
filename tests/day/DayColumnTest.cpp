// The day column: its words (schedule count, follow-up ages, tomorrow), the
// sections of its three looks, the past meetings above the rest of the day,
// the calendar line of an empty day, whom the user waits on, the tomorrow
// block around wind-down, the meeting buttons of the game-plan look, and the
// column following the clock on screen.

#include "day/DayColumn.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "state/Preferences.h"
#include "tests/day/PlanDay.h"
#include "tests/support/QmlWindow.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::day_column_test {
namespace {

using test::q;
using Kind = day::PlanRow::Kind;
using Section = day::DayColumnModel::Section;

// A time on the fixture's own day. Tomorrow's times are made by adding 86400 seconds to it.
Timestamp at(int h, int mi) { return test::PlanDay::at(h, mi); }

// The address matters as well as the name: it is what links a card to a meeting with the same
// person among its attendees.
Loop card(const char* id, LoopKind kind, const char* who, const char* email, Timestamp received) {
    Loop l = test::loop(q(id), kind);
    l.counterpart = q(who);
    l.counterpartEmail = q(email);
    l.receivedAt = received;
    return l;
}

// The plan's day (morning 9:00, wind-down 16:30) at h:mi in Los Angeles.
struct ColumnDay : test::PlanDay {
    // The base sets up the zone and the model first; only then can at() be read as local time and
    // the clock be moved to it.
    ColumnDay(int h, int mi) : PlanDay("America/Los_Angeles") { test::setNow(model, at(h, mi)); }
    void look(bool classic, bool gamePlan) {
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.classicLook = classic;
            p.gamePlan = gamePlan;
        });
    }
    // Worked out afresh from the model at each call, so a test that changes the model has to ask
    // again to see the effect.
    day::DayColumnModel column() { return day::dayColumnModel(model); }
};

// Checks the text functions directly, without a column, at the counts and ages where the wording
// changes.
TEST(DayColumn, Words) {
    EXPECT_EQ(day::scheduleTrailing(0), QString());
    EXPECT_EQ(day::scheduleTrailing(1), q("1 meeting"));
    EXPECT_EQ(day::scheduleTrailing(2), q("2 meetings"));

    // Ages are whole days rounded down but at least one: 30 hours is 1d and 50 hours is 2d. Ten
    // minutes, and even a time two hours ahead of now, still read 1d, so the column shows neither
    // 0d nor a negative age.
    const Timestamp now = at(12, 0);
    const struct {
        double hoursAgo;
        const char* age;
    } ages[] = {{30, "1d"}, {50, "2d"}, {10.0 / 60, "1d"}, {-2, "1d"}};
    for (const auto& a : ages)
        EXPECT_EQ(day::followUpAge(now - a.hoursAgo * 3600, now), q(a.age)) << a.hoursAgo;

    EXPECT_FALSE(day::tomorrowLine({}));
    const Meeting first = test::halfHourMeeting(q("Standup"), at(9, 0) + 86400);
    const Meeting second = test::halfHourMeeting(q("Review"), at(11, 0) + 86400);
    // Formatted by the function the app uses, so the test checks the sentence around the time and
    // not the clock format.
    const QString time = shortTimeText(first.start);
    EXPECT_EQ(day::tomorrowLine({first}), q("One meeting, at ") + time + q(": Standup"));
    // Passing the second meeting twice is enough for a count of three, as only the number of
    // meetings and the first one enter the text.
    EXPECT_EQ(day::tomorrowLine({first, second, second}), q("3 meetings, the first at ") + time + q(": Standup"));
}

// While the plan is due, a meeting still to prep today brings the
// started-work block right under the timeline, in both looks; once the plan
// has started it goes.
TEST(DayColumn, StartedWorkBlock) {
    // Both looks are tried because they build different section lists; the block must directly
    // follow the timeline in each.
    for (const bool classic : {false, true}) {
        ColumnDay d(10, 0);
        coreState(d.model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        coreState(d.model).setMeetings(
            {test::halfHourMeeting(q("Renewal"), at(11, 0), {q("dana@acme.example")})});
        // Clears the day the plan was started on, so that the plan counts as due at 10:00. The
        // assertion below confirms it before the sections are looked at.
        dayState(d.model).setPlanStartedDay(std::nullopt);
        d.look(classic, false);
        ASSERT_TRUE(isPlanDue(d.model));
        // Kept in a variable because the iterators below point into it. Calling column() again for
        // the end would compare iterators of two different vectors.
        std::vector<Section> sections = d.column().sections;
        const auto timeline = std::ranges::find(sections, Section::timeline);
        ASSERT_NE(timeline, sections.end());
        // The timeline must not be the last section, or the next line would read past the end.
        ASSERT_NE(timeline + 1, sections.end());
        EXPECT_EQ(*(timeline + 1), Section::startedWork) << classic;
        markPlanStarted(d.model);
        sections = d.column().sections;
        EXPECT_EQ(std::ranges::find(sections, Section::startedWork), sections.end()) << classic;
    }
}

// The same morning, with the same meetings and card, is drawn in each look, so any difference in
// the sections comes from the two settings alone. At 10:00 the day is not over: the default looks
// leave tomorrow out, while the classic look lists it all day.
TEST(DayColumn, SectionsOfEachLook) {
    const struct {
        bool classic;
        bool gamePlan;
        std::vector<Section> sections;
        bool buttons;
        bool wontFit;
    } looks[] = {
        {false, false, {Section::progress, Section::timeline, Section::lines}, false, true},
        {false, true, {Section::progress, Section::timeline}, true, false},
        // The classic look wins over the game-plan setting.
        {true, true, {Section::classicHeader, Section::progress, Section::timeline, Section::tomorrow}, false, true},
    };
    for (const auto& l : looks) {
        ColumnDay d(10, 0);
        // One meeting today supplies the row to inspect, and the one 24 hours later gives the
        // classic look something to show under tomorrow.
        coreState(d.model).setMeetings({test::halfHourMeeting(q("Standup"), at(11, 0)),
                                        test::halfHourMeeting(q("Offsite"), at(9, 0) + 86400)});
        coreState(d.model).setLoops({card("c1", LoopKind::reply, "Ann Lee", "ann@firm.example", at(8, 0))});
        d.look(l.classic, l.gamePlan);
        const day::DayColumnModel c = d.column();
        EXPECT_EQ(c.sections, l.sections) << l.classic << l.gamePlan;
        // Free stretches are rows too but have no meeting id, so the first row with an id is the
        // meeting at 11:00.
        const auto meeting = std::ranges::find_if(c.rows, [](const day::ColumnRow& r) { return !r.meetingId.isEmpty(); });
        ASSERT_NE(meeting, c.rows.end());
        // Only the game-plan look gives meetings a button. In the others the optional is empty, so
        // code that draws a row has to check it first.
        EXPECT_EQ(meeting->button.has_value(), l.buttons);
        // The default looks draw the compact row, the classic look the chips.
        EXPECT_EQ(meeting->row.light, !l.classic);
        EXPECT_EQ(c.wontFit, l.wontFit);
        // Only the classic look puts a title over the schedule; the others leave the text empty.
        EXPECT_EQ(c.scheduleTitle.isEmpty(), !l.classic);
    }
}

// The classic header's source tags: one per source name, most items first,
// then by name; a connector's items go under its own name, and what the user
// added under "You added".
TEST(DayColumn, SourceTagsCountTheOpenListByNameMostFirst) {
    // Five open cards from four names. Grouping by source alone would put the connector's card and
    // the user's own together, since both have the source added.
    ColumnDay d(10, 0);
    d.look(true, false);
    Loop slack = card("slack:1", LoopKind::reply, "Bo", "bo@firm.example", at(8, 0));
    slack.source = LoopSource::slack;
    Loop notes = card("c:1", LoopKind::reply, "Cy", "cy@firm.example", at(8, 5));
    notes.source = LoopSource::added;
    // The name and the icon in the expected tag come from this reference, which takes priority
    // over the card's source.
    notes.connector = ConnectorRef{q("n"), q("Notes"), q("note.text"), q("i1")};
    Loop added = card("added:1", LoopKind::reply, "Di", "di@firm.example", at(8, 10));
    added.source = LoopSource::added;
    coreState(d.model).setLoops({slack, notes, added, card("g1", LoopKind::reply, "Ann Lee", "ann@firm.example", at(8, 20)),
                                 card("g2", LoopKind::reply, "Al", "al@firm.example", at(8, 30))});
    // Gmail leads with two cards. The other three have one each, so they fall back to the order of
    // their names: Notes, Slack, You added.
    std::vector<day::SourceCount> expected = {
        {q("Gmail"), q("envelope"), q("2"), q("2 open from Gmail")},
        {q("Notes"), q("note.text"), q("1"), q("1 open from Notes")},
        {q("Slack"), q("number"), q("1"), q("1 open from Slack")},
        {q("You added"), q("plus.circle"), q("1"), q("1 open from You added")},
    };
    EXPECT_EQ(d.column().sources, expected);
}

// The clock stands exactly on the end of one meeting, since that is where past and upcoming
// divide. Later the same day the clock moves on until all three are over.
TEST(DayColumn, PastMeetingsThenTheRestOfTheDay) {
    ColumnDay d(11, 0);
    d.look(true, false);
    // One meeting over, one ending exactly now (over too), one ahead.
    Meeting early = test::halfHourMeeting(q("Early"), at(9, 30));
    // Half an hour from 10:30 ends at 11:00, which is now. A meeting counts as over from its end
    // time on, so it must not be marked as next either.
    Meeting endsNow = test::halfHourMeeting(q("EndsNow"), at(10, 30));
    Meeting later = test::halfHourMeeting(q("Later"), at(14, 0));
    // Passed in out of order, so the rows can only be right if the column sorts them by start.
    coreState(d.model).setMeetings({later, endsNow, early});
    day::DayColumnModel c = d.column();
    EXPECT_EQ(c.scheduleTrailing, q("3 meetings"));
    // A lower bound, because free stretches between the meetings may add rows. The meeting ahead
    // is therefore looked up by id and not by position.
    ASSERT_GE(c.rows.size(), 3u);
    EXPECT_TRUE(c.rows[0].past);
    EXPECT_EQ(c.rows[0].meetingId, q("Early"));
    EXPECT_TRUE(c.rows[1].past);
    EXPECT_EQ(c.rows[1].meetingId, q("EndsNow"));
    EXPECT_FALSE(c.rows[1].row.isNext);
    const auto next = std::ranges::find_if(c.rows, [](const day::ColumnRow& r) { return r.meetingId == q("Later"); });
    ASSERT_NE(next, c.rows.end());
    EXPECT_FALSE(next->past);
    EXPECT_TRUE(next->row.isNext);
    EXPECT_TRUE(c.rows.back().row.isLast);

    // Every meeting over and nothing else: the dimmed meetings, then only
    // free stretches; the label still counts them all.
    test::setNow(d.model, at(14, 30));
    c = d.column();
    // Meetings that are over still count as something today, so the line for an empty day must not
    // appear.
    EXPECT_TRUE(c.anythingToday);
    EXPECT_EQ(c.scheduleTrailing, q("3 meetings"));
    // Three past meetings and one free stretch from 14:30 to wind-down at 16:30.
    ASSERT_EQ(c.rows.size(), 4u);
    EXPECT_EQ(c.rows[2].meetingId, q("Later"));
    EXPECT_TRUE(c.rows[2].past);
    EXPECT_EQ(c.rows[3].row.kind, Kind::free);
    EXPECT_EQ(c.rows[3].row.free.title, q("Free until wind-down"));
}

// A day without meetings or cards has no rows at all. Its one free stretch is held apart in
// firstFree, and only the sentence about the calendar differs between the looks.
TEST(DayColumn, EmptyDayShowsTheCalendarLineAndOneFreeRow) {
    for (const bool classic : {false, true}) {
        ColumnDay d(10, 0);
        d.look(classic, false);
        const day::DayColumnModel c = d.column();
        EXPECT_FALSE(c.anythingToday);
        EXPECT_TRUE(c.rows.empty());
        EXPECT_EQ(c.noMeetingsText, classic ? q("No meetings today. A good day to clear the deck.")
                                            : q("No meetings today."));
        EXPECT_TRUE(c.scheduleTrailing.isEmpty());
        // Checked with an assertion that ends the test, as the lines below read through the
        // optional.
        ASSERT_TRUE(c.firstFree);
        EXPECT_EQ(c.firstFree->title, q("Free until wind-down"));
        EXPECT_FALSE(c.firstFree->line); // the last row: no line down
    }
}

// Four is the most the block shows, so four and five are the two sides of the limit. At four the
// closing line must be empty, not "and 0 more".
TEST(DayColumn, WaitingOnShowsFourAndCountsTheRest) {
    for (const int n : {4, 5}) {
        ColumnDay d(12, 0);
        d.look(true, false);
        std::vector<Loop> followUps;
        for (int i = 0; i < n; ++i) {
            // Received 30 hours ago, hence the age of 1d. Each further card is a second older, so
            // no two share a time and their order is settled.
            Loop l = card("", LoopKind::followUp, "Ann Lee", "ann@firm.example", at(12, 0) - 30 * 3600 - i);
            l.id = q("f") + QString::number(i);
            followUps.push_back(l);
        }
        coreState(d.model).setLoops(followUps);
        const day::DayColumnModel c = d.column();
        ASSERT_EQ(c.waiting.size(), 4u);
        // The count covers everyone waited on, not just the four shown: with five cards it reads
        // 5.
        EXPECT_EQ(c.waitingCount, QString::number(n));
        // Only the first name is shown and used in the help text, although the card has the full
        // name.
        EXPECT_EQ(c.waiting[0].name, q("Ann"));
        EXPECT_EQ(c.waiting[0].age, q("1d"));
        EXPECT_EQ(c.waiting[0].help, q("Show what you're waiting on from Ann"));
        EXPECT_EQ(c.waitingMore, n == 5 ? q("and 1 more") : QString());
        EXPECT_NE(std::ranges::find(c.sections, Section::waiting), c.sections.end());
    }
}

// Without an override, wind-down at 16:30 decides. An override wins in both directions: true at
// 15:00 shows tomorrow early, and false at 17:00 keeps it hidden.
TEST(DayColumn, TomorrowOnceTheDayIsOver) {
    const struct {
        int h;
        std::optional<bool> override;
        bool shown;
    } cases[] = {
        {15, std::nullopt, false}, // before wind-down
        {17, std::nullopt, true},  // after it
        {15, true, true},          // closed early
        {17, false, false},        // kept running
    };
    for (const auto& t : cases) {
        ColumnDay d(t.h, 0);
        coreState(d.model).setMeetings({test::halfHourMeeting(q("Offsite"), at(9, 0) + 86400)});
        // The override is stored as two values, the choice and the number of the day it was made
        // for. Both are set here, so that the choice belongs to the day being tested.
        if (t.override) {
            dayState(d.model).setShutdownOverride(t.override);
            dayState(d.model).setShutdownOverrideDay(Calendar::current().dayNumber(at(t.h, 0)));
        }
        const day::DayColumnModel c = d.column();
        EXPECT_EQ(c.tomorrow.has_value(), t.shown) << t.h;
        // The content and the section must agree: a section without content would have nothing to
        // draw, and content without a section would not be drawn.
        EXPECT_EQ(std::ranges::find(c.sections, Section::tomorrow) != c.sections.end(), t.shown) << t.h;
    }
}

// Follows one button through a full turn: open the meeting, see the button change, press again to
// close. The focused card, the palette and the history are set beforehand to show that opening a
// meeting puts them all away.
TEST(DayColumn, MeetingButtonsOpenAndCloseTheMeeting) {
    ColumnDay d(10, 0);
    d.look(false, true);
    // The attendee addresses match those of the two cards below. Through them the focused card c1
    // is tied to Standup and not to Review.
    Meeting standup = test::halfHourMeeting(q("Standup"), at(11, 0), {q("ann@firm.example")});
    Meeting review = test::halfHourMeeting(q("Review"), at(14, 0), {q("bo@firm.example")});
    coreState(d.model).setMeetings({standup, review});
    coreState(d.model).setLoops({card("c1", LoopKind::reply, "Ann Lee", "ann@firm.example", at(8, 0)),
                                 card("c2", LoopKind::reply, "Bo Park", "bo@firm.example", at(8, 0))});
    coreState(d.model).setFocusedLoopID(q("c1"));
    DayColumnView view(d.model, [] {});
    // pressMeeting takes a row number and free stretches shift the rows, so the number is looked
    // up by id each time. An id that is not there gives the number of rows, which is past the end.
    const auto index = [&](const char* id) {
        const auto& rows = view.model().rows;
        return int(std::ranges::find_if(rows, [&](const day::ColumnRow& r) { return r.meetingId == q(id); }) -
                   rows.begin());
    };
    // Returns a copy taken from the view's current rows, so it has to be called again after a
    // refresh to see the new state.
    const auto button = [&](const char* id) { return *view.model().rows[std::size_t(index(id))].button; };
    // The focused card's meeting shows the outline; the other does not.
    EXPECT_TRUE(button("Standup").outlined);
    EXPECT_FALSE(button("Review").outlined);
    EXPECT_EQ(button("Review").help,
              q("Open Review: what to clear first, what to talk about, what was promised"));

    listState(d.model).setPaletteOpen(true);
    listState(d.model).setHistoryOpen(true);
    view.pressMeeting(index("Standup"));
    EXPECT_FALSE(listState(d.model).paletteOpen());
    EXPECT_FALSE(listState(d.model).historyOpen());
    // An open meeting and a focused card do not stand together: opening the meeting drops the
    // focus.
    EXPECT_FALSE(coreState(d.model).focusedLoopID());
    EXPECT_EQ(dayState(d.model).openMeetingID(), q("Standup"));
    // The press changes the app's model, while the view still holds the rows it built before. The
    // refresh rebuilds them, and only then does the button read as open.
    view.refresh();
    EXPECT_TRUE(button("Standup").open);
    EXPECT_EQ(button("Standup").help, q("Back to your plan"));
    // Pressing the button of the meeting that is already open closes it, which leaves no meeting
    // open.
    view.pressMeeting(index("Standup"));
    EXPECT_FALSE(dayState(d.model).openMeetingID());
}

// Runs the column in a real window and moves only the clock. The test never refreshes the view
// itself, so the changes seen below have to come from the view following the clock.
TEST(DayColumn, FollowsTheClockOnScreenInDemoMode) {
    for (const bool classic : {false, true}) {
        ColumnDay d(10, 0);
        // The two rounds cover the classic look and the game-plan look.
        d.look(classic, !classic);
        coreState(d.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
        coreState(d.model).setMeetings({test::halfHourMeeting(q("Standup"), at(10, 0)),
                                        test::halfHourMeeting(q("Offsite"), at(9, 0) + 86400)});
        coreState(d.model).setLoops({card("f1", LoopKind::followUp, "Bo Park", "bo@firm.example", at(8, 0))});
        // Declared before the window so that it is destroyed after it; the QML items hold a
        // pointer to this view until the window is gone.
        DayColumnView view(d.model, [] {});
        // The view property starts as null, and the loader stays inactive until it is set.
        // DayColumn is therefore never created without a view.
        test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 300; height: 700; visible: true
    property DayColumnView view
    property Item column: loader.item
    Loader {
        id: loader
        anchors.fill: parent
        active: win.view !== null
        sourceComponent: DayColumn { view: win.view }
    }
})");
        ASSERT_TRUE(w.window) << w.error;
        w.window->setProperty("view", QVariant::fromValue(&view));
        // Makes sure the column was really loaded, as otherwise the checks on the view would pass
        // with nothing on screen.
        ASSERT_TRUE(w.item("column"));
        // Standup runs from 10:00 to 10:30 and is under way at the start, so the change to past
        // below is due to the clock alone.
        ASSERT_FALSE(view.model().rows.front().past);
        // The meeting ends: it moves to the dimmed rows at the next tick.
        list::advanceClock(d.model, at(10, 30));
        // Lets updates waiting in the event queue run before the view is read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(view.model().rows.front().past);
        // Wind-down passes: tomorrow shows.
        list::advanceClock(d.model, at(16, 31));
        QCoreApplication::processEvents();
        EXPECT_TRUE(view.model().tomorrow);
    }
}

} // namespace
} // namespace brx::day_column_test
