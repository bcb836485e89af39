#include "platform/DateDetector.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace brx {
namespace {

const QTimeZone kBerlin("Europe/Berlin");
const QLocale kUS(QLocale::English, QLocale::UnitedStates);
const QLocale kGB(QLocale::English, QLocale::UnitedKingdom);
const QLocale kDE(QLocale::German, QLocale::Germany);

Timestamp at(QDate day, int hour) {
    return Timestamp::fromUnixSeconds(double(QDateTime(day, QTime(hour, 0), kBerlin).toSecsSinceEpoch()));
}
Timestamp dayStart(QDate day) { return at(day, 0); }

const QDate kWednesday(2026, 3, 4);
const QDate kFriday(2026, 3, 6);

// The first date read in a text, now 10:00 on the given day in Berlin.
TEST(DateDetectorTest, ReadsTheFirstDate) {
    struct Case {
        const char* text;
        QDate today;
        const QLocale* locale;
        QDate expected; // null: no date
    };
    const Case cases[] = {
        {"call me today", kWednesday, &kUS, kWednesday},
        {"Tonight works", kWednesday, &kUS, kWednesday},
        {"TOMORROW morning", kWednesday, &kUS, {2026, 3, 5}},
        // Weekdays: the next such day with today counting; "next" a week on.
        {"by friday", kWednesday, &kUS, {2026, 3, 6}},
        {"by friday", kFriday, &kUS, kFriday},
        {"this Friday", kFriday, &kUS, kFriday},
        {"next friday", kWednesday, &kUS, {2026, 3, 13}},
        {"on monday", kFriday, &kUS, {2026, 3, 9}},
        {"fried eggs", kWednesday, &kUS, {}},
        // Month names, short and full, ordinals, years.
        {"March 3rd", kWednesday, &kUS, {2026, 3, 3}},
        {"3rd of March", kWednesday, &kUS, {2026, 3, 3}},
        {"15 sept", kWednesday, &kUS, {2026, 9, 15}},
        {"Dec. 24, 2027", kWednesday, &kUS, {2027, 12, 24}},
        {"1st January 2025", kWednesday, &kUS, {2025, 1, 1}},
        {"February 30", kWednesday, &kUS, {}},
        {"Feb 29 2028", kWednesday, &kUS, {2028, 2, 29}},
        {"mayday 3", kWednesday, &kUS, {}},
        // Numbers in the locale's order.
        {"due 3/4", kWednesday, &kUS, {2026, 3, 4}},
        {"due 3/4", kWednesday, &kGB, {2026, 4, 3}},
        {"12/25/27", kWednesday, &kUS, {2027, 12, 25}},
        {"25/12/2027", kWednesday, &kGB, {2027, 12, 25}},
        {"25/12/2027", kWednesday, &kUS, {}},
        {"31/04", kWednesday, &kGB, {}},
        {"4/31", kWednesday, &kUS, {}},
        {"1/2/3/4", kWednesday, &kUS, {}},
        {"ratio 1.5 and 3-4", kWednesday, &kUS, {}},
        {"04.03.2026", kWednesday, &kDE, kWednesday},
        {"2024-03-03", kWednesday, &kGB, {2024, 3, 3}},
        {"2024-02-30", kWednesday, &kGB, {}},
        // Relative spans.
        {"in 3 days", kWednesday, &kUS, {2026, 3, 7}},
        {"in 2 weeks", kFriday, &kUS, {2026, 3, 20}},
        {"in a week", kFriday, &kUS, {2026, 3, 13}},
        {"next week", kWednesday, &kUS, {2026, 3, 11}},
        {"next month", kWednesday, &kUS, {2026, 4, 4}},
        // A no-break space between the words.
        {"next\u00A0friday", kWednesday, &kUS, {2026, 3, 13}},
        {"March\u00A03", kWednesday, &kUS, {2026, 3, 3}},
        {"in\u00A03\u00A0days", kWednesday, &kUS, {2026, 3, 7}},
    };
    for (const Case& c : cases) {
        const auto dates = detectDates(QString::fromUtf8(c.text), at(c.today, 10), kBerlin, *c.locale);
        if (c.expected.isNull()) {
            EXPECT_TRUE(dates.empty()) << c.text;
        } else {
            ASSERT_FALSE(dates.empty()) << c.text;
            EXPECT_EQ(dates.front().date, dayStart(c.expected)) << c.text;
        }
    }
}

// Every date in text order, with its place in UTF-16 units; a reading inside
// a longer one is not counted again.
TEST(DateDetectorTest, GivesEveryDateWithItsRange) {
    const QString text = QStringLiteral("🙂 tomorrow or March 3rd, 2027, then next friday; 2026-03-20");
    const auto dates = detectDates(text, at(kWednesday, 10), kBerlin, kUS);
    const std::vector<DetectedDate> expected = {
        {3, 8, dayStart({2026, 3, 5})},
        {15, 15, dayStart({2027, 3, 3})},
        {37, 11, dayStart({2026, 3, 13})},
        {50, 10, dayStart({2026, 3, 20})},
    };
    EXPECT_EQ(dates, expected);
}

// The day's start in the zone on a day that begins with the clocks moved on.
TEST(DateDetectorTest, DayStartsInTheZone) {
    const QTimeZone santiago("America/Santiago"); // midnight skipped on 2026-09-06
    const Timestamp now = Timestamp::fromUnixSeconds(double(QDateTime(QDate(2026, 9, 5), QTime(12, 0), santiago)
                                                                .toSecsSinceEpoch()));
    const auto dates = detectDates(u"tomorrow", now, santiago, kUS);
    ASSERT_EQ(dates.size(), 1u);
    const QDateTime start = QDateTime::fromSecsSinceEpoch(qint64(dates[0].date.unixSeconds()), santiago);
    EXPECT_EQ(start.date(), QDate(2026, 9, 6));
    EXPECT_EQ(start.time(), QTime(1, 0));
}

// The first date, words without a digit read like the rest.
TEST(DateDetectorTest, FirstDetectedDateReadsWordsAndNumbers) {
    struct Case {
        const char* text;
        QDate expected;
    };
    const Case cases[] = {
        {"", {}},
        {"soon, by 5", {}},
        {"tomorrow", {2026, 3, 5}},
        {"I'll send it next month", {2026, 4, 4}},
        {"if Dana hasn't replied by next month", {2026, 4, 4}},
        {"back next month", {2026, 4, 4}},
        {"in a week", {2026, 3, 11}},
        {"in a day", {2026, 3, 5}},
        {"tomorrow at 5", {2026, 3, 5}},
        {"the 3rd of March or tomorrow", {2026, 3, 3}},
    };
    for (const Case& c : cases) {
        const auto date = firstDetectedDate(QString::fromUtf8(c.text), at(kWednesday, 10), kBerlin, kUS);
        if (c.expected.isNull())
            EXPECT_FALSE(date) << c.text;
        else
            EXPECT_EQ(date, dayStart(c.expected)) << c.text;
    }
}

// Times of day, alone (today) or joined with a date into one phrase, and
// spans with their length; now 10:00 on a Wednesday in Berlin.
TEST(DateDetectorTest, ReadsTimesAndSpans) {
    struct Case {
        const char* text;
        const char* phrase; // the first phrase's text; null: no phrase
        QDate day;
        QTime time;
        double duration;
    };
    const QDate thu(2026, 3, 5);
    const Case cases[] = {
        {"lunch tomorrow at 1pm", "tomorrow at 1pm", thu, {13, 0}, 0},
        {"lunch at 1:30 pm tomorrow", "at 1:30 pm tomorrow", thu, {13, 30}, 0},
        {"review friday, 15:00", "friday, 15:00", kFriday, {15, 0}, 0},
        {"call 3pm on friday", "3pm on friday", kFriday, {15, 0}, 0},
        {"standup at 9am", "at 9am", kWednesday, {9, 0}, 0},
        {"lunch at noon", "at noon", kWednesday, {12, 0}, 0},
        {"call at 3", "at 3", kWednesday, {3, 0}, 0},
        {"call at 3 tomorrow", "at 3 tomorrow", thu, {3, 0}, 0},
        {"talk 12am", "12am", kWednesday, {0, 0}, 0},
        {"talk 12pm", "12pm", kWednesday, {12, 0}, 0},
        {"sync 3 to 4pm", "3 to 4pm", kWednesday, {15, 0}, 3600},
        {"sync tomorrow 3-4:30pm", "tomorrow 3-4:30pm", thu, {15, 0}, 5400},
        {"sync from 11 to 1pm", "from 11 to 1pm", kWednesday, {11, 0}, 7200},
        {"sync 10:00-11:30", "10:00-11:30", kWednesday, {10, 0}, 5400},
        {"sync 3pm to 4pm", "3pm to 4pm", kWednesday, {15, 0}, 3600},
        // No time of day: a date alone, numbers that are not times.
        {"tomorrow then", "tomorrow", thu, {0, 0}, 0},
        {"13pm and 25:00 and 3-4", nullptr, {}, {}, 0},
        {"read 1.5 hours 3 times", nullptr, {}, {}, 0},
        {"at 9:75", nullptr, {}, {}, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto found = detectDateTimes(text, at(kWednesday, 10), kBerlin, kUS);
        if (!c.phrase) {
            EXPECT_TRUE(found.empty()) << c.text;
            continue;
        }
        ASSERT_FALSE(found.empty()) << c.text;
        EXPECT_EQ(text.mid(found[0].start, found[0].length), QString::fromUtf8(c.phrase)) << c.text;
        const Timestamp expected =
            Timestamp::fromUnixSeconds(double(QDateTime(c.day, c.time, kBerlin).toSecsSinceEpoch()));
        EXPECT_EQ(found[0].date, expected) << c.text;
        EXPECT_EQ(found[0].duration, c.duration) << c.text;
    }
    // Dates alone still read no time.
    const auto dates = detectDates(u"lunch tomorrow at 1pm", at(kWednesday, 10), kBerlin, kUS);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0].length, 8);
    EXPECT_EQ(dates[0].date, dayStart(thu));
}

// A time the clocks skip is taken at the first quarter hour that exists.
TEST(DateDetectorTest, TimeInTheSpringGap) {
    const auto found = detectDateTimes(u"call at 2:30am", at(QDate(2026, 3, 29), 0), kBerlin, kUS);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(qint64(found[0].date.unixSeconds()), kBerlin).time(), QTime(3, 0));
}

// A long mail of prose with numbers and near-dates is read in one pass,
// never reaching the regular expressions' time limit. The bound is loose: it
// catches a pattern that backtracks over the text, not a busy machine (the
// reading takes 20–35 ms there).
TEST(DateDetectorTest, LongTextIsQuick) {
    QString text;
    while (text.size() < 100 * 1024)
        text += QStringLiteral("Thanks for the notes from the 3 meetings, next to the 12 of us in March; "
                                "31/04 is no day, 2024-1 no date. ");
    text += QStringLiteral("tomorrow");
    QElapsedTimer timer;
    timer.start();
    const auto dates = detectDates(text, at(kWednesday, 10), kBerlin, kGB);
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0].start, text.size() - 8);
}

} // namespace
} // namespace brx
