/*
 * Checks how local times, due words and the model's views follow the current moment. The first
 * tests call plain functions with a fixed zone and compare the results with moments in UTC. The
 * later ones use a fixture that keeps a model on a fake clock: they set the exact time or step it,
 * then ask which meeting, cards or notices count. The exact time moves with each step, while the
 * shown time and its minute move only when something on view would change. Tests about the local
 * day use the machine's own zone on both sides.
 */
#include "model/records/Moment.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/MomentDay.h"
#include "model/MomentDue.h"
#include "model/OwnedModel.h"
#include "model/Pill.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/LocalTime.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace brx;

namespace {

// Built on the first call and kept, so the reference stays valid. Naming the zone keeps the
// expected UTC moments the same on a machine in any zone.
const QTimeZone& newYork() {
    static const QTimeZone zone("America/New_York");
    return zone;
}

using test::local;
using test::utc;

// The time of receipt matters only where a test checks an order; elsewhere it stays at 0.
Loop makeLoop(const QString& id, LoopSource source, LoopKind kind, double receivedAt = 0) {
    Loop loop = test::loop(id, kind, source);
    loop.receivedAt = Timestamp{receivedAt};
    return loop;
}

// The length is given in minutes and the end is worked out from it: 30 gives a start plus 1800
// seconds.
Meeting makeMeeting(const QString& id, Timestamp start, double minutes = 30, TextList attendees = {}) {
    Meeting m;
    m.id = id;
    m.title = QStringLiteral("Sync");
    m.start = start;
    m.end = start + minutes * 60;
    // Only the address is filled in, so whether a guest is a colleague, an outsider or a room has
    // to be told from the address alone.
    for (const QString& email : attendees)
        m.attendees.push_back(Meeting::Attendee{QString(), email, std::nullopt, false});
    return m;
}


// ---------------------------------------------------------------- local time

TEST(LocalTime, SkippedTimesTakeTheNextExistingOneAndRepeatedTimesTheFirst) {
    // A time that the clocks skip becomes the first moment after the gap, not the same time moved
    // on by an hour: 02:30 on 10 March gives 03:00, which is 07:00 UTC, not 07:30.
    struct Case {
        QDate day;
        QTime time;
        Timestamp expected;
    };
    // New York is four hours behind UTC in summer and five in winter. The repeated 01:30 is 05:30
    // UTC the first time and 06:30 the second, and the first is wanted.
    const Case cases[] = {
        {QDate(2024, 6, 1), QTime(16, 30), utc(2024, 6, 1, 20, 30)},   // summer time
        {QDate(2024, 1, 15), QTime(16, 30), utc(2024, 1, 15, 21, 30)}, // standard time
        // Spring forward: 02:00 to 02:59:59 does not exist on 2024-03-10.
        {QDate(2024, 3, 10), QTime(1, 59, 59), utc(2024, 3, 10, 6, 59, 59)},
        {QDate(2024, 3, 10), QTime(2, 0), utc(2024, 3, 10, 7, 0)},
        {QDate(2024, 3, 10), QTime(2, 30), utc(2024, 3, 10, 7, 0)},
        {QDate(2024, 3, 10), QTime(3, 0), utc(2024, 3, 10, 7, 0)},
        {QDate(2024, 3, 10), QTime(3, 30), utc(2024, 3, 10, 7, 30)},
        // Fall back: 01:00 to 01:59:59 happens twice on 2024-11-03.
        {QDate(2024, 11, 3), QTime(0, 30), utc(2024, 11, 3, 4, 30)},
        {QDate(2024, 11, 3), QTime(1, 30), utc(2024, 11, 3, 5, 30)},
        {QDate(2024, 11, 3), QTime(2, 30), utc(2024, 11, 3, 7, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.day.toString(Qt::ISODate) + QLatin1Char(' ') + c.time.toString()).toStdString());
        const std::optional<Timestamp> got = localMoment(c.day, c.time, newYork());
        // Stops the test before the result is followed, since reading an empty optional is
        // undefined.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->seconds, c.expected.seconds);
    }
}

TEST(LocalTime, AWholeSkippedDayAndInvalidInput) {
    // Samoa skipped 2011-12-30: the next existing time is the next midnight.
    const std::optional<Timestamp> apia = localMoment(QDate(2011, 12, 30), QTime(16, 30), QTimeZone("Pacific/Apia"));
    // Before the gap Apia was ten hours behind UTC and after it fourteen ahead. The midnight that
    // begins the 31st is therefore 10:00 UTC on the 30th, whatever time of the skipped day was
    // asked for.
    ASSERT_TRUE(apia.has_value());
    EXPECT_EQ(apia->seconds, utc(2011, 12, 30, 10, 0).seconds);

    // Each part is made invalid by itself while the other two are good, so one missing check can't
    // hide behind another. The result is empty, not a moment at zero, and callers have to look.
    EXPECT_FALSE(localMoment(QDate(), QTime(1, 0), newYork()).has_value());
    EXPECT_FALSE(localMoment(QDate(2024, 1, 1), QTime(), newYork()).has_value());
    EXPECT_FALSE(localMoment(QDate(2024, 1, 1), QTime(1, 0), QTimeZone()).has_value());
}

// -------------------------------------------------------- wind-down, due words

TEST(WindDown, IsTheSettingOnTheLocalDayOfNow) {
    // The calendar carries the zone, which decides both the day that now falls on and the offset
    // of the result.
    const Calendar ny{newYork()};
    struct Case {
        const char* what;
        Timestamp now;
        qint64 hour, minute;
        Timestamp expected;
    };
    // A setting that is no time of day gives now back unchanged: 24:00 and 16:60 both return 14:00
    // UTC. Skipped and repeated times follow the same rule as localMoment.
    const Case cases[] = {
        {"ordinary day", utc(2024, 6, 1, 14, 0), 16, 30, utc(2024, 6, 1, 20, 30)},
        // 23:30 in New York is already the next day in UTC; the day stays local.
        {"late evening", utc(2024, 6, 2, 3, 30), 16, 30, utc(2024, 6, 1, 20, 30)},
        {"02:30 on the spring-forward day", utc(2024, 3, 10, 12, 0), 2, 30, utc(2024, 3, 10, 7, 0)},
        {"01:30 on the fall-back day", utc(2024, 11, 3, 12, 0), 1, 30, utc(2024, 11, 3, 5, 30)},
        {"hour out of range", utc(2024, 6, 1, 14, 0), 24, 0, utc(2024, 6, 1, 14, 0)},
        {"minute out of range", utc(2024, 6, 1, 14, 0), 16, 60, utc(2024, 6, 1, 14, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(windDownTime(c.now, c.hour, c.minute, ny).seconds, c.expected.seconds);
    }
}

// Only the dates are compared. Now is 23:30 on 1 June, so 00:00 that day is still "today" after 23
// and a half hours, while 23:59 the day before is already overdue.
TEST(DueWords, CountCalendarDaysNotHours) {
    const Calendar ny{newYork()};
    const Timestamp now = utc(2024, 6, 2, 3, 30); // 2024-06-01 23:30 in New York
    struct Case {
        std::optional<Timestamp> date;
        std::optional<QString> expected;
    };
    // Tomorrow covers the whole of 2 June, up to 23:59. From 00:00 on 3 June, 24 and a half hours
    // from now, there are no words at all, the same as for an item without a date.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {utc(2024, 6, 1, 4, 0), QStringLiteral("Due today")},     // 00:00 the same day
        {utc(2024, 6, 1, 3, 59), QStringLiteral("Overdue")},      // 23:59 the day before
        {utc(2024, 6, 2, 4, 0), QStringLiteral("Due tomorrow")},  // ten minutes later, past midnight
        {utc(2024, 6, 3, 3, 59), QStringLiteral("Due tomorrow")},
        {utc(2024, 6, 3, 4, 0), std::nullopt},
        {utc(2020, 1, 1, 12, 0), QStringLiteral("Overdue")},
    };
    for (const Case& c : cases) {
        // The time in seconds names the row when a check fails; -1 stands for the row without a
        // date.
        SCOPED_TRACE(c.date ? c.date->seconds : -1);
        EXPECT_EQ(dueWordsFor(c.date, now, ny), c.expected);
    }
}

// ------------------------------------------------------------ due notice words

TEST(DueWords, AndListUsesTheSerialComma) {
    // The comma before "and" comes only from three entries on; two are joined by "and" alone, and
    // an empty list gives empty text.
    EXPECT_EQ(englishAndList({}), QString());
    EXPECT_EQ(englishAndList({"a"}), QStringLiteral("a"));
    EXPECT_EQ(englishAndList({"a", "b"}), QStringLiteral("a and b"));
    EXPECT_EQ(englishAndList({"a", "b", "c"}), QStringLiteral("a, b, and c"));
    EXPECT_EQ(englishAndList({"a", "b", "c", "d"}), QStringLiteral("a, b, c, and d"));
}

// A reply is worded by whom it is for. Other kinds quote the title and add the first name, unless
// the item is for the user or the title already has that name as a whole word.
TEST(DueWords, LabelNamesThePersonUnlessTheTitleDoes) {
    struct Case {
        LoopKind kind;
        const char* title;
        const char* counterpart;
        bool forMe;
        QString expected;
    };
    // An apostrophe ends a word, so "Ann's" counts as naming Ann, while "Annual" does not. With no
    // counterpart the reply keeps its opening words and the space after them.
    const Case cases[] = {
        {LoopKind::reply, "Lunch?", "Ann Lee", false, QStringLiteral("an answer for Ann")},
        {LoopKind::reply, "Lunch?", "", false, QStringLiteral("an answer for ")},
        {LoopKind::promise, "Send the deck", "Ann Lee", false, QStringLiteral("\u201CSend the deck\u201D for Ann")},
        {LoopKind::promise, "Send the deck", "Ann Lee", true, QStringLiteral("\u201CSend the deck\u201D")},
        {LoopKind::promise, "Ask Ann about the deck", "Ann Lee", false,
         QStringLiteral("\u201CAsk Ann about the deck\u201D")},
        {LoopKind::promise, "Deck for Ann's team", "Ann Lee", false, QStringLiteral("\u201CDeck for Ann's team\u201D")},
        // Case matters, and a name inside a longer word is not a word.
        {LoopKind::promise, "ask ann", "Ann Lee", false, QStringLiteral("\u201Cask ann\u201D for Ann")},
        {LoopKind::promise, "Annual plan", "Ann Lee", false, QStringLiteral("\u201CAnnual plan\u201D for Ann")},
        {LoopKind::followUp, "Call Zoë back", "Zoë Hart", false, QStringLiteral("\u201CCall Zoë back\u201D")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Loop loop = test::requiredOnlyLoop();
        loop.kind = c.kind;
        // The table holds UTF-8 bytes, and the name with an accent would be broken by a Latin-1
        // conversion, so the match in the title would no longer test what it should.
        loop.title = QString::fromUtf8(c.title);
        loop.counterpart = QString::fromUtf8(c.counterpart);
        if (c.forMe) {
            // A promise reference exists only in the row that is for the user. In the other rows
            // it is missing, so the label has to cope without one.
            PromiseRef& ref = loop.promise.emplace();
            ref.forMe = true;
        }
        EXPECT_EQ(dueItemLabel(loop), c.expected);
    }
}

// Items with the same label share one phrase, and adding an id a second time changes nothing, so a
// card isn't linked twice.
TEST(DueWords, GroupsCollectEachIdOnceAndShortenPastThree) {
    DueGroupList groups;
    addToDueGroup("an answer for Ann", "a", groups);
    addToDueGroup("an answer for Ann", "b", groups);
    addToDueGroup("an answer for Ann", "a", groups);
    addToDueGroup("\u201CDeck\u201D for Ben", "c", groups);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].ids, (TextList{"a", "b"}));
    // With links on, the ids of a group follow its phrase in the order they were added.
    EXPECT_EQ(dueGroupsText(groups, true),
              QStringLiteral("an answer for Ann [[card:a]] [[card:b]] and \u201CDeck\u201D for Ben [[card:c]]"));

    const TextList labels{"p1", "p2", "p3", "p4", "p5"};
    // Up to three phrases are written out. From four on the first two stay and the rest is
    // counted: 4 - 2 gives "2 more", 5 - 2 gives "3 more". So "1 more" doesn't occur, as three
    // phrases are shown in full.
    const QString expected[] = {"p1", "p1 and p2", "p1, p2, and p3", "p1, p2, and 2 more", "p1, p2, and 3 more"};
    for (size_t n = 1; n <= labels.size(); ++n) {
        DueGroupList list;
        // Each label is different, so n calls make n groups, and the number of phrases is n.
        for (size_t i = 0; i < n; ++i)
            addToDueGroup(labels[i], QString::number(i), list);
        EXPECT_EQ(dueGroupsText(list, false), expected[n - 1]) << n << " phrases";
    }
    // With links no phrase is left out.
    DueGroupList five;
    // Shortening here would lose the links of the phrases left out, so all five are expected.
    for (size_t i = 0; i < labels.size(); ++i)
        addToDueGroup(labels[i], QString::number(i), five);
    EXPECT_EQ(dueGroupsText(five, true),
              QStringLiteral("p1 [[card:0]], p2 [[card:1]], p3 [[card:2]], p4 [[card:3]], and p5 [[card:4]]"));

    // The and-list is the user's locale's.
    const test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    DueGroupList two;
    addToDueGroup("p1", "a", two);
    addToDueGroup("p2", "b", two);
    EXPECT_EQ(dueGroupsText(two, false), QStringLiteral("p1 und p2"));
}

// ------------------------------------------------------------ the model's views

constexpr double kMinute0 = 60.0 * 13'333'333; // a whole minute

// Keeps one model on a fake clock, both starting at the same whole minute, so that a test can
// count seconds from there and knows when the next minute begins.
class Moment : public ::testing::Test {
  protected:
    void SetUp() override { test::setNow(model, Timestamp{kMinute0}); }

