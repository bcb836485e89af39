// The rest-of-today strip: its summary line, the open strip's rows (the
// meeting of the moment left out, the next meeting marked, the stretch up to
// the wind-down), and the header's open and closed states with the due line.
// New York time on a fake clock; wind-down 16:30.

#include "day/RestOfTodayStrip.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"

#include <QCoreApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace rest_of_today_strip_test {
namespace {

// 2025-06-11 is a Wednesday.
const QDate kStripDay(2025, 6, 11);

// Each test sets its zone, through ScopedTimeZone or StripWorld, before its first call of this, so
// the hour and minute are read as New York wall time.
Timestamp at(int h, int mi) { return test::local(kStripDay, h, mi); }

// Each pair is a name and then an address, and the attendees keep that order. An empty name is
// passed on as it is, which makes a guest known only by address. With no pairs the result is the
// plain half-hour meeting.
Meeting withGuests(const QString& title, Timestamp start, std::vector<std::pair<QString, QString>> guests) {
    Meeting m = test::halfHourMeeting(title, start);
    for (auto& [name, email] : guests) {
        Meeting::Attendee a;
        a.name = name;
        a.email = email;
        m.attendees.push_back(a);
    }
    return m;
}

// Calls restOfTodaySummary directly with a meeting list, a due count and a moment, so no model or
// running day is needed.
TEST(RestOfTodayStrip, TheSummaryNamesTheMeetingsLeftAndWhatIsDue) {
    // Stands ahead of the first at() and lives to the end of the test, so the times below are made
    // and written under one zone.
    test::ScopedTimeZone zone("America/New_York");
    const Timestamp now = at(11, 0);
    // Expected texts take the time from shortTimeText instead of a literal, so a change of the
    // time format doesn't break them.
    const QString two = shortTimeText(at(14, 0));
    const Meeting ann = withGuests(QStringLiteral("Sync"), at(14, 0), {{QStringLiteral("Ann Lee"), QStringLiteral("ann@x.com")}});
    // Starts exactly at now, the boundary case: a start equal to now already counts as begun and
    // reads "now" instead of a time.
    const Meeting annBegun = withGuests(QStringLiteral("Sync"), now, {{QStringLiteral("Ann Lee"), QStringLiteral("ann@x.com")}});
    const Meeting noName = withGuests(QStringLiteral("Sync"), at(14, 0), {{QString(), QStringLiteral("bea.north@x.com")}});
    const Meeting three = withGuests(QStringLiteral("Planning"), at(14, 0),
                                     {{QStringLiteral("Ann"), QStringLiteral("ann@x.com")},
                                      {QStringLiteral("Bob"), QStringLiteral("bob@x.com")},
                                      {QStringLiteral("Cy"), QStringLiteral("cy@x.com")}});
    const Meeting alone = test::halfHourMeeting(QStringLiteral("Focus"), at(14, 0));
    const Meeting later = test::halfHourMeeting(QStringLiteral("Later"), at(15, 0));
    // The name appears in failure output through SCOPED_TRACE. An empty QString as summary means
    // no text is expected at all.
    struct Case {
        const char* name;
        std::vector<Meeting> meetings;
        qint64 dueCount;
        QString summary;
    };
    // One meeting is named, by its single guest's first name or else by its title. Several are
    // only counted: annBegun, ann and later at 11:00 give "3 meetings", then "one now" because the
    // first has begun, then "2 due". If the first hasn't begun, "next" and its time stand there
    // instead. A due count of 0 adds nothing.
    const Case cases[] = {
        {"nothing left", {}, 0, QString()},
        {"one guest, not begun", {ann}, 0, QStringLiteral("Ann at ") + two},
        {"one guest, begun at this very second", {annBegun}, 0, QStringLiteral("Ann now")},
        {"a guest known only by address", {noName}, 0, QStringLiteral("Bea at ") + two},
        {"three guests give the title", {three}, 0, QStringLiteral("Planning at ") + two},
        {"no guests give the title", {alone}, 0, QStringLiteral("Focus at ") + two},
        {"three meetings, the first begun, two due", {annBegun, ann, later}, 2,
         QStringLiteral("3 meetings · one now · 2 due")},
        {"two meetings to come", {ann, later}, 0, QStringLiteral("2 meetings · next ") + two},
        {"only what is due", {}, 1, QStringLiteral("1 due")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(day::restOfTodaySummary(c.meetings, c.dueCount, now), c.summary);
    }
}

// A running day at 11:00 with the plan started.
struct StripWorld : test::DayWorld {
    // The base constructor takes the zone before at() runs here. The plan must be started, because
    // restOfToday returns nothing while the plan is still due.
    StripWorld() : DayWorld("America/New_York") {
        start(at(11, 0));
        markPlanStarted(*model);
    }
};

// A map without this key yields an empty string, which then fails the comparison of kinds instead
// of passing unnoticed.
QString kindOf(const QVariantMap& row) { return row.value(QStringLiteral("kind")).toString(); }

// Follows the path from model to screen: restOfToday picks the meetings, restOfTodayRows lays them
// out with the free stretches between them, and restOfTodayRowMap turns each row into a map.
TEST(RestOfTodayStrip, TheOpenStripDrawsTheRestOfTheDayWithoutTheMeetingOfTheMoment) {
    StripWorld w;
    // Under way since 10:55; then two meetings to come.
    coreState(*w.model).setMeetings({test::halfHourMeeting(QStringLiteral("standup"), at(10, 55)),
                                     test::halfHourMeeting(QStringLiteral("review"), at(12, 0)),
                                     test::halfHourMeeting(QStringLiteral("retro"), at(14, 0))});
    const std::optional<day::RestOfToday> rest = day::restOfToday(*w.model);
    // An ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(rest);
    // The standup runs from 10:55 to 11:25 and so covers 11:00; of the three meetings only review
    // and retro are left.
    ASSERT_EQ(rest->meetings.size(), 2u);

    const std::vector<day::RestOfTodayRow> rows = day::restOfTodayRows(*w.model, rest->meetings);
    std::vector<QString> kinds;
    for (const day::RestOfTodayRow& row : rows)
        kinds.push_back(kindOf(day::restOfTodayRowMap(row)));
    // Review 12:00 to 12:30, free until 14:00, retro until 14:30, free until 16:30. The gap
    // between the standup's end and 12:00 gets no row of its own.
    EXPECT_EQ(kinds, (std::vector<QString>{"meeting", "free", "meeting", "free"}));
    // Guards the fixed indexes used from here on.
    ASSERT_EQ(rows.size(), 4u);
    // std::get throws if the row holds something other than a Meeting. The fixture's text serves
    // as the id here and as the title in the header test below.
    EXPECT_EQ(std::get<Meeting>(rows[0].timeline.row).id, QStringLiteral("review"));
    EXPECT_TRUE(rows[0].isNext);
    EXPECT_FALSE(rows[2].isNext);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].isLast, i == 3) << i;

