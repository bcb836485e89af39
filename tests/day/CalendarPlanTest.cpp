// Plans read from one line of text: every rule of the reading as a row of a
// table, at fixed moments in New York with US English.

#include "day/CalendarPlan.h"

#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace brx::calendar_plan_test {
namespace {

using day::CalendarPlan;
using Part = CalendarPlan::Part;

// Checks how a line of text becomes a calendar plan, how the plan is worded and how two plans
// compare. The main table pairs a text and a date with the plan expected; its loop parses the text
// at 10:00 that day and compares the result and, where given, the wording. The builders make the
// expected values in New York time, the zone the fixture also sets, so both sides name the same
// instants. Smaller tests cover the locale's weekend, title cleaning, day words and part names.
const QTimeZone kNewYork("America/New_York");
const QDate kTue(2024, 6, 11);
const QDate kFri(2024, 6, 14);
const QDate kSat(2024, 6, 15);
const QDate kMon(2024, 6, 10);

// A null time, as in at(wed, {}), means midnight: QDateTime does that for a valid date. Such a
// value therefore equals the one daysFrom builds with QTime(0, 0).
Timestamp at(QDate day, QTime time) {
    return Timestamp::fromUnixSeconds(double(QDateTime(day, time, kNewYork).toSecsSinceEpoch()));
}

// Steps by calendar date instead of adding 86400 seconds, so each entry stays at local midnight
// even where the clocks change.
std::vector<Timestamp> daysFrom(QDate first, int count) {
    std::vector<Timestamp> days;
    for (int i = 0; i < count; ++i)
        days.push_back(at(first.addDays(i), QTime(0, 0)));
    return days;
}

class CalendarPlanTest : public ::testing::Test {
  protected:
    test::ScopedLocale locale_;
    test::ScopedTimeZone zone_{"America/New_York"};
    Calendar calendar_{kNewYork};
};

// An empty plan means the text must be refused. A null line leaves the wording unchecked for that
// row.
struct Row {
    const char* text;
    QDate today; // now is 10:00 that day
    std::optional<CalendarPlan> plan;
    const char* line = nullptr;
};

// The length is in seconds, as in event below. The days are the ones the hold may fall on, so
// there can be more of them than times.
CalendarPlan hold(const char* title, qint64 times, double length, std::vector<Timestamp> days,
                  Part part = Part::any) {
    return {QString::fromUtf8(title), CalendarPlan::Hold{times, length, std::move(days), part}};
}

// The flag held tells time blocked for something ("block 2 hours tomorrow at 3pm") from a plain
// entry ("call mom at 3").
CalendarPlan event(const char* title, QDate day, QTime time, double length, bool held) {
    return {QString::fromUtf8(title), CalendarPlan::Event{DateInterval{at(day, time), length}, held}};
}

TEST_F(CalendarPlanTest, ReadsPlans) {
    const QDate wed = kTue.addDays(1);
    // Today counts among the days left, so "every day" read on Tuesday gives 4 times. On Friday
    // one day is left, too few for 3 times, and the expected days become nextWeek, June 17 to 21.
    const auto thisWeek = daysFrom(kTue, 4);     // Tuesday to Friday
    const auto nextWeek = daysFrom(kMon.addDays(7), 5); // Monday to Friday after
    // Now is 10:00, which decides the rows with a fixed time. "standup at 9am" has passed and
    // moves to Wednesday, but with "today" it is refused. "call mom at 3" means 15:00 today, while
    // "3am" goes to Wednesday. "3 to 4:30pm" runs from 15:00 for 5400 seconds.
    const Row rows[] = {
        // Not plans.
        {"gym", kTue, std::nullopt},
        {"can we block an hour tomorrow?", kTue, std::nullopt},
        {"Pay the rent", kTue, std::nullopt},
        {"on monday", kTue, std::nullopt},
        {"block 1 hour 3 times this week", kTue, std::nullopt},
        {"lunch tomorrow", kTue, std::nullopt},
        // Holds.
        {"block 2 hours for deep work", kTue, hold("Deep work", 1, 7200, thisWeek), "Hold 2 h this week"},
        {"make time for writing 3 times next week in the mornings", kTue,
         hold("Writing", 3, 3600, nextWeek, Part::morning), "Hold 1 h, 3 times next week (mornings)"},
        {"hold an hour tomorrow afternoon for the budget", kTue, hold("Budget", 1, 3600, {at(wed, {})}, Part::afternoon),
         "Hold 1 h tomorrow (afternoons)"},
        {"block 2 hours today for taxes", kTue, hold("Taxes", 1, 7200, {at(kTue, {})}), "Hold 2 h today"},
        {"block half an hour for email", kTue, hold("Email", 1, 1800, thisWeek)},
        {"block 1.5 hours for email", kTue, hold("Email", 1, 5400, thisWeek)},
        {"block 45 mins for email", kTue, hold("Email", 1, 2700, thisWeek), "Hold 45 min this week"},
        {"block email for 2 hrs", kTue, hold("Email", 1, 7200, thisWeek)},
        {"block email six times", kTue, hold("Email six times", 1, 3600, thisWeek)},
        {"block email 3x", kTue, hold("Email", 3, 3600, thisWeek)},
        {"email three times", kTue, hold("Email", 3, 3600, thisWeek)},
        {"email twice", kTue, hold("Email", 2, 3600, thisWeek)},
        {"email 99999999999999999999 times", kTue, std::nullopt},
        {"read for an hour every day", kTue, hold("Read", 4, 3600, thisWeek), "Hold 1 h, 4 times this week"},
        {"stretch every evening", kTue, hold("Stretch", 4, 3600, thisWeek, Part::evening)},
        // Too few days left this week for the count: next week's.
        {"block 1 hour 3 times this week for email", kFri, hold("Email", 3, 3600, nextWeek),
         "Hold 1 h, 3 times next week"},
        {"block 1 hour 3 times this week for email", kSat, hold("Email", 3, 3600, nextWeek)},
        {"block 1 hour 3 times this week for email", kTue, hold("Email", 3, 3600, thisWeek)},
        {"block 2 hours for deep work", kSat, hold("Deep work", 1, 7200, nextWeek)},
        // Named weekdays: today counts.
        {"block an hour on monday for review", kMon, hold("Review", 1, 3600, {at(kMon, {})}), "Hold 1 h today"},
        {"block an hour friday for review", kSat, hold("Review", 1, 3600, {at(kSat.addDays(6), {})}),
         "Hold 1 h friday"},
        // Fixed times.
        {"block 2 hours tomorrow at 3pm for planning", kTue, event("Planning", wed, {15, 0}, 7200, true),
         "Hold · Tomorrow, 3:00\u202FPM – 5:00\u202FPM"},
        {"call mom at 3", kTue, event("Call mom", kTue, {15, 0}, 3600, false),
         "Add to your calendar · Today, 3:00\u202FPM – 4:00\u202FPM"},
        {"call mom at 3am", kTue, event("Call mom", wed, {3, 0}, 3600, false)},
        {"standup at 9am", kTue, event("Standup", wed, {9, 0}, 3600, false),
         "Add to your calendar · Tomorrow, 9:00\u202FAM – 10:00\u202FAM"},
        {"standup today at 9am", kTue, std::nullopt},
        {"at 9am", kTue, std::nullopt},
        {"sync with Ann 3 to 4:30pm", kTue, event("Sync with Ann", kTue, {15, 0}, 5400, false)},
        {"block tomorrow for lunch", kTue, hold("Lunch", 1, 3600, {at(wed, {})})},
        // A plan of no length or of more than a day is none.
        {"block 0 minutes for x-ray", kTue, std::nullopt},
        {"standup at 9am for 99999999 hours", kTue, std::nullopt},
        {"block 25 hours for the retreat", kTue, std::nullopt},
        {"block 24 hours for the retreat", kTue, hold("Retreat", 1, 86400, thisWeek)},
    };
    for (const Row& row : rows) {
        const Timestamp now = at(row.today, QTime(10, 0));
        const auto plan = CalendarPlan::parse(QString::fromUtf8(row.text), now, calendar_);
        // Refused rows end here, since the checks below dereference both plans.
        if (!row.plan) {
            EXPECT_FALSE(plan) << row.text << " gave " << (plan ? plan->title.toStdString() : "");
            continue;
        }
        // Has to be an assertion that stops the test, because the next lines read through plan.
        ASSERT_TRUE(plan) << row.text;
        EXPECT_EQ(plan->title, row.plan->title) << row.text;
        // The title and the kind are compared first so that a failure names the part that differs;
        // the full comparison then covers length, days and the rest.
        EXPECT_EQ(plan->kind.index(), row.plan->kind.index()) << row.text;
        EXPECT_TRUE(*plan == *row.plan) << row.text;
        if (row.line) {
            // The wording depends on now as well: a hold on June 10 reads "today" when that Monday
            // is the current day.
            EXPECT_EQ(day::planLine(*plan, now, calendar_).toStdString(), row.line) << row.text;
        }
    }
}

// The week's days are those the locale works: in Israel Friday is weekend.
TEST_F(CalendarPlanTest, WeekendOfTheLocale) {
    // Replaces the fixture's locale until the end of this test. The fixture's calendar_ was built
    // earlier, so the weekend has to come from the locale in force when parse runs.
    test::ScopedLocale israel(QLocale(QLocale::Hebrew, QLocale::Israel));
    const auto plan = CalendarPlan::parse(u"block 2 hours for deep work", at(kTue, QTime(10, 0)), calendar_);
    ASSERT_TRUE(plan);
    // Tuesday to Thursday, one day fewer than under US English. std::get throws if the plan is not
    // a hold.
    EXPECT_EQ(std::get<CalendarPlan::Hold>(plan->kind).days, daysFrom(kTue, 3));
}

TEST_F(CalendarPlanTest, CleansTitles) {
    // A null second value means no title is left, as for a single letter or bare numbers.
    // Capitalizing can lengthen the text: "ßx" becomes "SSx".
    const std::pair<const char*, const char*> rows[] = {
        {" for the   review deck, ", "Review deck"},
        {"Review deck for next", "Review deck"},
        {"time to", "To"},
        {"a", nullptr},
        {"3 4", nullptr},
        {"ON monday", "Monday"},
        {"review: Q3 deck", "Review: Q3 deck"},
        {"review -", "Review"},
        {"plans,", "Plans"},
        {"élan", "Élan"},
        {"ßx", "SSx"},
        {"é", nullptr},
    };
    for (const auto& [text, expected] : rows) {
        const auto title = CalendarPlan::cleanTitle(QString::fromUtf8(text));
        if (expected) {
            // Compares the optional itself, so a missing title fails the row without being
            // dereferenced.
            EXPECT_EQ(title, QString::fromUtf8(expected)) << text;
        } else {
            EXPECT_FALSE(title) << text;
        }
    }
}

TEST_F(CalendarPlanTest, DayWordsAndParts) {
    const Timestamp now = at(kTue, QTime(10, 0));
    EXPECT_EQ(CalendarPlan::dayWord(at(kTue, QTime(7, 0)), now, calendar_), u"Today");
    // Nearly 38 hours ahead and still "Tomorrow": the word follows calendar dates, not spans of 24
    // hours.
    EXPECT_EQ(CalendarPlan::dayWord(at(kTue.addDays(1), QTime(23, 59)), now, calendar_), u"Tomorrow");
    // Yesterday has no word of its own and gets its weekday name. A date a week ahead does too,
    // even though it shares today's weekday.
    EXPECT_EQ(CalendarPlan::dayWord(at(kMon, QTime(12, 0)), now, calendar_), u"Monday");
    EXPECT_EQ(CalendarPlan::dayWord(at(kTue.addDays(7), QTime(12, 0)), now, calendar_), u"Tuesday");

    EXPECT_EQ(CalendarPlan::partNamed(u"morning"), Part::morning);
    EXPECT_EQ(CalendarPlan::partNamed(u"any"), Part::any);
    // Part names match by exact case.
    EXPECT_FALSE(CalendarPlan::partNamed(u"Morning"));

    // NaN never equals itself, so a plan with such a length differs even from itself: equality
    // compares the lengths as plain doubles.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CalendarPlan odd = hold("Odd", 1, nan, daysFrom(kTue, 1));
    EXPECT_FALSE(odd == odd);
}

} // namespace
} // namespace brx::calendar_plan_test
