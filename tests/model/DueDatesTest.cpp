// Due days read from free text, and the words shown for due and past days:
// the due label of a promise, with its repetition; the day words of past and
// coming dates; the next work day; near deadlines.

#include "model/records/DueDates.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace brx::due_dates_test {
namespace {

const QTimeZone kBerlin("Europe/Berlin");
const QTimeZone kNewYork("America/New_York");

const QDate kWednesday(2024, 5, 15);
const QDate kFriday(2024, 5, 17);

Timestamp at(QDate day, int h, int mi = 0, const QTimeZone& zone = kBerlin) {
    return test::inZone(zone, day.year(), day.month(), day.day(), h, mi);
}
Timestamp dayStart(QDate day, const QTimeZone& zone = kBerlin) { return at(day, 0, 0, zone); }

// A moment as its local date and time in the zone, for readable failures.
std::string shown(std::optional<Timestamp> t, const QTimeZone& zone = kBerlin) {
    if (!t)
        return "none";
    return QDateTime::fromSecsSinceEpoch(qint64(t->unixSeconds()), zone).toString(Qt::ISODate).toStdString();
}

// The user's calendar is Berlin's, their locale US English; a model whose
// clock the tests set.
class DueDates : public ::testing::Test {
  protected:
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::ScopedLocale locale;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;

