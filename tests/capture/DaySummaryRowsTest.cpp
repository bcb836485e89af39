// The palette's day summary rows: which topics a query mentions, and the
// rows of each topic with their limits and orders.

#include "capture/DaySummaryRows.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTimeline.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"
#include "tests/capture/PaletteDay.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::capture::day_summary_rows_test {
namespace {

using test::q;

// A time on the palette's fixed day, or whole days from it. The rows are asked for with now at
// 10:00: an open day up to 16:30 is expected to be 6.5 hours long.
Timestamp at(int hour, int minute = 0, int dayOffset = 0) {
    return test::paletteDay(hour, minute, dayOffset);
}

// Expected times go through the formatter with the default locale and the palette's zone, so the
// tests don't depend on how the machine writes a time.
QString timeText(Timestamp t) {
    return timeOfDayText(t, QLocale(), test::kPaletteZone);
}

// A row without a key gives an empty string, so it still shows up in a comparison instead of
// dropping out.
QStringList keys(const std::vector<PaletteItem>& rows) {
    QStringList out;
    for (const PaletteItem& row : rows)
        out.append(row.key.value_or(QString()));
    return out;
}

// A palette world with the day's plan already marked as started, plus short ways to fill it and
// ask for rows.
struct SummaryWorld : test::PaletteWorld {
    std::vector<Loop> loops;

    SummaryWorld() { dayState(model).setPlanStartedDay(Calendar::current().dayNumber(at(10))); }
    // Hands the core state the full list again after each addition. The returned reference is good
    // until the next add, which may move the vector's elements.
    Loop& add(Loop loop) {
        loops.push_back(std::move(loop));
        coreState(model).setLoops(loops);
        return loops.back();
    }
    void meetings(std::vector<Meeting> list) { coreState(model).setMeetings(std::move(list)); }
    std::vector<PaletteItem> rows(const char* query) { return daySummaryRows(model, q(query)); }
};

// The id doubles as the title, so a subtitle can be matched against the name given here.
Meeting meeting(const char* id, Timestamp start, Timestamp end,
                std::vector<Meeting::Attendee> attendees = {}) {
    Meeting m;
    m.id = q(id);
    m.title = q(id);
    m.start = start;
    m.end = end;
    m.attendees = std::move(attendees);
    return m;
}

// A promise to Ann Lee added by hand; no due makes it undated, and forMe marks one the user made
// to themselves.
Loop promise(const char* id, std::optional<Timestamp> due, bool forMe = false) {
    Loop l = test::loop(q(id), Loop::Kind::promise, Loop::Source::added);
    l.counterpart = q("Ann Lee");
    PromiseRef p;
    p.dueDate = due;
    p.forMe = forMe;
    l.promise = p;
    return l;
}

// The world is empty, so topics without anything to list answer with their :none row. A word may
// be cut short, as fre for free, but not run on, as freedom does. Too little, such as do, matches
// nothing, and capitals and punctuation make no difference. Rows keep the topics' order: wha gives
// the promises before now.
TEST(DaySummaryRows, QueriesMentionTopicsByPhraseOrByOnePartlyTypedWord) {
    const std::pair<const char*, QStringList> cases[] = {
        {"What's next?", {q("now")}},
        {"fre", {q("free")}},
        {"am I free?", {q("free")}},
        {"sched", {q("day")}},
        {"mee", {q("day")}},
        {"wha", {q("promised:none"), q("now")}},
        {"do", {}},
        {"freedom", {}},
        {"what did i promise today", {q("promised:none"), q("day")}},
        // Nothing due and no promise: the due row alone.
        {"due promised", {q("due:none")}},
        {"follow-up", {}},
        {"what s the plan", {q("now")}},
    };
    SummaryWorld w;
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(keys(w.rows(query)), expected) << query;
}

// Days are compared, not times: the reply asked for by today's midnight is ten hours past at 10:00
// and still reads Due today. Two days ahead is too far for a row, so four replies give three rows.
TEST(DaySummaryRows, DueRowsCountCalendarDaysToTheAskedByDay) {
    SummaryWorld w;
    const std::pair<int, std::optional<const char*>> cases[] = {
        {-1, "Overdue"}, {0, "Due today"}, {1, "Due tomorrow"}, {2, std::nullopt}};
    for (const auto& [days, words] : cases) {
        // The shift by 5 turns days -1 to 2 into ids r4 to r7, free of a minus sign.
        Loop reply = test::rankedReply(q("r") + QString::number(days + 5));
        reply.counterpart = q("Bo Chen");
        reply.askedBy = at(0, 0, days);
        w.add(reply);
    }
    const std::vector<PaletteItem> rows = w.rows("due");
    ASSERT_EQ(rows.size(), 3u);
    QStringList subtitles;
    for (const PaletteItem& row : rows) {
        subtitles.append(row.subtitle.value_or(QString()));
        EXPECT_EQ(row.person, q("Bo Chen"));
        EXPECT_EQ(row.symbol, q("calendar.badge.clock"));
    }
    // Sorted so the test fixes the texts and not the order of the rows.
    subtitles.sort();
    EXPECT_EQ(subtitles,
              (QStringList{q("Due today · Bo Chen"), q("Due tomorrow · Bo Chen"), q("Overdue · Bo Chen")}));
}

// The waits came in at 9:00 to 9:06; f0 to f5 are listed in that order and f6, the latest, is cut.
// The title uses the first name alone.
TEST(DaySummaryRows, SixWaitsAtMost) {
    SummaryWorld w;
    for (int i = 0; i < 7; ++i) {
        Loop wait = test::loop(q("f") + QString::number(i), Loop::Kind::followUp);
        wait.counterpart = q("Ann Lee");
        wait.title = q("The budget");
        wait.receivedAt = at(9, i);
        w.add(wait);
    }
    const std::vector<PaletteItem> rows = w.rows("waiting");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].title, q("Waiting on Ann"));
    EXPECT_EQ(rows[0].subtitle, q("The budget"));
    EXPECT_EQ(rows[0].key, q("waiting:f0"));
    EXPECT_EQ(rows[5].key, q("waiting:f5"));
}

