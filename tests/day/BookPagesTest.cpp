// The day book's pure builders: the pages from the history's dates, the
// heads and names of days, the numbers of a day, the still-open list, the
// plan line of one card and what tomorrow starts with. New York and Berlin
// time, US English.

#include "day/BookPages.h"
#include "day/BookPlan.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace brx {
namespace book_pages_test {
namespace {

namespace dayBook = day::dayBook;
using P = Book::Page;
using K = Activity::Kind;

// 2024-06-12 is a Wednesday.
const char* const kZones[] = {"America/New_York", "Europe/Berlin"};

Timestamp on(int offset, int h, int mi = 0) { return test::local(test::kWednesday.addDays(offset), h, mi); }

Activity entry(K kind, Timestamp at, std::optional<qint64> count = std::nullopt) {
    Activity a;
    a.at = at;
    a.kind = kind;
    a.count = count;
    return a;
}

TEST(BookPages, PagesFromTheHistorysDays) {
    const test::ScopedLocale locale;
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        const Calendar calendar = Calendar::current();
        const Timestamp now = on(0, 0, 1);
        const P today = P::of(P::Kind::today);
        const P week = P::of(P::Kind::week);
        const P morning = P::of(P::Kind::morning);

        EXPECT_EQ(dayBook::pages(now, {}, false, false, calendar), std::vector<P>{today});
        EXPECT_EQ(dayBook::pages(now, {}, true, true, calendar), (std::vector<P>{week, today, morning}));
        // Today's entries and later ones make no page; three earlier days
        // make one page each, newest first, whatever their entries.
        const std::vector<Timestamp> dates{on(0, 0, 0), on(0, 0, 1), on(1, 9),  on(-3, 9), on(-1, 23, 59),
                                           on(-3, 18), on(-1, 0, 0), on(-8, 12), on(-3, 0)};
        EXPECT_EQ(dayBook::pages(now, dates, false, true, calendar),
                  (std::vector<P>{week, today, P::onDay(on(-1, 0)), P::onDay(on(-3, 0)), P::onDay(on(-8, 0))}));
        // A moment that is no real time has no day: only the fixed pages.
        EXPECT_EQ(dayBook::pages(Timestamp{std::nan("")}, dates, true, false, calendar),
                  (std::vector<P>{today, morning}));
    }
}

TEST(BookPages, DayNamesCountCalendarDays) {
    const test::ScopedLocale locale;
    struct Case {
        Timestamp day;
        Timestamp now;
        const char* name;
    };
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        const Calendar calendar = Calendar::current();
        const Case cases[] = {
            {on(0, 23, 59), on(0, 0, 1), "Today"},
            {on(-1, 23, 59), on(0, 0, 1), "Yesterday"},
            {on(-2, 0, 0), on(0, 23, 59), "Monday"},
            {on(-6, 12), on(0, 12), "Thursday"},
            {on(-7, 12), on(0, 12), "Wed, Jun 5"},
            {on(1, 0, 0), on(0, 23, 59), "Thu, Jun 13"},
            {Timestamp{std::nan("")}, on(0, 12), "Today"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(dayBook::dayName(c.day, c.now, calendar), QString::fromUtf8(c.name)) << c.name;
        EXPECT_EQ(dayBook::markAndNumber(on(-9, 23, 59), calendar), (dayBook::MarkAndNumber{"MON", "3"}));
        EXPECT_EQ(dayBook::markAndNumber(Timestamp{std::nan("")}, calendar), dayBook::MarkAndNumber{});
    }
}

TEST(BookPages, NumbersWeighTheirCountsInAFixedOrder) {
    const test::ScopedTimeZone scoped("Europe/Berlin");
    const Calendar calendar = Calendar::current();
    const std::vector<Activity> log{
        entry(K::dismissed, on(0, 9)),         entry(K::answered, on(0, 10), 3), entry(K::answered, on(0, 11), 0),
        entry(K::allowed, on(0, 11)),          entry(K::replied, on(0, 12), 1),  entry(K::recapped, on(0, 13)),
        entry(K::closedOnItsOwn, on(0, 14)),   entry(K::stoppedWaiting, on(0, 15), 2),
        entry(K::snoozed, on(0, 16), 5),       entry(K::prepped, on(0, 16)),     entry(K::fixStarted, on(0, 16)),
        entry(K::markedDone, on(-1, 23, 59)), entry(K::snoozed, on(-2, 9)),     entry(K::movedToLinear, on(-2, 10)),
    };
    const std::vector<Activity> today = dayBook::entriesOfDay(log, on(0, 0), calendar);
    ASSERT_EQ(today.size(), 11u);
    EXPECT_EQ(today.front().at, on(0, 16)); // newest first
    EXPECT_EQ(today.back().at, on(0, 9));
    EXPECT_EQ(dayBook::numbers(today), (std::vector<Book::Number>{{2, "sent"},
                                                                  {5, "answered"},
                                                                  {1, "closed by Brenvix"},
                                                                  {3, "put away"}}));
    EXPECT_EQ(dayBook::numbersLine(today), "2 sent · 5 answered · 1 closed by Brenvix · 3 put away");
    EXPECT_EQ(dayBook::numbersLine(dayBook::entriesOfDay(log, on(-1, 12), calendar)), "1 done");
    // A day of snoozes and moves only has no numbers.
    EXPECT_EQ(dayBook::entriesOfDay(log, on(-2, 23), calendar).size(), 2u);
    EXPECT_EQ(dayBook::numbersLine(dayBook::entriesOfDay(log, on(-2, 23), calendar)), std::nullopt);
}

Loop snoozedCard(const char* id, std::optional<Timestamp> until, Loop::Source source = Loop::Source::gmail,
                 Loop::Kind kind = Loop::Kind::reply) {
    Loop l = test::loop(QString::fromLatin1(id), kind, source);
    l.snoozedUntil = until;
    return l;
}

TEST(BookPlan, StillOpenAddsWhatComesBackInTime) {
    const Timestamp morning = on(1, 5);
    const std::vector<Loop> open{test::loop("g:open"), test::loop("g:twice")};
    const std::vector<Loop> snoozed{
        snoozedCard("g:twice", on(0, 20)),                                           // already listed
        snoozedCard("g:back", on(0, 20)),                                            // back tonight
        snoozedCard("g:at-morning", morning),                                        // back at the very time
        snoozedCard("g:after", on(1, 5, 1)),                                         // back after the morning
        snoozedCard("g:no-time", std::nullopt),                                      // no time to come back
        snoozedCard("agent:ask", on(0, 20), Loop::Source::claudeCode),               // an agent's turn
        snoozedCard("agent:hand", on(0, 20), Loop::Source::codex, Loop::Kind::handoff), // a hand-off counts
    };
    EXPECT_EQ(test::ids(dayBook::stillOpen(open, snoozed, morning)),
              (std::vector<QString>{"g:open", "g:twice", "g:back", "g:at-morning", "agent:hand"}));
    EXPECT_EQ(test::ids(dayBook::stillOpen(open, snoozed, std::nullopt)), (std::vector<QString>{"g:open", "g:twice"}));
}

TEST(BookPlan, PlanLines) {
    const test::ScopedLocale locale;
    struct Case {
        Book::Plan plan;
        std::optional<QString> line;
    };
    const QString due = QStringLiteral("Due today");
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        const Calendar calendar = Calendar::current();
        const Timestamp now = on(0, 11);
        const Timestamp windDown = on(0, 16, 30);
        const Case cases[] = {
            {{true, on(0, 15), on(0, 14), windDown, due}, "First thing tomorrow · Due today"},
            {{false, on(0, 15), on(0, 14), std::nullopt, std::nullopt}, "Back at 3:00\u202FPM"},
            {{false, on(1, 9), on(0, 14), windDown, due}, "Back with tomorrow's plan · Due today"},
            {{false, std::nullopt, on(0, 14), windDown, std::nullopt}, "On your calendar at 2:00\u202FPM"},
            {{false, std::nullopt, on(1, 14), std::nullopt, std::nullopt}, "On your calendar Thu at 2:00\u202FPM"},
            {{false, std::nullopt, std::nullopt, windDown, std::nullopt}, "Today, before wind-down"},
            {{false, std::nullopt, std::nullopt, on(0, 15, 45), due}, "Today, before 3:45\u202FPM · Due today"},
            {{false, std::nullopt, std::nullopt, std::nullopt, due}, due},
            {{}, std::nullopt},
        };
        for (const Case& c : cases)
            EXPECT_EQ(dayBook::planLine(c.plan, now, windDown, calendar), c.line) << c.line.value_or("none").toStdString();
    }
}

TEST(BookPlan, TomorrowStartsWithTheFirstThingElseTheEarliestMeeting) {
    const test::ScopedLocale locale;
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        const Calendar calendar = Calendar::current();
        const Timestamp now = on(0, 23, 30);
        const std::vector<Meeting> meetings{
            test::halfHourMeeting("Tonight", on(0, 23, 45)),  test::halfHourMeeting("Review", on(1, 10)),
            test::halfHourMeeting("Standup", on(1, 9)),       test::halfHourMeeting("Sync", on(1, 9)),
            test::halfHourMeeting("Day after", on(2, 8)),
        };
        EXPECT_EQ(dayBook::tomorrowStartsWith(QStringLiteral("Send the deck"), meetings, now, calendar), "Send the deck");
        EXPECT_EQ(dayBook::tomorrowStartsWith(QString(), meetings, now, calendar), QString());
        EXPECT_EQ(dayBook::tomorrowStartsWith(std::nullopt, meetings, now, calendar), "Standup at 9:00\u202FAM");
        EXPECT_EQ(dayBook::tomorrowStartsWith(std::nullopt, {meetings[0], meetings[4]}, now, calendar), std::nullopt);
    }
}

} // namespace
} // namespace book_pages_test
} // namespace brx
