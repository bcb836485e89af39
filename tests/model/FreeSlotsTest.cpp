/*
 * Checks how free time is found around busy intervals: the earliest slot of a given length, the
 * gaps of a day, slots spread over a week and times to offer in a reply. Most tests are tables or
 * small lambdas that pass each case through one call and compare the result as local-time text or
 * as exact intervals. Moments are written as wall-clock times in a named zone, so expected values
 * read like a calendar. Working hours are minutes from midnight, while lengths are seconds, and
 * the two must not be mixed.
 */
#include "model/FreeSlots.h"

#include "tests/support/Moments.h"

#include <gtest/gtest.h>

namespace brx::free_slots_test {
namespace {

const QTimeZone kNewYork("America/New_York");
const QTimeZone kBerlin("Europe/Berlin");
// Minutes from local midnight: 525, which is 08:45.
constexpr int kMorning = 8 * 60 + 45;
// 990 minutes, which is 16:30. Some rows write this number directly.
constexpr int kShutdown = 16 * 60 + 30;

Timestamp ny(int mo, int d, int h, int mi) { return test::inZone(kNewYork, 2025, mo, d, h, mi); }
// DateInterval holds a start and a length in seconds, so the end is turned into a difference here.
DateInterval nyBusy(int mo, int d, int h1, int m1, int h2, int m2) {
    return {ny(mo, d, h1, m1), ny(mo, d, h2, m2) - ny(mo, d, h1, m1)};
}

// A slot as "MM-dd HH:mm-HH:mm" in `zone`.
std::string words(const DateInterval& slot, const QTimeZone& zone) {
    // Fractions of a second are cut off before formatting, so a slot that is off by less than a
    // second reads the same. Tests that care about this compare timestamps instead.
    const auto at = [&](Timestamp t) {
        return QDateTime::fromSecsSinceEpoch(qint64(t.unixSeconds()), zone);
    };
    // Only the start shows its date; the end is printed as a time alone.
    return (at(slot.start).toString("MM-dd HH:mm") + "-" + at(slot.end()).toString("HH:mm")).toStdString();
}
std::vector<std::string> words(const std::vector<DateInterval>& planned, const QTimeZone& zone) {
    std::vector<std::string> out;
    for (const DateInterval& slot : planned)
        out.push_back(words(slot, zone));
    return out;
}

// June 2025: the 10th is a Tuesday, the 14th a Saturday.
struct HoldRow {
    const char* name;
    Timestamp from;
    // May be unsorted, overlap, or reach beyond the window; the rows below use all three.
    std::vector<DateInterval> busy;
    // Minutes from local midnight, as is `dayEnd`. The last row goes up to 2880, two days, so that
    // the length limit rather than the window is what refuses the slot.
    int dayStart;
    int dayEnd;
    // In seconds, unlike the window edges.
    double duration;
    const char* expected; // "" for none
};

TEST(FreeSlots, FindsTheEarliestHoldSlot) {
    // Starts move up to the quarter hour before the length is checked. In "gap too short once
    // rounded" the free time is 10:05 to 10:25; from 10:15 only 10 of the 15 minutes needed
    // remain, so the next day is used. In "seven full days" the busy time ends as the 18th, a free
    // Wednesday, begins, yet nothing is found: the search has stopped before that day.
    const std::vector<HoldRow> rows = {
        {"five minutes left on Tuesday", ny(6, 10, 16, 25), {}, kMorning, kShutdown, 900, "06-11 08:45-09:00"},
        {"from Saturday to Monday", ny(6, 14, 10, 0), {}, kMorning, kShutdown, 900, "06-16 08:45-09:00"},
        {"gap after busy moves to the quarter", ny(6, 11, 8, 45), {nyBusy(6, 11, 9, 0, 9, 50)}, kMorning, kShutdown,
         1800, "06-11 10:00-10:30"},
        {"gap too short once rounded",
         ny(6, 11, 10, 0),
         {nyBusy(6, 11, 10, 25, 11, 0), nyBusy(6, 11, 9, 0, 10, 5)},
         600,
         660,
         900,
         "06-12 10:00-10:15"},
        {"overlapping and out of order",
         ny(6, 11, 8, 45),
         {nyBusy(6, 11, 9, 45, 11, 0), nyBusy(6, 11, 8, 45, 9, 30), nyBusy(6, 11, 9, 0, 10, 0)},
         kMorning,
         kShutdown,
         1800,
         "06-11 11:00-11:30"},
        {"busy past the window's end", ny(6, 11, 8, 0), {nyBusy(6, 11, 15, 30, 18, 0)}, 900, 990, 3600,
         "06-12 15:00-16:00"},
        {"seven full days", ny(6, 10, 8, 0), {{ny(6, 10, 0, 0), 8 * Timestamp::kDaySeconds}}, kMorning, kShutdown,
         900, ""},
        {"length zero", ny(6, 10, 8, 0), {}, kMorning, kShutdown, 0, ""},
        {"longer than a day", ny(6, 10, 8, 0), {}, 0, 2880, Timestamp::kDaySeconds + 1, ""},
    };
    for (const HoldRow& row : rows) {
        // No slot is turned into an empty text, which is how the rows write "none".
        const auto slot = day::findFreeSlot(row.busy, row.from, row.dayStart, row.dayEnd, Calendar{kNewYork},
                                            row.duration);
        EXPECT_EQ(slot ? words(*slot, kNewYork) : std::string(), std::string(row.expected)) << row.name;
    }
}

TEST(FreeSlots, FromIsTakenInWholeSecondsAndQuarterStartsStay) {
    // Were the 0.4 seconds kept, 10:15:00.4 would lie past the quarter and move to 10:30. Cut to
    // whole seconds it is already on a quarter and stays.
    const auto slot = day::findFreeSlot({}, ny(6, 11, 10, 15) + 0.4, kMorning, kShutdown, Calendar{kNewYork}, 900);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->start, ny(6, 11, 10, 15));
}

// Window edges are wall-clock times on the days the clocks change: on
// 2025-03-30 Berlin skips 02:00-03:00, on 2025-10-26 it repeats 02:00-03:00.
TEST(FreeSlots, WindowEdgesAreWallClockTimesOnClockChanges) {
    struct Row {
        QDate day;
        int from;
        int until;
        double seconds; // the window's real length
        // The start is given in UTC because a local 02:30 on the day in October names two moments.
        // For 01:30 CEST this is 23:30 of the day before.
        int firstUtcHour;
        int firstUtcMinute;
    };
    // Lengths come from real moments, not from the difference in minutes. In the first row 90 to
    // 210 is two hours on the clock, but 01:30 CET is 00:30 UTC and 03:30 CEST is 01:30 UTC, which
    // leaves 3600 seconds. In October the same edges lie three hours apart, 10800 seconds.
    const std::vector<Row> rows = {
        {QDate(2025, 3, 30), 90, 210, 3600, 0, 30},   // 01:30 CET to 03:30 CEST
        {QDate(2025, 3, 30), 150, 240, 3600, 1, 0},   // 02:30 does not exist: 03:00 CEST
        {QDate(2025, 10, 26), 90, 210, 10800, 23, 30}, // 01:30 CEST to 03:30 CET
        {QDate(2025, 10, 26), 150, 240, 9000, 0, 30},  // 02:30 happens twice: the first
    };
    for (const Row& row : rows) {
        // With nothing busy the single gap is the whole window, so its start and length show where
        // the edges were placed. The default Timestamp cuts nothing off it.
        const auto gaps = day::dayGaps({}, Timestamp{}, row.day, row.from, row.until, 60, Calendar{kBerlin});
        ASSERT_EQ(gaps.size(), 1u) << row.day.toString().toStdString();
        EXPECT_EQ(gaps[0].duration, row.seconds) << row.day.toString().toStdString() << " " << row.from;
        const QDateTime start = QDateTime::fromSecsSinceEpoch(qint64(gaps[0].start.unixSeconds()), QTimeZone::utc());
        EXPECT_EQ(start.time(), QTime(row.firstUtcHour, row.firstUtcMinute)) << row.from;
    }
}

TEST(FreeSlots, ThinsEvenlyOverTheDaysWithRoom) {
    struct Row {
        int times;
        int count;
        std::vector<int> indices;
    };
    // The first and last index are kept and the rest spaced between them. For 3 of 4 the even
    // positions are 0, 1.5 and 3, and 1.5 goes up to 2. A single time takes the first index, and
    // asking for more than there are gives each index once.
    const std::vector<Row> rows = {
        {2, 5, {0, 4}}, {3, 5, {0, 2, 4}}, {3, 4, {0, 2, 3}}, {1, 5, {0}}, {0, 5, {}}, {7, 3, {0, 1, 2}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(day::thinnedIndices(row.times, row.count), row.indices) << row.times << " of " << row.count;
}

TEST(FreeSlots, PlanSlotsTakeOneQuarterHourSlotADay) {
    // Monday 2025-06-09 to Sunday 2025-06-15; now Monday 8:00.
    std::vector<Timestamp> week;
    // Seven midnights, the weekend included, so that the function itself has to leave Saturday and
    // Sunday out.
    for (int d = 9; d <= 15; ++d)
        week.push_back(ny(6, d, 0, 0));
    const Calendar calendar{kNewYork};
    // Asks for slots of an hour, searching from 08:05, before the working day starts, so Monday's
    // 08:45 is still open.
    const auto plan = [&](int times, day::DayPart part, std::vector<DateInterval> busy, int dayStart = kMorning,
                          int dayEnd = kShutdown) {
        return words(day::freeSlots(times, week, part, std::move(busy), ny(6, 9, 8, 0) + 300, dayStart, 3600,
                                    dayEnd, calendar),
                     kNewYork);
    };
    using V = std::vector<std::string>;
    // Five weekdays have room, and three times spread over five days give indices 0, 2 and 4:
    // Monday, Wednesday and Friday.
    EXPECT_EQ(plan(3, day::DayPart::morning, {}), (V{"06-09 08:45-09:45", "06-11 08:45-09:45", "06-13 08:45-09:45"}));
    EXPECT_EQ(plan(9, day::DayPart::any, {}).size(), 5u) << "weekends give no slot";
    // The morning is free but does not count for an afternoon slot. The busy time ends at 13:07,
    // and the start moves to 13:15.
    EXPECT_EQ(plan(1, day::DayPart::afternoon, {nyBusy(6, 9, 12, 0, 13, 7)}), (V{"06-09 13:15-14:15"}));
    EXPECT_EQ(plan(1, day::DayPart::morning, {nyBusy(6, 9, 10, 7, 12, 0), nyBusy(6, 9, 8, 0, 9, 7)}),
              (V{"06-10 08:45-09:45"}))
        << "9:07-10:07 rounds to 9:15 and no longer fits";
    EXPECT_EQ(plan(1, day::DayPart::evening, {}), (V{"06-09 17:00-18:00"}));
    // The evening starts at 17:00 or at the end of the working day, whichever is later: 17:00 with
    // a day ending 16:30 in the case above, 18:30 here.
    EXPECT_EQ(plan(1, day::DayPart::evening, {}, kMorning, 18 * 60 + 30), (V{"06-09 18:30-19:30"}));
    // The window runs from 15:00 back to 10:00 and must give an empty list.
    EXPECT_EQ(plan(1, day::DayPart::any, {}, 900, 600), V{}) << "a working day that ends before it starts";
    EXPECT_EQ(words(day::freeSlots(1, week, day::DayPart::any, {}, ny(6, 9, 8, 0), kMorning, 0, kShutdown, calendar),
                    kNewYork),
              V{});
    // A day before that of `from` is searched on the day of `from`, so its
    // gaps fall on another day and it gets no slot.
    EXPECT_EQ(words(day::freeSlots(2, {ny(6, 2, 0, 0), ny(6, 10, 0, 0)}, day::DayPart::any, {}, ny(6, 9, 8, 0),
                                   kMorning, 3600, kShutdown, calendar),
                    kNewYork),
              (V{"06-10 08:45-09:45"}));
}

TEST(FreeSlots, PlanSlotsOnAWeekdayTheClocksChange) {
    // Cairo moved its clocks from 00:00 to 01:00 on Friday 2024-04-26.
    const QTimeZone cairo("Africa/Cairo");
    // Midnight does not exist on this day, so the moment is taken at 01:30, after the change.
    const Timestamp friday = test::inZone(cairo, 2024, 4, 26, 1, 30);
    // The 08:45 edge has to be read off the clock. Adding 525 minutes to the first moment of the
    // day, which is 01:00, would give 09:45.
    const auto planned =
        day::freeSlots(1, {friday}, day::DayPart::any, {}, friday, kMorning, 1800, kShutdown, Calendar{cairo});
    EXPECT_EQ(words(planned, cairo), std::vector<std::string>{"04-26 08:45-09:15"});
}

// Offers start on the half hour, so a window opening at 08:45 first gives 09:00. They last an hour
// at most and half an hour at least, with one a day and three here in all.
TEST(FreeSlots, OpenTimesOfAReply) {
    const Calendar calendar{kNewYork};
    // Days are numbered from Sunday as 1, so 2 to 6 are Monday to Friday. The lambda below passes
    // 4 for Wednesday alone.
    const std::set<int> weekdays{2, 3, 4, 5, 6};
    using V = std::vector<std::string>;
    // At 23:30 on Tuesday the earliest offer is 00:30 Wednesday; fourteen days
    // from Wednesday.
    EXPECT_EQ(words(day::openTimesIn({}, ny(6, 10, 23, 30), kMorning, kShutdown, weekdays, calendar), kNewYork),
              (V{"06-11 09:00-10:00", "06-12 09:00-10:00", "06-13 09:00-10:00"}));
    // 10:17-11:02 gives 10:30-11:02; 10:17-10:50 gives nothing, but the same
    // day's afternoon still does.
    const auto wednesday = [&](std::vector<DateInterval> busy) {
        // Asked on Tuesday evening for Wednesdays only, so the first candidate is the 11th and the
        // next one the 18th.
        return words(day::openTimesIn(std::move(busy), ny(6, 10, 20, 0), kMorning, kShutdown, {4}, calendar),
                     kNewYork);
    };
    // From 10:30 to 11:02 is 32 minutes, just enough. In the next case 10:30 to 10:50 is only 20,
    // so the time after 13:00 is offered.
    EXPECT_EQ(wednesday({nyBusy(6, 11, 8, 0, 10, 17), nyBusy(6, 11, 11, 2, 17, 0)})[0], "06-11 10:30-11:02");
    EXPECT_EQ(wednesday({nyBusy(6, 11, 8, 0, 10, 17), nyBusy(6, 11, 10, 50, 13, 0)})[0], "06-11 13:00-14:00");
    // The second busy time runs past the window's end at 16:30, so the 11th has nothing left and
    // the following Wednesday is used.
    EXPECT_EQ(wednesday({nyBusy(6, 11, 8, 0, 10, 17), nyBusy(6, 11, 10, 50, 16, 50)})[0], "06-18 09:00-10:00");
}

TEST(FreeSlots, RoundedUpToTheHalfHourOfTheLocalClock) {
    // A zone 45 minutes off the hour: the local clock decides, not UTC's.
    const Calendar kathmandu{QTimeZone("Asia/Kathmandu")};
    // The seconds are added after the conversion, since they may have a fraction.
    const auto at = [&](int h, int mi, double s) { return test::inZone(kathmandu.timeZone, 2026, 3, 5, h, mi) + s; };
    // At 09:00 here it is 03:15 in UTC, so rounding by UTC would move a time already on the half
    // hour to 09:15. The distance is counted in whole seconds and a fraction is carried along:
    // 09:29:59.5 counts as one second short and becomes 09:30:00.5, while 09:00:00.25 counts as on
    // the mark and stays.
    const struct {
        Timestamp date;
        Timestamp want;
    } cases[] = {
        {at(9, 0, 0), at(9, 0, 0)},       {at(9, 0, 1), at(9, 30, 0)},      {at(9, 45, 0), at(10, 0, 0)},
        {at(9, 30, 0), at(9, 30, 0)},     {at(9, 0, 0.25), at(9, 0, 0.25)}, {at(9, 29, 59.5), at(9, 30, 0.5)},
        {at(23, 50, 0), at(23, 50, 600)}, // midnight
    };
    for (const auto& c : cases)
        EXPECT_EQ(day::roundedUpToHalfHour(c.date, kathmandu), c.want) << c.date.seconds;
}

TEST(FreeSlots, OneSlotADayOfAtLeastHalfAnHour) {
    const Calendar berlin{QTimeZone("Europe/Berlin")};
    const auto at = [&](int d, int h, int mi) { return test::inZone(berlin.timeZone, 2026, 3, d, h, mi); };
    // Lets the cases name both ends, where DateInterval itself takes a length.
    const auto span = [](Timestamp from, Timestamp to) { return DateInterval{from, to - from}; };
    struct Case {
        const char* name;
        std::vector<DateInterval> free;
        int limit;
        std::vector<DateInterval> want;
    };
    // An interval uses up its day only if it yields a slot. In the first case 09:10 rounds to
    // 09:30, which leaves 5 minutes until 09:35, so 11:00 is still taken that day; the one at
    // 14:00 is then passed over and the limit of 3 is not reached.
    const Case cases[] = {
        {"too short after rounding, the day stays open; later ones that day are passed over",
         {span(at(5, 9, 10), at(5, 9, 35)), span(at(5, 11, 0), at(5, 13, 0)), span(at(5, 14, 0), at(5, 16, 0))},
         3,
         {span(at(5, 11, 0), at(5, 12, 0))}},
        {"one a day, cut at the interval's end",
         {span(at(5, 10, 5), at(5, 11, 15)), span(at(6, 15, 0), at(6, 15, 45)), span(at(9, 8, 0), at(9, 17, 0))},
         3,
         {span(at(5, 10, 30), at(5, 11, 15)), span(at(6, 15, 0), at(6, 15, 45)), span(at(9, 8, 0), at(9, 9, 0))}},
        {"the limit ends the choice",
         {span(at(5, 10, 0), at(5, 12, 0)), span(at(6, 10, 0), at(6, 12, 0)), span(at(7, 10, 0), at(7, 12, 0))},
         2,
         {span(at(5, 10, 0), at(5, 11, 0)), span(at(6, 10, 0), at(6, 11, 0))}},
    };
    // The 3600 seconds are the longest a slot may be. The interval from 08:00 to 17:00 is cut to
    // an hour, while one with 45 minutes left after rounding keeps those.
    for (const Case& c : cases)
        EXPECT_EQ(day::oneSlotPerDay(c.free, c.limit, berlin, 3600), c.want) << c.name;
}

} // namespace
} // namespace brx::free_slots_test