    EXPECT_EQ(rows[1].free.title, QStringLiteral("Free until ") + shortTimeText(at(14, 0)));
    EXPECT_TRUE(rows[1].free.line);
    // The last stretch ends at 16:30 with no meeting behind it, so its title names the wind-down
    // instead of a time, and its line flag is off.
    EXPECT_EQ(rows[3].free.title, QStringLiteral("Free until wind-down"));
    EXPECT_FALSE(rows[3].free.line);
    // With nothing to plan, the first free stretch still ahead is the user's own.
    EXPECT_EQ(rows[1].free.yoursLine, QStringLiteral("Nothing to fit in. It's yours."));
    // The note is given once: the later free stretch stays without it.
    EXPECT_EQ(rows[3].free.yoursLine, QString());
    // The strip opens nothing from a free row.
    for (const day::RestOfTodayRow& row : rows)
        EXPECT_FALSE(row.free.opens);

    // Only the strip's first meeting is the next one.
    std::vector<Meeting> other = rest->meetings;
    // Now retro at 14:00 comes before review at 12:00. The rows keep the order they are given, and
    // the mark stays with review, which moves from row 0 to row 2. So isNext goes with the meeting
    // itself, not with its place in the list passed in.
    std::swap(other[0], other[1]);
    const std::vector<day::RestOfTodayRow> swapped = day::restOfTodayRows(*w.model, other);
    ASSERT_EQ(swapped.size(), 4u);
    EXPECT_FALSE(swapped[0].isNext);
    EXPECT_TRUE(swapped[2].isNext);
}