// Ten promises compete for eight rows. The seven dated p0 to p6 come first, then p-tieA; p-tieB,
// with the same due, and the undated one fall off the end.
TEST(DaySummaryRows, EightPromisesEarliestFirstUndatedLastTiesInListOrder) {
    SummaryWorld w;
    w.add(promise("p-undated", std::nullopt));
    // p0 is due in 7 days and p6 tomorrow, so the order by due is the reverse of the order added
    // and can't come out right by chance.
    for (int i = 0; i < 7; ++i)
        w.add(promise(qPrintable(q("p") + QString::number(i)), at(12, 0, 7 - i)));
    w.add(promise("p-tieA", at(12, 0, 20)));
    w.add(promise("p-tieB", at(12, 0, 20), true));
    // Put off past now: left out.
    Loop later = promise("p-later", at(12));
    // Due today at 12:00, this one would lead the list if the snooze until 15:00 didn't hide it at
    // 10:00.
    later.snoozedUntil = at(15);
    w.add(later);
    const std::vector<PaletteItem> rows = w.rows("promises");
    EXPECT_EQ(keys(rows),
              (QStringList{q("promised:p6"), q("promised:p5"), q("promised:p4"), q("promised:p3"),
                           q("promised:p2"), q("promised:p1"), q("promised:p0"), q("promised:p-tieA")}));
    // The order by itself: a dated promise comes before an undated one, and no promise comes
    // before itself, which sorting needs in a comparison.
    std::vector<Loop> mine{promise("a", std::nullopt), promise("b", at(12), true)};
    EXPECT_TRUE(promiseDueOrder(mine[1], mine[0]));
    EXPECT_FALSE(promiseDueOrder(mine[0], mine[1]));
    EXPECT_FALSE(promiseDueOrder(mine[0], mine[0]));

    SummaryWorld solo;
    solo.add(promise("only", at(12), true));
    const std::vector<PaletteItem> one = solo.rows("promised");
    ASSERT_EQ(one.size(), 1u);
    // A promise to oneself names no person, even though its counterpart is filled in.
    EXPECT_EQ(one[0].subtitle, q("For you"));
    EXPECT_EQ(one[0].person, std::nullopt);
}

