// What the day book reads of the model: today's numbers and row, the rows
// of past days with their badge, the week page on the last work day before
// the day ends, the page the book opens to, the still-open list, the plan
// lines and tomorrow's start. New York and Berlin time on a fake clock,
// US English; wind-down 16:30.

#include "day/DayBookPages.h"

#include "day/WeekLines.h"
#include "foundation/APIError.h"
#include "foundation/JsonReader.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/FirstThing.h"
#include "sending/FirstThing.h"
#include "state/Preferences.h"
#include "tests/support/DayWorld.h"
#include "tests/support/Interactions.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace day_book_pages_test {
namespace {

using P = Book::Page;
using K = Activity::Kind;

// 2025-06-13 is a Friday, the last work day of its week.
const QDate kFriday(2025, 6, 13);
const char* const kZones[] = {"America/New_York", "Europe/Berlin"};

Timestamp on(int offset, int h, int mi = 0) { return test::local(kFriday.addDays(offset), h, mi); }

Activity entry(K kind, Timestamp at) {
    Activity a;
    a.id = QStringLiteral("a-%1").arg(at.seconds);
    a.at = at;
    a.kind = kind;
    return a;
}

Loop openCard(const char* id, Timestamp received, Loop::Kind kind = Loop::Kind::reply) {
    Loop l = test::rankedReply(QString::fromLatin1(id), 0.5, received);
    l.kind = kind;
    l.title = QStringLiteral("Title of ") + QString::fromLatin1(id);
    l.counterpart = QStringLiteral("Ann Lee");
    return l;
}

Loop closedCard(const char* id, Timestamp closedAt, Loop::Kind kind = Loop::Kind::promise,
                const char* resolution = "Marked done") {
    Loop l = test::loop(QString::fromLatin1(id), kind);
    l.status = Loop::Status::done;
    l.closedAt = closedAt;
    l.resolution = QString::fromUtf8(resolution);
    l.title = QString::fromLatin1(id);
    l.counterpart = QStringLiteral("Ann Lee");
    l.receivedAt = closedAt - 86400 * 3;
    return l;
}

using test::answeredReply;

std::optional<Book::IndexRow> rowOf(AppModel& model, const P& page) {
    for (const Book::IndexRow& row : day::bookIndexRows(model))
        if (row.page == page)
            return row;
    return std::nullopt;
}

TEST(DayBookPages, TodaysNumbersAndRow) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        test::DayWorld w(zone);
        w.start(on(-2, 12)); // Wednesday noon: the day runs, no review yet
        AppModel& m = *w.model;
        const P today = P::of(P::Kind::today);

        EXPECT_EQ(day::todayNumbers(m, 0), (std::vector<Book::Number>{{0, "came in"}}));
        EXPECT_EQ(*rowOf(m, today), (Book::IndexRow{today, "WED", "11", "Today", "Nothing yet", std::nullopt}));

        coreState(m).setLoops({openCard("g:new", on(-2, 9)), closedCard("promise:1", on(-2, 11))});
        listState(m).setActivity({entry(K::replied, on(-2, 10)), entry(K::markedDone, on(-2, 11)),
                                  entry(K::snoozed, on(-2, 11, 30))});
        const qint64 stillOpen = qint64(day::bookStillOpen(m).size());
        ASSERT_EQ(stillOpen, 1);
        // Before wind-down the kept promise is not counted yet.
        EXPECT_EQ(day::todayNumbers(m, stillOpen),
                  (std::vector<Book::Number>{{1, "came in"}, {1, "sent"}, {1, "done"}, {1, "still open"}}));
        EXPECT_EQ(rowOf(m, today)->line, "1 sent · 1 done · 1 still open");
        // All clear today: today's row still has no badge.
        dayState(m).setBrenvixDays({Calendar::current().dayNumber(on(-2, 12))});
        EXPECT_EQ(rowOf(m, today)->badge, std::nullopt);