TEST(RestOfTodayStrip, TheHeaderOpensAndClosesTheRowsAndTheDueLine) {
    StripWorld w;
    coreState(*w.model).setMeetings({test::halfHourMeeting(QStringLiteral("review"), at(14, 0))});
    // Declared after the world, so it is destroyed before the model it refers to.
    day::RestOfTodayStripModel strip(*w.model);
    ASSERT_TRUE(strip.shown());
    EXPECT_FALSE(strip.expanded());
    EXPECT_EQ(strip.help(), QStringLiteral("Show the rest of today"));
    EXPECT_EQ(strip.state(), QStringLiteral("Collapsed"));
    // A closed strip hands out no rows, though a meeting is left to show.
    EXPECT_TRUE(strip.rows().isEmpty());

    // A copy of the real result, edited and handed back through setRest, so the due line can be
    // tested without any cards in the model.
    day::RestOfToday rest = *day::restOfToday(*w.model);
    rest.due = QStringLiteral("The budget is due today.");
    rest.dueCount = 1;
    strip.setRest(rest);
    // The header counts what is due even while closed; only the full sentence waits for the strip
    // to open.
    EXPECT_EQ(strip.summary(), QStringLiteral("review at ") + shortTimeText(at(14, 0)) + QStringLiteral(" · 1 due"));
    EXPECT_EQ(strip.due(), QString()); // closed: no due line

    strip.toggle();
    EXPECT_TRUE(strip.expanded());
    EXPECT_EQ(strip.help(), QStringLiteral("Hide the rest of today"));
    EXPECT_EQ(strip.state(), QStringLiteral("Expanded"));
    EXPECT_EQ(strip.due(), QStringLiteral("The budget is due today."));
    EXPECT_FALSE(strip.rows().isEmpty());

    // Only the text goes; dueCount stays 1. The open strip's due line must follow the text, not
    // the count.
    rest.due.reset();
    strip.setRest(rest);
    EXPECT_EQ(strip.due(), QString());
    strip.toggle();
    EXPECT_FALSE(strip.expanded());
    EXPECT_TRUE(strip.rows().isEmpty());
}

TEST(RestOfTodayStrip, AStripThatGoesComesBackClosed) {
    StripWorld w;
    coreState(*w.model).setMeetings({test::halfHourMeeting(QStringLiteral("review"), at(14, 0))});
    day::RestOfTodayStripModel strip(*w.model);
    strip.toggle();
    ASSERT_TRUE(strip.expanded());

    // Ends the day at 11:00, well before 16:30, so the strip has to go although the 14:00 meeting
    // is still to come.
    dayState(*w.model).setShutdownOverride(true);
    dayState(*w.model).setShutdownOverrideDay(Calendar::current().dayNumber(coreState(*w.model).exactNow));
    // No setRest here: the strip must notice the change by itself, and that may take a turn of the
    // event loop. qWaitFor runs the loop until the condition holds or its timeout passes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !strip.shown(); }));
    EXPECT_FALSE(strip.expanded());

    dayState(*w.model).setShutdownOverride(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.shown(); }));
    // Coming back must not restore the open state from before; the user has to toggle again.
    EXPECT_FALSE(strip.expanded());
}

} // namespace
} // namespace rest_of_today_strip_test
} // namespace brx