    AppModel& modelAt(Timestamp now) {
        test::setNow(model, now);
        return model;
    }
};

// ------------------------------------------------------------ parseDueDate

TEST_F(DueDates, ReadsTheDueDayOutOfTheWords) {
    struct Case {
        std::optional<const char*> text;
        QDate today; // read at 10:00 on this day
        QDate expected; // null: no due day
    };
    const Case cases[] = {
        {std::nullopt, kWednesday, {}},
        {"", kWednesday, {}},
        {"   ", kWednesday, {}},
        {"soon", kWednesday, {}},
        {"fried eggs", kWednesday, {}}, // words, not parts of words
        {"march", kWednesday, {}},
        // Weekdays: today counts; "next" is a week after that.
        {"by friday", kFriday, kFriday},
        {"by Fri", kWednesday, kFriday},
        {"sunday", kWednesday, {2024, 5, 19}},
        {"next friday", kWednesday, {2024, 5, 24}},
        {"end of week", kWednesday, kFriday},
        {"EOW", kFriday, kFriday},
        {"end of next week", kWednesday, {2024, 5, 24}},
        // Day and month, in either order, in any case and spacing; no year
        // means the coming such day, and none for one up to 60 days past.
        {"3rd of march", kWednesday, {2025, 3, 3}},
        {"March 3", kWednesday, {2025, 3, 3}},
        {"  3RD   OF  MARCH ", kWednesday, {2025, 3, 3}},
        {"21 sept", kWednesday, {2024, 9, 21}},
        {"10 march", {2024, 4, 15}, {}},
        {"May 15th", kWednesday, kWednesday},
        {"3rd of march 2023", kWednesday, {2023, 3, 3}},
        // Numbers: a year written is kept, however long past.
        {"2024-03-03", {2026, 5, 15}, {2024, 3, 3}},
        {"3/4/2023", kWednesday, {2023, 3, 4}},
        {"by 5/20", kWednesday, {2024, 5, 20}},
        // A day of the month: the next month that has it.
        {"the 31st", {2024, 4, 5}, {2024, 5, 31}},
        {"by the 15th", kWednesday, kWednesday},
        {"the 2nd", kWednesday, {2024, 6, 2}},
        // Ends of months.
        {"end of next month", {2024, 1, 20}, {2024, 2, 29}},
        {"end of the month", {2024, 1, 20}, {2024, 1, 31}},
        {"eom", kWednesday, {2024, 5, 31}},
        // Today and tomorrow.
        {"EOD", kWednesday, kWednesday},
        {"tonight", kWednesday, kWednesday},
        {"close of business", kWednesday, kWednesday},
        {"this afternoon", kWednesday, kWednesday},
        {"end of business day", kWednesday, kWednesday},
        {"by noon", kWednesday, kWednesday},
        {"tomorrow", kWednesday, {2024, 5, 16}},
        {"next week", kWednesday, {2024, 5, 22}},
        {"week", kWednesday, {}},
        // What else the detector reads counts from the day of now, here a
        // day long past.
        {"in 3 days", kWednesday, {2024, 5, 18}},
        {"in 2 weeks", kFriday, {2024, 5, 31}},
        // ... words without a digit too.
        {"next month", kWednesday, {2024, 6, 15}},
        {"I'll send it next month", kWednesday, {2024, 6, 15}},
        {"back next month", kWednesday, {2024, 6, 15}},
        {"in a week", kWednesday, {2024, 5, 22}},
        {"in a day", kWednesday, {2024, 5, 16}},
        // A month word without a day ("may") leaves the day to the steps
        // after it.
        {"end of next month, may slip", {2024, 1, 20}, {2024, 2, 29}},
        // The first reading in this order wins.
        {"next friday, end of month", kWednesday, {2024, 5, 24}},
        {"tomorrow or the 3rd", kWednesday, {2024, 6, 3}},
    };
    for (const Case& c : cases) {
        const QString text = c.text ? QString::fromUtf8(*c.text) : QString();
        const auto got = parseDueDate(c.text ? std::optional<QStringView>(text) : std::nullopt, at(c.today, 10),
                                      Calendar::current());
        const char* label = c.text ? *c.text : "(none)";
        EXPECT_EQ(shown(got), c.expected.isNull() ? "none" : shown(dayStart(c.expected)))
            << label << " read on " << c.today.toString(Qt::ISODate).toStdString();
    }
}

// The day of now and the start of the due day are those of the calendar
// passed, not of the user's zone: at 01:00 in Berlin it is still the evening
// before in New York.
TEST_F(DueDates, CountsInTheCalendarGiven) {
    const Timestamp now = at({2024, 5, 16}, 1); // 19:00 on 15 May in New York
    const Calendar newYork{kNewYork};
    const struct {
        const char* text;
        QDate expected;
    } cases[] = {
        {"today", {2024, 5, 15}},
        {"tomorrow", {2024, 5, 16}},
        {"thursday", {2024, 5, 16}},
        {"3rd of march", {2025, 3, 3}},
        {"in 3 days", {2024, 5, 18}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(shown(parseDueDate(text, now, newYork), kNewYork), shown(dayStart(c.expected, kNewYork), kNewYork))
            << c.text;
    }
    EXPECT_EQ(parseDueDate(u"today", now, Calendar::current()), dayStart({2024, 5, 16}));
}

TEST_F(DueDates, WritesDayMonthFormsMonthFirst) {
    EXPECT_EQ(reorderDayMonth(u"3rd of march"), u"march 3");
    EXPECT_EQ(reorderDayMonth(u"by 21 sept please"), u"by sept 21 please");
    EXPECT_EQ(reorderDayMonth(u"from 1st jan to 15 february"), u"from jan 1 to february 15");
    EXPECT_EQ(reorderDayMonth(u"march 3 and 2024"), u"march 3 and 2024");
}

TEST_F(DueDates, DetectsDatesInWordsAndNumbers) {
    const Timestamp now = at(kWednesday, 10);
    EXPECT_EQ(detectedDate(u"see you soon", now, Calendar::current()), std::nullopt);
    EXPECT_EQ(detectedDate(u"see you next month", now, Calendar::current()), dayStart({2024, 6, 15}));
    EXPECT_EQ(detectedDate(u"March 3", now, Calendar::current()), dayStart({2024, 3, 3}));
    EXPECT_EQ(detectedDate(u"due 3/4, or 2024-06-01", now, Calendar::current()), dayStart({2024, 3, 4}));
}

// ------------------------------------------------------------ due labels

TEST_F(DueDates, PromiseDueLabelSaysWhenItIsDue) {
    struct Case {
        Timestamp now;
        std::optional<const char*> due;
        std::optional<Timestamp> dueDate;
        std::optional<const char*> expected;
        Timestamp meetingEnd = at({2024, 5, 14}, 16);
    };
    const Timestamp wednesday = at(kWednesday, 12);
    const QDate sunday(2024, 3, 31); // the clocks go forward that night
    const Case cases[] = {
        // The promise's own words when they say the same day, else the words
        // for the day; with no day the words alone.
        {wednesday, "end of day", dayStart(kWednesday), "Due end of day"},
        {wednesday, "Friday", dayStart(kWednesday), "Due today"},
        {wednesday, "tomorrow morning", dayStart({2024, 5, 16}), "Due tomorrow morning"},
        {wednesday, "first thing", dayStart({2024, 5, 16}), "Due tomorrow"},
        {wednesday, "by Friday", std::nullopt, "Due by Friday"},
        {wednesday, "by Friday", dayStart(kFriday), "Due by Friday"},
        {wednesday, "today", dayStart({2024, 5, 14}), "Was due yesterday"},
        {wednesday, "Monday", dayStart({2024, 5, 13}), "Was due Monday"},
        {wednesday, "early May", dayStart({2024, 5, 3}), "Was due May 3"},
        // Without words: the day, or when it was promised once past.
        {wednesday, std::nullopt, dayStart(kWednesday), "Due today"},
        {wednesday, std::nullopt, dayStart({2024, 5, 16}), "Due tomorrow"},
        {at({2024, 5, 14}, 12), std::nullopt, dayStart(kFriday), "By Friday"},
        {wednesday, std::nullopt, dayStart({2024, 6, 7}), "By Friday"},
        {at({2024, 5, 18}, 9), std::nullopt, dayStart(kFriday), "Promised Tuesday"},
        {wednesday, std::nullopt, dayStart({2024, 5, 10}), "Promised yesterday", at({2024, 5, 14}, 23, 59)},
        {wednesday, std::nullopt, std::nullopt, std::nullopt},
        // Day boundaries, around a day of 23 hours.
        {at({2024, 3, 29}, 23, 59), std::nullopt, dayStart(sunday), "By Sunday"},
        {at({2024, 3, 30}, 0, 5), std::nullopt, dayStart(sunday), "Due tomorrow"},
        {at({2024, 3, 30}, 23, 59), "Sunday", dayStart(sunday), "Due tomorrow"},
        {at(sunday, 0, 5), "Sunday", dayStart(sunday), "Due today"},
        {at(sunday, 23, 59), "Sunday", dayStart(sunday), "Due today"},
        {at({2024, 4, 1}, 0, 5), "Sunday", dayStart(sunday), "Was due yesterday"},
        {at({2024, 4, 1}, 0, 5), std::nullopt, dayStart(sunday), "Promised Mar 25", at({2024, 3, 25}, 10)},
    };
    for (const Case& c : cases) {
        PromiseRef promise;
        if (c.due)
            promise.due = QString::fromUtf8(*c.due);
        promise.dueDate = c.dueDate;
        promise.meetingEnd = c.meetingEnd;
        const std::optional<QString> expected =
            c.expected ? std::optional<QString>(QString::fromUtf8(*c.expected)) : std::nullopt;
        EXPECT_EQ(promiseDueLabel(modelAt(c.now), promise), expected) << (c.expected ? *c.expected : "(none)");
    }
    EXPECT_EQ(promiseDueLabel(model, std::nullopt), std::nullopt);
}

TEST_F(DueDates, RepeatsLabelAddsTheRepetition) {
    struct Case {
        std::optional<const char*> due;
        std::optional<const char*> repeats;
        std::optional<const char*> expected;
    };
    const Case cases[] = {
        {"today", "weekly", "Due today · every week"},
        {"today", "monthly:15", "Due today · every month"},
        {"today", std::nullopt, "Due today"},
        {std::nullopt, "monthly", "Every month"},
        {std::nullopt, "mondays", "Every week"},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    AppModel& m = modelAt(at(kWednesday, 12));
    for (const Case& c : cases) {
        PromiseRef promise;
        if (c.due) {
            promise.due = QString::fromUtf8(*c.due);
            promise.dueDate = dayStart(kWednesday);
        }
        if (c.repeats)
            promise.repeats = QString::fromUtf8(*c.repeats);
        const std::optional<QString> expected =
            c.expected ? std::optional<QString>(QString::fromUtf8(*c.expected)) : std::nullopt;
        EXPECT_EQ(repeatsLabel(m, promise), expected) << (c.expected ? *c.expected : "(none)");
    }
    EXPECT_EQ(repeatsLabel(m, std::nullopt), std::nullopt);
}

// ------------------------------------------------------------ day words

TEST_F(DueDates, DayWordCountsCalendarDaysBack) {
    const Timestamp now = at(kWednesday, 0, 5);
    const struct {
        Timestamp date;
        const char* expected;
    } cases[] = {
        {at(kWednesday, 23, 59), "today"},
        {at({2024, 5, 16}, 9), "today"},
        {at({2024, 5, 14}, 23, 59), "yesterday"},
        {at({2024, 5, 9}, 0, 0), "Thursday"},
        {at({2024, 5, 8}, 23, 59), "May 8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayWord(c.date, now), QString::fromUtf8(c.expected)) << c.expected;
    // In the calendar given: 23:30 in New York is already the next day in
    // Berlin.
    const Timestamp lateInNewYork = at({2024, 5, 14}, 23, 30, kNewYork);
    EXPECT_EQ(dayWord(lateInNewYork, at(kWednesday, 12, 0, kNewYork), Calendar{kNewYork}), u"yesterday");
    EXPECT_EQ(dayWord(lateInNewYork, at(kWednesday, 12, 0, kNewYork)), u"today");
}

// Whole spans of 24 hours, not calendar days: six days less a minute is a
// weekday, six days and more the month and day.
TEST_F(DueDates, WeekdayLabelCountsWholeDaysBack) {
    AppModel& m = modelAt(at(kWednesday, 12));
    const struct {
        Timestamp date;
        const char* expected;
    } cases[] = {
        {at({2024, 6, 5}, 12), "Wednesday"}, // three weeks ahead
        {at({2024, 5, 16}, 8), "Thursday"},
        {at({2024, 5, 9}, 12, 1), "Thursday"},
        {at({2024, 5, 9}, 12), "May 9"},
        {at({2024, 5, 9}, 11), "May 9"},
        {at({2024, 4, 1}, 12), "Apr 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(weekdayLabel(m, c.date), QString::fromUtf8(c.expected)) << c.expected;
}

TEST_F(DueDates, ComingDayLabelNamesTheComingDays) {
    const QDate saturday(2024, 3, 30); // the clocks go forward that night
    const struct {
        Timestamp now;
        std::optional<Timestamp> date;
        std::optional<const char*> expected;
    } cases[] = {
        {at(saturday, 10), at(saturday, 23, 59), std::nullopt},
        {at(saturday, 23, 59), at({2024, 3, 31}, 0, 5), "Tomorrow"},
        {at(saturday, 12), at({2024, 4, 5}, 23, 30), "Fri"},
        {at(saturday, 12), at({2024, 4, 6}, 0, 5), "Apr 6"},
        {at(saturday, 12), at({2024, 3, 29}, 12), std::nullopt},
        {at(saturday, 12), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QString> expected =
            c.expected ? std::optional<QString>(QString::fromUtf8(*c.expected)) : std::nullopt;
        EXPECT_EQ(comingDayLabel(modelAt(c.now), c.date), expected) << (c.expected ? *c.expected : "(none)");
    }
}

TEST_F(DueDates, NextWorkDaySkipsTheLocalesWeekend) {
    const Calendar berlin = Calendar::current();
    EXPECT_EQ(nextWorkDay(at(kWednesday, 18), berlin), dayStart({2024, 5, 16}));
    EXPECT_EQ(nextWorkDay(at(kFriday, 18), berlin), dayStart({2024, 5, 20}));
    EXPECT_EQ(nextWorkDay(at({2024, 5, 18}, 9), berlin), dayStart({2024, 5, 20}));
    // The day of the calendar given: Thursday 20:00 in New York is Friday
    // in Berlin.
    EXPECT_EQ(nextWorkDay(at({2024, 5, 16}, 20, 0, kNewYork), Calendar{kNewYork}), dayStart(kFriday, kNewYork));
    // A week that rests on Friday and Saturday.
    const test::ScopedLocale israel(QLocale(QLocale::Hebrew, QLocale::Israel));
    EXPECT_EQ(nextWorkDay(at({2024, 5, 16}, 9), berlin), dayStart({2024, 5, 19}));
}

TEST_F(DueDates, MentionsSoonDeadline) {
    for (const char* text : {"Send it EOD", "ASAP please", "see you this afternoon", "TOMORROW", "tonight",
                             "by end of day", "geodesic"})
        EXPECT_TRUE(mentionsSoonDeadline(QString::fromUtf8(text))) << text;
    for (const char* text : {"next week", "", "this evening", "end of the day"})
        EXPECT_FALSE(mentionsSoonDeadline(QString::fromUtf8(text))) << text;
}

} // namespace
} // namespace brx::due_dates_test