    // One tick of the clock, `seconds` after the last.
    void tick(double seconds = 1) {
        // advanceClock is told the time, so the fake clock has to move first; read before moving,
        // it would hand over the old time.
        clock.advance(seconds);
        list::advanceClock(model, clock.now());
    }
    // Marks the pill so that a refresh shows.
    void markPill() { coreState(model).setPill(Pill{QStringLiteral("mark"), QStringLiteral("stale"), true}); }
    // A refresh is noticed by the mark being gone. The pill has to be marked again before each
    // step under test, or an earlier refresh would still count.
    bool pillRefreshed() const { return coreState(model).pill().text != QStringLiteral("stale"); }

    // Members are built in this order and destroyed in reverse. The model is given the clock's
    // address, so the clock has to come before it, and the reference after it can only bind once
    // the model exists.
    test::FakeClock clock{Timestamp{kMinute0}};
    OwnedModel modelOwned{AppModelEnv{std::nullopt, &clock, nullptr, nullptr}};
    AppModel& model = *modelOwned;
};

// The exact time follows each tick, but the shown time and the pill wait for a reason to move, so
// the views aren't worked out again each second.
TEST_F(Moment, ClockStepMovesTheShownTimeOnlyWhenSomethingVisibleChanges) {
    const Timestamp start{kMinute0};

    // Ticks within one minute with nothing happening.
    markPill();
    tick(1);
    tick(1);
    EXPECT_EQ(coreState(model).exactNow, start + 2);
    EXPECT_EQ(coreState(model).shownNow(), start);
    EXPECT_EQ(coreState(model).nowMinute(), start);
    EXPECT_FALSE(pillRefreshed());

    // A new minute.
    tick(58);
    // Two ticks of one second and one of 58 make 60, the first second of the next minute.
    EXPECT_EQ(coreState(model).shownNow(), start + 60);
    EXPECT_EQ(coreState(model).nowMinute(), start + 60);
    EXPECT_TRUE(pillRefreshed());

    // The clock set back an hour.
    markPill();
    clock.advance(1);
    // The time handed over lies an hour before the shown one, while the fake clock goes on by a
    // second. Checking only for a later minute would miss this and leave the old time on view for
    // an hour.
    list::advanceClock(model, start + 60 - 3600);
    EXPECT_EQ(coreState(model).shownNow(), start + 60 - 3600);
    EXPECT_EQ(coreState(model).nowMinute(), start + 60 - 3600);
    EXPECT_TRUE(pillRefreshed());
}

TEST_F(Moment, ClockStepMovesWhenANoticeRunsOut) {
    // Ten seconds into the minute, so that the steps to 11 and 12 stay inside it and only the
    // notice can move the shown time.
    const Timestamp shown{kMinute0 + 10};
    test::setNow(model, shown);
    coreState(model).setToast(
        Toast(QStringLiteral("t"), QStringLiteral("Done"), shown - 3)); // up for 5 seconds
    markPill();
    list::advanceClock(model, shown + 1); // 4 seconds since it was made: still up
    EXPECT_EQ(coreState(model).shownNow(), shown);
    EXPECT_FALSE(pillRefreshed());
    list::advanceClock(model, shown + 2); // 5 seconds: gone
    EXPECT_EQ(coreState(model).shownNow(), shown + 2);
    // The shown time moved within the minute, so the minute itself must stay where it was.
    EXPECT_EQ(coreState(model).nowMinute(), Timestamp{kMinute0});
    EXPECT_TRUE(pillRefreshed());
}

TEST_F(Moment, ClockStepMovesWhenASnoozeEnds) {
    Loop snoozed = makeLoop("s", LoopSource::gmail, LoopKind::reply);
    snoozed.snoozedUntil = Timestamp{kMinute0 + 20};
    coreState(model).setLoops({snoozed});
    // Steps through seconds 1 to 19, none of which reaches the end of the snooze at 20.
    for (int s = 1; s < 20; ++s)
        list::advanceClock(model, Timestamp{kMinute0 + s});
    EXPECT_EQ(coreState(model).shownNow(), Timestamp{kMinute0});
    // The end itself counts: at exactly 20 seconds the item is back and the shown time moves.
    list::advanceClock(model, Timestamp{kMinute0 + 20});
    EXPECT_EQ(coreState(model).shownNow(), Timestamp{kMinute0 + 20});
    EXPECT_EQ(coreState(model).nowMinute(), Timestamp{kMinute0}); // same minute: left as it is
    // The snooze ended before the shown time: no further move.
    list::advanceClock(model, Timestamp{kMinute0 + 21});
    EXPECT_EQ(coreState(model).shownNow(), Timestamp{kMinute0 + 20});
}

// The pill can need a refresh where the rest of the view doesn't, so the shown time has to stay
// put even when the pill is renewed.
TEST_F(Moment, AMeetingAboutToStartRefreshesOnlyThePill) {
    for (double lead : {61.0, 62.0}) {
        for (double s : {1.0, 2.0}) { // two ticks in the same minute
            SCOPED_TRACE(QStringLiteral("starts in %1 s, tick %2").arg(lead).arg(s).toStdString());
            const Timestamp at{kMinute0 + s};
            // The start is counted from the tick under test, so both ticks see the same lead. A
            // lead of 61 seconds is near enough to refresh the pill, 62 is not.
            coreState(model).setMeetings({makeMeeting("m", at + lead)});
            markPill();
            list::advanceClock(model, at);
            EXPECT_EQ(pillRefreshed(), lead == 61.0);
            EXPECT_EQ(coreState(model).shownNow(), Timestamp{kMinute0});
        }
    }
    const Timestamp start{kMinute0};
    coreState(model).setMeetings({makeMeeting("m", start)});
    // The window is not even: it opens 61 seconds before the start and closes 60 seconds after it,
    // both ends included.
    EXPECT_TRUE(list::meetingStartsNear(model, start - 61));
    EXPECT_FALSE(list::meetingStartsNear(model, start - 62));
    EXPECT_TRUE(list::meetingStartsNear(model, start + 60));  // began 60 s ago
    EXPECT_FALSE(list::meetingStartsNear(model, start + 61)); // 61 s ago
}

// A meeting counts until it has run for 600 seconds. Ahead of it the limit is 15 minutes, or 30
// when there is an outside guest to brief and neither demo mode nor a demo meeting is involved.
TEST_F(Moment, MeetingOfTheMoment) {
    // The user's own domains tell colleagues from outsiders. The second address is on a shared
    // mail domain, which must not make other people there colleagues.
    connectedAddresses(model) = {"me@acme.com", "me@gmail.com"};
    const TextList outside{"ann@other.com"};
    struct Case {
        const char* what;
        double lead; // seconds from now to the start
        QString id;
        TextList attendees;
        bool demo;
        bool counts;
    };
    // The rows stand in pairs around each limit: 599 and 600 seconds ago, 900 and 901 ahead, 1800
    // and 1801 ahead. Addresses are compared without regard to case, and a room alone is no guest.
    const Case cases[] = {
        {"began 599 s ago", -599, "m", {}, false, true},
        {"began 600 s ago", -600, "m", {}, false, false},
        {"in 15 minutes", 900, "m", {}, true, true},
        {"in 15 min 1 s, nobody to brief", 901, "m", {}, false, false},
        {"in 20 minutes, outside guest", 1200, "m", outside, false, true},
        {"in 20 minutes, demo mode", 1200, "m", outside, true, false},
        {"in 20 minutes, demo meeting", 1200, "demo-1", outside, false, false},
        {"in 20 minutes, colleagues only", 1200, "m", {"bob@acme.com", "ME@acme.com"}, false, false},
        {"in 20 minutes, a room", 1200, "m", {"r1@resource.calendar.google.com"}, false, false},
        {"in 20 minutes, a room on a subdomain", 1200, "m", {"r2@acme.resource.calendar.google.com"}, false, false},
        {"in 20 minutes, a room and an outside guest", 1200, "m", {"r1@resource.calendar.google.com", "ann@northwind.com"}, false, true},
        {"in 20 minutes, a guest on a shared domain", 1200, "m", {"ann@gmail.com"}, false, true},
        {"in 30 minutes", 1800, "m", outside, false, true},
        {"in 30 min 1 s", 1801, "m", outside, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coreState(model).mutatePrefs([&](Preferences& p) { p.demoMode = c.demo; });
        coreState(model).setMeetings(
            {makeMeeting(c.id, coreState(model).exactNow + c.lead, 30, c.attendees)});
        EXPECT_EQ(list::meetingNow(model).has_value(), c.counts);
    }

    // The first meeting that passes, in stored order.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // The first fails because it began 700 seconds ago. The second starts in 1500 seconds with an
    // outside guest and so passes, and it wins over the third although that one starts sooner.
    coreState(model).setMeetings({makeMeeting("old", coreState(model).exactNow - 700),
                                  makeMeeting("later", coreState(model).exactNow + 1500, 30, outside),
                                  makeMeeting("soon", coreState(model).exactNow + 300)});
    ASSERT_TRUE(list::meetingNow(model).has_value());
    EXPECT_EQ(list::meetingNow(model)->id, QStringLiteral("later"));
}

// A page covers the list when one of these is open, and each row opens a single one, so a missing
// check shows as that row failing.
TEST_F(Moment, PageIsOpen) {
    struct Case {
        const char* what;
        std::function<void(AppModel&)> open;
        bool covers;
    };
    const Case cases[] = {
        {"nothing", [](AppModel&) {}, false},
        {"another home", [](AppModel& m) { listState(m).setProductHome(ProductHome::agents); }, true},
        {"palette", [](AppModel& m) { listState(m).setPaletteOpen(true); }, true},
        {"history", [](AppModel& m) { listState(m).setHistoryOpen(true); }, true},
        {"people, glass look", [](AppModel& m) { listState(m).setPeopleOpen(true); }, true},
        {"people, classic look",
         [](AppModel& m) {
             // The look has to be set together with the page, because the people page covers the
             // list in the glass look only.
             coreState(m).mutatePrefs([](Preferences& p) { p.classicLook = true; });
             listState(m).setPeopleOpen(true);
         },
         false},
        {"a person",
         [](AppModel& m) {
             listState(m).setPersonOpen(Person{QStringLiteral("Ann"), std::nullopt, std::nullopt});
         },
         true},
        {"shortcuts", [](AppModel& m) { listState(m).setShortcutsOpen(true); }, true},
        {"a meeting", [](AppModel& m) { dayState(m).setOpenMeetingID(QStringLiteral("m1")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each row; in a shared one the page opened by an earlier row would still
        // cover the list.
        OwnedModel freshOwned{AppModelEnv{std::nullopt, &clock, nullptr, nullptr}};
        AppModel& fresh = *freshOwned;
        c.open(fresh);
        EXPECT_EQ(list::pageIsOpen(fresh), c.covers);
    }
}

// Before wind-down a meeting or the panel's flag keeps the list from being clear; after it neither
// does. A choice made by hand replaces the time of day, but only on the day it was made.
TEST_F(Moment, ListIsClearNow) {
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // With no source connected and demo mode off the list isn't clear at all, and the rows below
    // would say nothing about the time.
    sourcesState(model).setSecrets({{"github_token", "t"}}); // one connected source
    test::setNow(model, local(QDate(2024, 6, 12), 12, 0));
    const Timestamp windDown = list::shutdownToday(model);
    // The choice by hand is stored with a day number, so the rows need today's to tell a choice of
    // today from one of yesterday.
    const qint64 today = Calendar::current().dayNumber(coreState(model).exactNow);

    struct Case {
        const char* what;
        double sinceWindDown;
        std::optional<bool> override;
        qint64 overrideDay;
        bool meetingNear;
        bool flag;
        bool clear;
    };
    // Keeping going at 60 seconds past wind-down makes today count as before it, so the near
    // meeting decides. The same choice dated yesterday is ignored, the day is over, and neither
    // meeting nor flag matters.
    const Case cases[] = {
        {"before wind-down", -3600, std::nullopt, 0, false, false, true},
        {"before wind-down, panel's flag", -3600, std::nullopt, 0, false, true, false},
        {"before wind-down, meeting near", -3600, std::nullopt, 0, true, false, false},
        {"at wind-down, meeting near", 0, std::nullopt, 0, true, true, true},
        {"ended by hand today", -3600, true, today, true, true, true},
        {"kept going by hand today", 60, false, today, true, false, false},
        {"kept going by hand today, no meeting", 60, false, today, false, true, false},
        {"kept going by hand yesterday", 60, false, today - 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coreState(model).exactNow = windDown + c.sinceWindDown;
        dayState(model).setShutdownOverride(c.override);
        dayState(model).setShutdownOverrideDay(c.overrideDay);
        // Starting in 300 seconds, it is inside the 15 minutes in which a meeting counts without
        // any guest.
        coreState(model).setMeetings(
            c.meetingNear ? std::vector<Meeting>{makeMeeting("m", coreState(model).exactNow + 300)}
                          : std::vector<Meeting>{});
        EXPECT_EQ(list::listIsClearNow(model, c.flag), c.clear);
    }

    // A page over the list is never clear, even after wind-down.
    dayState(model).setShutdownOverride(std::nullopt);
    coreState(model).setMeetings({});
    coreState(model).exactNow = windDown + 60;
    // The time is 60 seconds past wind-down with no meeting, so the open page is the only thing
    // that can change the answer. Closing it again proves that.
    listState(model).setHistoryOpen(true);
    EXPECT_FALSE(list::listIsClearNow(model, false));
    listState(model).setHistoryOpen(false);
    EXPECT_TRUE(list::listIsClearNow(model, false));

    // Something that needs the user.
    coreState(model).setLoops({makeLoop("r", LoopSource::gmail, LoopKind::reply)});
    EXPECT_FALSE(list::listIsClearNow(model, false));
    coreState(model).setLoops({});

    // No source connected outside demo mode.
    sourcesState(model).setSecrets({});
    // The loops are empty again, so only the missing source is left to decide. Demo mode needs
    // none, and the last check turns clear.
    EXPECT_FALSE(list::listIsClearNow(model, false));
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_TRUE(list::listIsClearNow(model, false));
}

TEST_F(Moment, ListIsClearWhileTheFirstInboxIsRead) {
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    test::setNow(model, local(QDate(2024, 6, 12), 12, 0));
    coreState(model).exactNow = list::shutdownToday(model) - 3600;
    sourcesState(model).setGoogleAccounts({GoogleAccount{}});
    coreState(model).setMeetings({makeMeeting("m", coreState(model).exactNow + 60)});
    EXPECT_FALSE(list::listIsClearNow(model, false)); // the meeting decides
    // While the first inbox is being read, the meeting and the flag, here true, no longer count.
    // An open page still does, as the palette shows.
    sourcesState(model).setReadingFirstInbox(true);
    EXPECT_TRUE(list::listIsClearNow(model, true));
    listState(model).setPaletteOpen(true);
    EXPECT_FALSE(list::listIsClearNow(model, false));
}

// Only open questions, approvals and waiting cards from agents belong here; the hand-off, the mail
// and the closed card are there to be left out.
TEST_F(Moment, AgentCardsOfTheMoment) {
    Loop codexQuestion = makeLoop("codex", LoopSource::codex, LoopKind::question, 100);
    Loop claudeWaiting = makeLoop("claude-wait", LoopSource::claudeCode, LoopKind::waiting, 200);
    Loop cursorApproval = makeLoop("cursor", LoopSource::cursor, LoopKind::approval, 150);
    Loop handoff = makeLoop("handoff", LoopSource::claudeCode, LoopKind::handoff, 300);
    Loop mail = makeLoop("mail", LoopSource::gmail, LoopKind::reply, 300);
    Loop done = makeLoop("done", LoopSource::codex, LoopKind::question, 300);
    done.status = LoopStatus::done;
    Loop prep = makeLoop("prep", LoopSource::claudeCode, LoopKind::question, 250);
    // Ties the card to the meeting by its id, m1, which the second half of the test uses.
    prep.prepFor = PrepRef{QStringLiteral("m1"), QStringLiteral("Sync"), Timestamp{0}};
    coreState(model).setLoops({codexQuestion, claudeWaiting, cursorApproval, handoff, mail, done, prep});

    // Waiting cards come last whatever their time: claude-wait at 200 stands behind codex at 100.
    // The others go from newest to oldest: 250, 150, 100.
    EXPECT_EQ(test::ids(list::agentCardsNow(model)),
              (std::vector<QString>{"prep", "cursor", "codex", "claude-wait"}));
    // While its meeting is the meeting of the moment, the prep card belongs
    // to the meeting.
    coreState(model).setMeetings({makeMeeting("m1", coreState(model).exactNow + 60)});
    EXPECT_EQ(test::ids(list::agentCardsNow(model)),
              (std::vector<QString>{"cursor", "codex", "claude-wait"}));
}

TEST_F(Moment, SnoozedAndFollowUpLists) {
    const Timestamp now = coreState(model).exactNow;
    Loop later = makeLoop("later", LoopSource::gmail, LoopKind::reply);
    later.snoozedUntil = now + 100;
    Loop sooner = makeLoop("sooner", LoopSource::gmail, LoopKind::reply);
    sooner.snoozedUntil = now + 50;
    Loop reminder = makeLoop("reminder", LoopSource::added, LoopKind::reminder);
    // This reminder waits for a message and has no time, so it can't be sorted by one and goes
    // behind the items that can.
    reminder.reminder = ReminderRef{ReminderRef::Moment::theyWrite, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    Loop doneSnoozed = makeLoop("done", LoopSource::gmail, LoopKind::reply);
    doneSnoozed.snoozedUntil = now + 10;
    doneSnoozed.status = LoopStatus::done;
    Loop woke = makeLoop("woke", LoopSource::gmail, LoopKind::followUp, 30);
    woke.snoozedUntil = now; // not after now: back on the list
    Loop f1 = makeLoop("f1", LoopSource::gmail, LoopKind::followUp, 10);
    Loop f2 = makeLoop("f2", LoopSource::slack, LoopKind::followUp, 20);
    Loop snoozedFollowUp = makeLoop("f-snoozed", LoopSource::gmail, LoopKind::followUp, 5);
    snoozedFollowUp.snoozedUntil = now + 200;
    coreState(model).setLoops({reminder, later, woke, f2, doneSnoozed, sooner, f1, snoozedFollowUp});

    // Sorted by the end of the snooze: 50, 100 and 200 seconds from now, then the reminder. A
    // closed item is left out even though its snooze would end first.
    EXPECT_EQ(test::ids(list::snoozedLoops(model)),
              (std::vector<QString>{"sooner", "later", "f-snoozed", "reminder"}));
    // Follow-ups go from oldest to newest by time received, 10, 20, 30, from any source. The one
    // still snoozed is missing, though at 5 it would be first.
    EXPECT_EQ(test::ids(list::followUpsNeedingYou(model)), (std::vector<QString>{"f1", "f2", "woke"}));
}

TEST_F(Moment, WindDownAndMeetingsLeftTodayUseTheLocalDay) {
    const QDate day(2024, 6, 12);
    test::setNow(model, local(day, 9, 30));
    // No setting has been changed yet, so 16:30 is the preference a new model starts with.
    EXPECT_EQ(list::shutdownToday(model), local(day, 16, 30));
    coreState(model).mutatePrefs([](Preferences& p) {
        p.shutdownHour = 18;
        p.shutdownMinute = 5;
    });
    EXPECT_EQ(list::shutdownToday(model), local(day, 18, 5));

    // The first meeting runs from 23:00 for 720 minutes, until 11:00 today. It is still going on
    // at 9:30 and is left out all the same, since the day of the start decides.
    coreState(model).setMeetings({makeMeeting("yesterday", local(day.addDays(-1), 23, 0), 12 * 60),
                                  makeMeeting("nine", local(day, 9, 0), 60),
                                  makeMeeting("tomorrow", local(day.addDays(1), 9, 0)),
                                  makeMeeting("evening", local(day, 20, 0))});
    QStringList ids;
    for (const Meeting& m : list::meetingsLeftToday(model))
        ids << m.id;
    EXPECT_EQ(ids, (QStringList{"nine", "evening"}));
    // The nine o'clock meeting ends at exactly 10:00. A meeting counts as left only while its end
    // is after now, so it drops out at this moment.
    coreState(model).exactNow = local(day, 10, 0);
    ids.clear();
    for (const Meeting& m : list::meetingsLeftToday(model))
        ids << m.id;
    EXPECT_EQ(ids, (QStringList{"evening"}));
}

// The notice names items due today first and overdue ones after them, and is empty, not blank
// text, when there is neither.
TEST_F(Moment, DueNoticeFromTheNeedsYouList) {
    test::setNow(model, local(QDate(2024, 6, 12), 12, 0));
    EXPECT_EQ(list::dueNotice(model, false), std::nullopt);

    Loop annToday = makeLoop("r1", LoopSource::gmail, LoopKind::reply);
    annToday.counterpart = QStringLiteral("Ann Lee");
    annToday.askedBy = coreState(model).exactNow;
    Loop annAgain = annToday;
    // Same person and so the same label, but another id. The two must share one phrase and, with
    // links on, give two cards.
    annAgain.id = QStringLiteral("r2");
    Loop benLate = makeLoop("r3", LoopSource::gmail, LoopKind::reply);
    benLate.counterpart = QStringLiteral("Ben Ode");
    benLate.askedBy = coreState(model).exactNow - 2 * 86400;
    Loop later = makeLoop("r4", LoopSource::gmail, LoopKind::reply);
    // Five days ahead there are no due words, so this item alone gives no notice, and it adds
    // nothing among the others.
    later.askedBy = coreState(model).exactNow + 5 * 86400;
    coreState(model).setLoops({later});
    EXPECT_EQ(list::dueNotice(model, false), std::nullopt);

    // The overdue item stands between the two for Ann, so the grouping can't rely on equal labels
    // being next to each other.
    coreState(model).setLoops({annToday, benLate, annAgain, later});
    EXPECT_EQ(list::dueNotice(model, false),
              QStringLiteral("Due today: an answer for Ann. Overdue: an answer for Ben."));
    EXPECT_EQ(
        list::dueNotice(model, true),
        QStringLiteral(
            "Due today: an answer for Ann [[card:r1]] [[card:r2]]. Overdue: an answer for Ben [[card:r3]]."));
    // With nothing due today that part is left out whole, not written with an empty list.
    coreState(model).setLoops({benLate});
    EXPECT_EQ(list::dueNotice(model, false), QStringLiteral("Overdue: an answer for Ben."));
}

TEST_F(Moment, DeferredLoopAndSlackToken) {
    Loop held = makeLoop("a", LoopSource::gmail, LoopKind::reply);
    held.title = QStringLiteral("Newer copy");
    // Held copies are stored by item id apart from the list. The model has no loops here, so the
    // title found can only come from the held copy.
    coreState(model).setDeferredIncoming({{QStringLiteral("a"), held}});
    ASSERT_TRUE(list::deferredLoop(model, "a").has_value());
    EXPECT_EQ(list::deferredLoop(model, "a")->title, QStringLiteral("Newer copy"));
    EXPECT_FALSE(list::deferredLoop(model, "b").has_value());

    EXPECT_EQ(list::slackUserToken(model), std::nullopt);
    // Both tokens are Slack's: the user's one is the one returned, and the two together still name
    // the source once.
    sourcesState(model).setSecrets({{"slack_user_token", "xoxp-1"}, {"slack_app_token", "xapp-1"}});
    EXPECT_EQ(list::slackUserToken(model), QStringLiteral("xoxp-1"));
    EXPECT_EQ(list::connectedSourceNames(model), (TextList{"Slack"}));
}

} // namespace
