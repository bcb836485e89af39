/*
 * Checks what the app takes "today" to mean: the morning and wind-down times, work days, muted
 * notification kinds, and the meetings, holds and busy blocks still ahead. Functions that take a
 * calendar are tested with fixed time zones and expected results in UTC, so the machine's own zone
 * plays no part. The fixture tests set the model's clock with test::setNow, load preferences,
 * meetings or holds through coreState and dayState, and then ask the day and list functions. The
 * clock has to be set first, because the answers depend on it.
 */
#include "model/records/Today.h"
#include "day/CalendarDayRead.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/MomentDay.h"
#include "model/OwnedModel.h"
#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/PeopleBook.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "ui/NotifierKind.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace brx;

namespace {

using test::kWednesday;
using test::local;
using test::utc;

// The id doubles as the title, and the guest list stays empty; a test that needs guests adds them
// itself.
Meeting meeting(const QString& id, Timestamp start, Timestamp end, bool tentative = false) {
    Meeting m;
    m.id = id;
    m.title = id;
    m.start = start;
    m.end = end;
    m.isTentative = tentative;
    return m;
}

// Gives each test a new world and model, so preferences and meetings set in one test do not reach
// the next. The member order matters: the model is built from world.env(), so world must come
// first, and it is then destroyed last.
class Today : public ::testing::Test {
  protected:

    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    // Refers into modelOwned, so it has to be declared after it.
    AppModel& model = *modelOwned;
};

} // namespace

// ------------------------------------------------------ times of the day