        // Once the day is over the review adds what it counts.
        test::setNow(m, on(-2, 17));
        EXPECT_EQ(day::todayNumbers(m, 0),
                  (std::vector<Book::Number>{{1, "came in"}, {1, "sent"}, {1, "done"}, {1, "promise kept"}}));
        const Loop followUp = closedCard("g:follow", on(-2, 13), Loop::Kind::followUp, "Ann replied");
        coreState(m).setLoops({openCard("g:new", on(-2, 9)), closedCard("promise:1", on(-2, 11)),
                               closedCard("promise:2", on(-2, 12)), followUp});
        EXPECT_EQ(day::todayNumbers(m, 2), (std::vector<Book::Number>{{1, "came in"},
                                                                      {1, "sent"},
                                                                      {1, "done"},
                                                                      {2, "promises kept"},
                                                                      {1, "replied to you"},
                                                                      {2, "still open"}}));
    }
}

TEST(DayBookPages, PastDaysWithTheirLinesAndBadge) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        test::DayWorld w(zone);
        w.start(on(-2, 0, 1)); // Wednesday, just after midnight
        AppModel& m = *w.model;
        listState(m).setActivity(
            {entry(K::snoozed, on(-3, 23, 59)), entry(K::answered, on(-4, 10)), entry(K::sent, on(-10, 10))});
        dayState(m).setBrenvixDays({Calendar::current().dayNumber(on(-4, 12))});
        const std::vector<Book::IndexRow> rows = day::bookIndexRows(m);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0].page, P::of(P::Kind::today));
        EXPECT_EQ(rows[1], (Book::IndexRow{P::onDay(on(-3, 0)), "TUE", "10", "Yesterday", "Nothing kept", std::nullopt}));
        EXPECT_EQ(rows[2], (Book::IndexRow{P::onDay(on(-4, 0)), "MON", "9", "Monday", "1 answered", "Brenvix"}));
        EXPECT_EQ(rows[3], (Book::IndexRow{P::onDay(on(-10, 0)), "TUE", "3", "Tue, Jun 3", "1 sent", std::nullopt}));
    }
}

TEST(DayBookPages, TheWeekPageAllThroughTheLastWorkDay) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        test::DayWorld w(zone);
        w.start(on(0, 9));
        AppModel& m = *w.model;
        listState(m).setInteractions({answeredReply(on(-2, 10)), answeredReply(on(-1, 10))});
        const P week = P::of(P::Kind::week);

        // Friday morning: the book has its week, the panel's review waits.
        ASSERT_TRUE(day::bookWeekReview(m));
        EXPECT_FALSE(day::weekReview(m));
        EXPECT_EQ(day::bookPages(m).front(), week);
        EXPECT_EQ(*rowOf(m, week), (Book::IndexRow{week, "WEEK", "24", "Your week", "2 went out this week", std::nullopt}));

        // Thursday: no week page, nothing went out this week for the index.
        test::setNow(m, on(-1, 17));
        EXPECT_FALSE(day::bookWeekReview(m));
        EXPECT_EQ(day::bookPages(m).front(), P::of(P::Kind::today));
        EXPECT_EQ(day::bookIndexRow(m, week, 0, 0).line, "The week's numbers");

        // A Friday with nothing counted has no week either.
        listState(m).setInteractions({});
        test::setNow(m, on(0, 9));
        EXPECT_FALSE(day::bookWeekReview(m));
    }
}