// A free stretch runs between meetings from now to the wind-down at 16:30.
TEST(DaySummaryRows, FreeRowFindsTheNextLongStretch) {
    struct Case {
        const char* name;
        std::vector<Meeting> meetings;
        // Just the start of the title, since Free from is followed by a time.
        const char* title;
        std::optional<QString> subtitle;
    };
    // With the short gap, 10:00 to 10:44 is passed over and 12:00 to 14:00 gives the 2 hours. With
    // no gap, the stretches are 44 and 30 minutes, and the last meeting ends right at the
    // wind-down, so nothing is left.
    const Case cases[] = {
        // Inside a stretch that runs to the wind-down: counted from now.
        {"open day",
         {},
         "Free now",
         q("Until wind-down at ") + timeText(at(16, 30)) + q(" · ") + lengthText(6.5 * 3600)},
        // 44 minutes before the first meeting is too short; the next gap is long enough.
        {"short gap",
         {meeting("a", at(10, 44), at(12)), meeting("b", at(14), at(16, 30))},
         "Free from ",
         q("Until ") + timeText(at(14)) + q(" · ") + lengthText(2 * 3600)},
        {"no gap",
         {meeting("a", at(10, 44), at(12)), meeting("b", at(12, 30), at(16, 30))},
         "No long free stretch left today",
         q("See your day")},
    };
    for (const Case& c : cases) {
        SummaryWorld w;
        w.meetings(c.meetings);
        const std::vector<PaletteItem> rows = w.rows("free");
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_TRUE(rows[0].title.startsWith(q(c.title))) << c.name << " " << rows[0].title.toStdString();
        EXPECT_EQ(rows[0].subtitle, c.subtitle) << c.name;
        EXPECT_EQ(rows[0].key, q("free"));
    }
}

TEST(DaySummaryRows, WhatNowFallsBackToTheFirstThingThenToNothing) {
    SummaryWorld empty;
    const std::vector<PaletteItem> none = empty.rows("what now");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].title, q("Nothing needs you"));
    // With nothing to focus on, the row opens the window instead.
    EXPECT_EQ(none[0].command, PaletteItem::Command(palette::OpenWindow{}));

    Loop reply = test::rankedReply(q("r1"));
    reply.counterpart = q("Bo Chen");
    reply.title = q("Contract question");
    struct Case {
        const char* name;
        std::vector<Meeting> meetings;
        const char* title;
        const char* subtitle;
    };
    // In the booked case the meeting from 9:00 to 17:00 covers everything from now to the
    // wind-down, so no time can be planned for the reply.
    const Case cases[] = {
        // The free time left today is planned with the reply.
        {"planned", {}, "2 min for Bo", "Free until wind-down"},
        // No free time left: the first thing on the list leads.
        {"booked", {meeting("all day", at(9), at(17))}, "Contract question", "First up · Bo Chen"},
    };
    for (const Case& c : cases) {
        SummaryWorld w;
        w.meetings(c.meetings);
        w.add(reply);
        const std::vector<PaletteItem> rows = w.rows("what now");
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows[0].title, q(c.title)) << c.name;
        EXPECT_EQ(rows[0].subtitle, q(c.subtitle)) << c.name;
        EXPECT_EQ(rows[0].key, q("now"));
        EXPECT_EQ(rows[0].person, q("Bo Chen"));
        // Both cases lead to the same reply, although one title names a plan and the other the
        // reply itself.
        EXPECT_EQ(rows[0].command, PaletteItem::Command(palette::Focus{q("r1")}));
    }
}

TEST(DaySummaryRows, YourDayCountsTheMeetingsLeftAndNamesTheNext) {
    Meeting::Attendee ann;
    ann.name = q("Ann Lee");
    ann.email = q("ann@example.com");
    // Has an address but no name, unlike Ann.
    Meeting::Attendee bo;
    bo.email = q("bo@example.com");
    struct Case {
        std::vector<Meeting> meetings;
        QString subtitle;
    };
    // Sync ended at 9:30, before now, so it isn't counted and the second case has one meeting
    // left. In the third all three are still ahead, and the earliest is named.
    const Case cases[] = {
        {{}, q("No more meetings")},
        {{meeting("Sync", at(9), at(9, 30)), meeting("Ann", at(11), at(11, 30), {ann})},
         q("1 meeting · next Ann at ") + timeText(at(11))},
        {{meeting("Standup", at(11), at(11, 15), {ann, bo}), meeting("b", at(12), at(13)),
          meeting("c", at(14), at(15))},
         q("3 meetings · next Standup at ") + timeText(at(11))},
        {{meeting("Bo", at(11), at(11, 30), {bo})}, q("1 meeting · next Bo at ") + timeText(at(11))},
    };
    for (const Case& c : cases) {
        SummaryWorld w;
        w.meetings(c.meetings);
        const std::vector<PaletteItem> rows = w.rows("my day");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].title, q("Your day"));
        EXPECT_EQ(rows[0].subtitle, c.subtitle) << rows[0].subtitle->toStdString();
    }
}

} // namespace
} // namespace brx::capture::day_summary_rows_test