TEST(TodayTimes, MorningTimeIsTheNextExistingTimeAndTheFirstOfRepeatedOnes) {
    // The table below holds references to these calendars, so they must outlive it.
    const Calendar newYork{QTimeZone("America/New_York")};
    const Calendar berlin{QTimeZone("Europe/Berlin")};
    struct Case {
        const char* what;
        const Calendar& calendar;
        Timestamp now;
        qint64 hour, minute;
        Timestamp expected;
    };
    // Clocks in New York jump from 2:00 to 3:00 on March 10, so 02:30 does not exist and the
    // result is 3:00, the first moment after the gap, which is 07:00 UTC; it is not 3:30. When a
    // time occurs twice, the earlier one, still in summer time, wins: 02:30 in Berlin gives 00:30
    // UTC. The day is the local one: 03:30 UTC on June 2 is still June 1 in New York. An hour or
    // minute out of range gives back the time passed in.
    const Case cases[] = {
        {"default morning, summer time", newYork, utc(2024, 6, 1, 14, 0), 8, 45, utc(2024, 6, 1, 12, 45)},
        {"the local day, not the UTC one", newYork, utc(2024, 6, 2, 3, 30), 8, 45, utc(2024, 6, 1, 12, 45)},
        {"02:30 skipped in New York", newYork, utc(2024, 3, 10, 15, 0), 2, 30, utc(2024, 3, 10, 7, 0)},
        {"02:30 skipped in Berlin", berlin, utc(2024, 3, 31, 10, 0), 2, 30, utc(2024, 3, 31, 1, 0)},
        {"02:30 twice in Berlin", berlin, utc(2024, 10, 27, 10, 0), 2, 30, utc(2024, 10, 27, 0, 30)},
        {"01:30 twice in New York", newYork, utc(2024, 11, 3, 15, 0), 1, 30, utc(2024, 11, 3, 5, 30)},
        {"no such hour", newYork, utc(2024, 6, 1, 14, 0), 25, 0, utc(2024, 6, 1, 14, 0)},
        {"no such minute", newYork, utc(2024, 6, 1, 14, 0), 8, -1, utc(2024, 6, 1, 14, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(todayAt(c.now, c.hour, c.minute, c.calendar).seconds, c.expected.seconds);
    }
}

TEST_F(Today, MorningAndWindDownFollowTheSettings) {
    test::setNow(model, local(kWednesday, 12, 0));
    // Nothing has been set yet, so this is the default morning of 8:45.
    EXPECT_EQ(day::morningTimeToday(model), local(kWednesday, 8, 45));
    coreState(model).mutatePrefs([](Preferences& p) {
        p.morningHour = 7;
        p.morningMinute = 5;
    });
    EXPECT_EQ(day::morningTimeToday(model), local(kWednesday, 7, 5));
    // Late in the evening the morning is still this day's.
    test::setNow(model, local(kWednesday, 23, 59));
    // The morning is long past by now, yet the result does not roll over to tomorrow's.
    EXPECT_EQ(day::morningTimeToday(model), local(kWednesday, 7, 5));
    // The wind-down was not set here, so this is its default time, also on the current day
    // although already past.
    EXPECT_EQ(list::shutdownToday(model), local(kWednesday, 16, 30));
}

TEST(TodayTimes, WorkDaysCountFromSundayInTheLocalCalendar) {
    const Calendar newYork{QTimeZone("America/New_York")};
    // 16:00 UTC is noon in New York in June, far from midnight, so these three moments fall on the
    // same weekday in both zones.
    const Timestamp sunday = utc(2024, 6, 2, 16, 0);
    const Timestamp monday = utc(2024, 6, 3, 16, 0);
    const Timestamp saturday = utc(2024, 6, 8, 16, 0);
    // 23:30 on Sunday in New York, already Monday in UTC.
    const Timestamp sundayNight = utc(2024, 6, 3, 3, 30);
    struct Case {
        const char* what;
        std::vector<qint64> workDays;
        Timestamp now;
        bool expected;
    };
    // Days count from 1 for Sunday to 7 for Saturday. Values outside that range are dropped first,
    // and only if nothing is left does Monday to Friday apply. So {0, 8, -3} makes Monday a work
    // day, while {1, 9} leaves just Sunday and Monday is not one.
    const Case cases[] = {
        {"default, Monday", {2, 3, 4, 5, 6}, monday, true},
        {"default, Sunday", {2, 3, 4, 5, 6}, sunday, false},
        {"default, Sunday night local", {2, 3, 4, 5, 6}, sundayNight, false},
        {"none set: Monday to Friday", {}, monday, true},
        {"none set: not Saturday", {}, saturday, false},
        {"only values out of range: Monday to Friday", {0, 8, -3}, monday, true},
        {"weekend only: Sunday", {1, 7}, sunday, true},
        {"weekend only: Saturday", {1, 7}, saturday, true},
        {"weekend only: not Monday", {1, 7}, monday, false},
        {"out-of-range values beside a real one are dropped", {1, 9}, monday, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isWorkDay(c.now, c.workDays, newYork), c.expected);
    }
}

TEST_F(Today, WorkDayAndWindDownOverrideAreToday) {
    test::setNow(model, local(kWednesday, 12, 0)); // Wednesday
    EXPECT_TRUE(day::isWorkDayToday(model));
    // Leaves only Sunday and Saturday, so the same Wednesday stops being a work day.
    coreState(model).mutatePrefs([](Preferences& p) { p.workDays = {1, 7}; });
    EXPECT_FALSE(day::isWorkDayToday(model));

    // Taken from the model's own clock, so it is the same day the override is checked against.
    const qint64 today = Calendar::current().dayNumber(coreState(model).exactNow);
    struct Case {
        const char* what;
        std::optional<bool> value;
        std::optional<qint64> day;
        std::optional<bool> expected;
    };
    // An override needs both a value and a day, and the day must be today's. Yesterday's choice
    // lapses by itself, without anything having to clear it.
    const Case cases[] = {
        {"wound down by hand today", true, today, true},
        {"kept open by hand today", false, today, false},
        {"day set, no value", std::nullopt, today, std::nullopt},
        {"set yesterday", true, today - 1, std::nullopt},
        {"no day", true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dayState(model).setShutdownOverride(c.value); // stamps today's number, or clears it
        // Must follow setShutdownOverride, which writes the day itself; the other way round, the
        // case's day would be lost.
        dayState(model).setShutdownOverrideDay(c.day);
        EXPECT_EQ(list::shutdownOverrideForToday(model), c.expected);
    }
}

TEST_F(Today, MutedKindsAreTheNamesOfKnownKinds) {
    coreState(model).mutatePrefs([](Preferences& p) {
        p.mutedNotifications = {"meetings", "nonsense", "Meetings", "heldTime", "meetings"};
    });
    // Names must match exactly, including case, so "Meetings" and "nonsense" are skipped without
    // an error, and the repeated "meetings" collapses in the set.
    EXPECT_EQ(mutedNotificationKinds(model), (std::set<NotifierKind>{NotifierKind::meetings, NotifierKind::heldTime}));
    coreState(model).mutatePrefs([](Preferences& p) { p.mutedNotifications = {}; });
    EXPECT_TRUE(mutedNotificationKinds(model).empty());
}

// ------------------------------------------------------------- meetings

TEST_F(Today, NextMeetingMeetingUnderWayAndFreeTime) {
    const Timestamp now = local(kWednesday, 12, 0);
    const Timestamp tomorrow = local(kWednesday.addDays(1), 9, 0);
    struct Case {
        const char* what;
        std::vector<Meeting> meetings;
        QString next;     // nextMeetingToday, "" for none
        QString underWay; // meetingUnderWay, "" for none
        std::optional<Timestamp> freeUntil;
    };
    // A meeting is on from its start up to, but not including, its end. Free time needs a next
    // meeting more than 900 s away and nothing on now: 901 s ahead gives a time, 900 s gives none.
    // A tentative meeting is never reported as under way, but it still blocks free time. Both
    // lookups take the first match in stored order, so "late" at 7200 s wins over "soon" at 3600
    // s.
    const Case cases[] = {
        {"nothing", {}, "", "", std::nullopt},
        {"901 s ahead", {meeting("a", now + 901, now + 3600)}, "a", "", now + 901},
        {"900 s ahead", {meeting("a", now + 900, now + 3600)}, "a", "", std::nullopt},
        {"stored order decides", {meeting("late", now + 7200, now + 9000), meeting("soon", now + 3600, now + 5400)},
         "late", "", now + 7200},
        {"tomorrow's meeting is not today's", {meeting("t", tomorrow, tomorrow + 1800)}, "", "", std::nullopt},
        {"one on now", {meeting("on", now - 600, now + 600), meeting("next", now + 3600, now + 5400)}, "next", "on",
         std::nullopt},
        {"a tentative one on now blocks free time only",
         {meeting("maybe", now - 600, now + 600, true), meeting("next", now + 3600, now + 5400)}, "next", "",
         std::nullopt},
        {"starting exactly now is on", {meeting("now", now, now + 600)}, "", "now", std::nullopt},
        {"ending exactly now is over",
         {meeting("over", now - 600, now), meeting("next", now + 3600, now + 5400)}, "next", "", now + 3600},
        {"the first that is on wins",
         {meeting("maybe", now - 60, now + 60, true), meeting("b", now - 60, now + 60), meeting("c", now - 60, now + 60)},
         "", "b", std::nullopt},
    };
    // One clock setting serves the whole table, because the meeting times are all relative to it;
    // setMeetings replaces the list on each pass.
    test::setNow(model, now);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coreState(model).setMeetings(c.meetings);
        const std::optional<Meeting> next = day::nextMeetingToday(model);
        // A null QString equals "" in Qt, so "no meeting" matches the empty strings in the table.
        EXPECT_EQ(next ? next->id : QString(), c.next);
        const std::optional<Meeting> on = day::meetingUnderWay(model);
        EXPECT_EQ(on ? on->id : QString(), c.underWay);
        // Has to agree with meetingUnderWay, so a tentative meeting does not count as being in
        // one.
        EXPECT_EQ(day::isInMeeting(model), !c.underWay.isEmpty());
        EXPECT_EQ(day::nextMeetingStartWhenFree(model), c.freeUntil);
    }
}

TEST_F(Today, NoFreeTimeBeforeTheMeetingOfTheMoment) {
    // A meeting 20 minutes ahead with an outside guest is the meeting of the
    // moment outside demo mode, so there is no free time before it.
    test::setNow(model, local(kWednesday, 12, 0));
    // 1200 s is beyond the 900 s limit, so closeness alone cannot be what removes the free time
    // below.
    Meeting m = meeting("brief", coreState(model).exactNow + 1200, coreState(model).exactNow + 3000);
    m.attendees.push_back(Meeting::Attendee{QStringLiteral("Ann"), QStringLiteral("ann@other.com"), std::nullopt, false});
    coreState(model).setMeetings({m});
    // With demo mode on, the same meeting leaves the free time in place; the two halves of the
    // test differ only in this setting.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_EQ(day::nextMeetingStartWhenFree(model), m.start);
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // Makes sure the meeting really is the one of the moment, so that the empty result after it
    // has the intended cause.
    ASSERT_TRUE(list::meetingNow(model).has_value());
    EXPECT_EQ(day::nextMeetingStartWhenFree(model), std::nullopt);
}

TEST_F(Today, NextMeetingAfterMidnightIsNotToday) {
    test::setNow(model, local(kWednesday, 23, 0));
    // Ninety minutes ahead is well past the 900 s limit, so only the change of date can rule this
    // meeting out.
    const Timestamp halfPastMidnight = local(kWednesday.addDays(1), 0, 30);
    coreState(model).setMeetings({meeting("late", halfPastMidnight, halfPastMidnight + 1800)});
    EXPECT_EQ(day::nextMeetingToday(model), std::nullopt);
    EXPECT_EQ(day::nextMeetingStartWhenFree(model), std::nullopt);
    // Forty minutes ahead and before midnight, so it counts as today's and gives free time up to
    // its start.
    coreState(model).setMeetings({meeting("late", local(kWednesday, 23, 40), local(kWednesday, 23, 55))});
    EXPECT_EQ(day::nextMeetingStartWhenFree(model), local(kWednesday, 23, 40));
}

// ------------------------------------------------------ holds and blocks

TEST_F(Today, HoldsAndBusyBlocksLeftToday) {
    struct Entry {
        const char* id;
        Timestamp start, end;
    };
    // Deliberately not in time order, so that a query that sorted its result could be told from
    // one that keeps the stored order.
    const Entry entries[] = {
        {"nine-to-ten", local(kWednesday, 9, 0), local(kWednesday, 10, 0)},
        {"from-yesterday", local(kWednesday.addDays(-1), 23, 0), local(kWednesday, 11, 0)},
        {"afternoon", local(kWednesday, 14, 0), local(kWednesday, 15, 0)},
        {"morning", local(kWednesday, 8, 0), local(kWednesday, 8, 30)},
        {"tomorrow", local(kWednesday.addDays(1), 9, 0), local(kWednesday.addDays(1), 10, 0)},
    };
    std::vector<HeldTime> holds;
    std::vector<BusyBlock> blocks;
    // Holds and busy blocks get the same entries, so both queries are held to one set of expected
    // ids.
    for (const Entry& e : entries) {
        holds.push_back(HeldTime{e.id, QStringLiteral("Focus"), e.start, e.end, QString(), false});
        blocks.push_back(BusyBlock{e.id, QStringLiteral("Busy"), e.start, e.end});
    }
    dayState(model).setHeldTimes(holds);
    dayState(model).setBusyBlocks(blocks);

    struct Case {
        Timestamp now;
        QStringList expected;
    };
    // An entry must start today and end after now. At 9:30 "from-yesterday" is still running until
    // 11:00 but is left out because it started the day before, and "morning" is already over. The
    // end is exclusive: at 10:00 "nine-to-ten" is gone, and at 15:00 so is "afternoon".
    const Case cases[] = {
        {local(kWednesday, 9, 30), {"nine-to-ten", "afternoon"}}, // stored order, the one on now included
        {local(kWednesday, 10, 0), {"afternoon"}},
        {local(kWednesday, 15, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QDateTime::fromSecsSinceEpoch(qint64(c.now.unixSeconds())).toString().toStdString());
        test::setNow(model, c.now);
        QStringList heldIDs, blockIDs;
        for (const HeldTime& h : day::heldTimesToday(model))
            heldIDs << h.id;
        for (const BusyBlock& b : day::busyBlocksToday(model))
            blockIDs << b.id;
        EXPECT_EQ(heldIDs, c.expected);
        EXPECT_EQ(blockIDs, c.expected);
    }
}

// Joins the lists of several accounts into one and keeps the first entry met for each id, so
// something seen through two accounts shows up once.
TEST(TodayMerge, TheFirstEntryOfEachIDStays) {
    const auto hold = [](const char* id, const char* title) {
        return HeldTime{id, title, Timestamp{0}, Timestamp{60}, QString(), false};
    };
    // All holds start at 0, so the expected order depends on equal starts keeping the order in
    // which they came in. The second "a" is dropped although its title differs, and the empty list
    // adds nothing.
    const std::vector<HeldTime> merged = joinedByStart(TextMap<std::vector<HeldTime>>{
        {"a@x.com", {hold("a", "first account"), hold("b", "b")}},
        {"b@x.com", {hold("a", "second account"), hold("c", "c")}},
        {"c@x.com", {}}});
    QStringList got;
    for (const HeldTime& h : merged)
        got << h.id + QLatin1Char(':') + h.title;
    EXPECT_EQ(got, (QStringList{"a:first account", "b:b", "c:c"}));

    // The same rule for busy blocks: only the id decides what is a duplicate, so the title "two"
    // is lost.
    const std::vector<BusyBlock> blocks = joinedByStart(TextMap<std::vector<BusyBlock>>{
        {"a@x.com", {BusyBlock{"x", "one", Timestamp{0}, Timestamp{1}}}},
        {"b@x.com", {BusyBlock{"x", "two", Timestamp{0}, Timestamp{1}}}}});
    // Stops the test on a wrong size, since reading blocks[0] from an empty vector would be
    // undefined.
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].title, QStringLiteral("one"));
}