TEST(DayBookPages, TheWeekNumberFollowsTheLocale) {
    test::DayWorld w("Europe/Berlin");
    // Sunday 5 January 2025: week 2 for US weeks from Sunday, week 1 for
    // British weeks from Monday (and ISO's).
    w.start(test::local(QDate(2025, 1, 5), 12, 0));
    const P week = P::of(P::Kind::week);
    EXPECT_EQ(day::bookIndexRow(*w.model, week, 0, 0).number, "2");
    const test::ScopedLocale british(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(day::bookIndexRow(*w.model, week, 0, 0).number, "1");
}

TEST(DayBookPages, ThePageTheBookOpensTo) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        test::DayWorld w(zone);
        const Timestamp monday = on(-4, 9);
        w.start(monday);
        AppModel& m = *w.model;
        coreState(m).setLoops({openCard("g:open", on(-5, 9))});
        dayState(m).setWeekMeetings({test::halfHourMeeting(QStringLiteral("Planning"), on(-3, 10))});
        listState(m).setActivity({entry(K::sent, on(-5, 10))});
        const P morning = P::of(P::Kind::morning);
        const P today = P::of(P::Kind::today);
        const P lastSunday = P::onDay(on(-5, 0));
        ASSERT_TRUE(isPlanDue(m));
        ASSERT_EQ(day::bookPages(m), (std::vector<P>{today, morning, lastSunday}));
        EXPECT_EQ(rowOf(m, morning)->title, "This morning");
        EXPECT_EQ(rowOf(m, morning)->line, day::weekAheadLine(m).value_or("none"));

        struct Case {
            std::optional<P> turnedTo;
            bool contextSearch;
            P shown;
        };
        const Case cases[] = {
            {std::nullopt, true, morning},
            {P::onDay(on(-6, 0)), true, morning}, // a day no longer in the book
            {lastSunday, true, lastSunday},
            {P::of(P::Kind::chat), true, P::of(P::Kind::chat)},
            {P::of(P::Kind::chat), false, morning},
        };
        for (const Case& c : cases) {
            listState(m).setBookTurnedTo(c.turnedTo);
            coreState(m).mutatePrefs([&](Preferences& p) {
                // Search runs under an agreement to share data.
                p.dataSharingAgreedAt = Timestamp{0};
                p.dataSharingVersion = 9;
                p.contextSearch = c.contextSearch;
            });
            EXPECT_EQ(day::bookShownPage(m), c.shown);
        }
        // Once the plan was started the book opens on today.
        listState(m).setBookTurnedTo(std::nullopt);
        markPlanStarted(m);
        EXPECT_EQ(day::bookShownPage(m), today);
    }
}

TEST(DayBookPages, StillOpenPlanLinesAndTomorrowsStart) {
    const test::ScopedLocale locale;
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        test::DayWorld w(zone);
        w.start(on(-2, 11)); // Wednesday
        AppModel& m = *w.model;
        Loop backTonight = openCard("g:tonight", on(-3, 9));
        backTonight.snoozedUntil = on(-2, 20);
        Loop backAfterMorning = openCard("g:later", on(-3, 9));
        backAfterMorning.snoozedUntil = on(-1, 9); // after 05:00 tomorrow
        Loop promise = openCard("promise:deck", on(-3, 9), Loop::Kind::promise);
        promise.promise = PromiseRef{};
        promise.promise->dueDate = on(-2, 0);
        promise.hold = HoldRef{QStringLiteral("ev"), QStringLiteral("me@example.com"), on(-1, 14), on(-1, 15)};
        const Loop plain = openCard("g:plain", on(-3, 9));
        coreState(m).setLoops(
            {openCard("g:first", on(-3, 9)), backTonight, backAfterMorning, promise, plain});
        coreState(m).setMeetings({test::halfHourMeeting(QStringLiteral("Standup"), on(-1, 9))});

        // The open cards in list order, then the one back before tomorrow
        // morning (05:00), once.
        std::vector<QString> stillOpen = test::ids(day::bookStillOpen(m));
        ASSERT_EQ(stillOpen.size(), 4u);
        EXPECT_EQ(stillOpen.back(), "g:tonight");
        EXPECT_EQ(std::vector<QString>(stillOpen.begin(), stillOpen.end() - 1), test::ids(needsYou(m)));
        EXPECT_EQ(day::bookTomorrowLine(m), "Standup at 9:00\u202FAM");

        day::setFirstThing(m, QStringLiteral("g:first"), false);
        EXPECT_EQ(day::bookTomorrowLine(m), "Title of g:first");
        const QHash<QString, QString> lines = day::bookPlanLines(m, coreState(m).loops());
        const QHash<QString, QString> expected{
            {"g:first", "First thing tomorrow"},
            {"g:tonight", "Back at 8:00\u202FPM"},
            {"g:later", "Back with tomorrow's plan"},
            {"promise:deck", "On your calendar Thu at 2:00\u202FPM · Due today"},
            // Nothing else planned: the free-time plan fits it into today's
            // last stretch, which ends at wind-down.
            {"g:plain", "Today, before wind-down"},
        };
        EXPECT_EQ(lines, expected);
    }
}

} // namespace
} // namespace day_book_pages_test
} // namespace brx
