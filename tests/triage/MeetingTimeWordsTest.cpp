#include "triage/MeetingTimes.h"
#include "triage/SlotsToOffer.h"

#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>

namespace brx::meeting_time_words {
namespace {

const QTimeZone kLosAngeles("America/Los_Angeles");

TEST(MeetingTimeWords, OurRangeAndZoneThenTheirsWhenTheirClockDiffers) {
    // The words are English whatever the user's locale.
    const test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    const auto at = [](int mo, int d, int h, int mi, double minutes) {
        return DateInterval{test::inZone(kLosAngeles, 2026, mo, d, h, mi), minutes * 60};
    };
    struct Case {
        DateInterval range;
        std::optional<QTimeZone> theirs;
        const char* want;
    };
    const Case cases[] = {
        {at(3, 5, 17, 0, 30), QTimeZone("Asia/Tokyo"),
         "Thu, Mar 5, 5:00 PM – 5:30 PM PST (Fri 10:00 AM – 10:30 AM GMT+9 for them)"},
        {at(3, 5, 17, 0, 30), std::nullopt, "Thu, Mar 5, 5:00 PM – 5:30 PM PST"},
        // Another zone at the same offset: the same clock, nothing added.
        {at(3, 5, 17, 0, 30), QTimeZone("America/Vancouver"), "Thu, Mar 5, 5:00 PM – 5:30 PM PST"},
        // Their day is ours: no weekday.
        {at(3, 5, 9, 0, 30), QTimeZone("America/New_York"),
         "Thu, Mar 5, 9:00 AM – 9:30 AM PST (12:00 PM – 12:30 PM EST for them)"},
        // The end never carries a date, though it falls on the next day.
        {at(3, 5, 23, 30, 60), std::nullopt, "Thu, Mar 5, 11:30 PM – 12:30 AM PST"},
        // Summer time names the daylight zone.
        {at(7, 2, 17, 0, 30), std::nullopt, "Thu, Jul 2, 5:00 PM – 5:30 PM PDT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triage::meetingTimeWords(c.range, kLosAngeles, c.theirs), QString::fromUtf8(c.want));
}

TEST(SlotsToOffer, RoundedUpToTheHalfHourOfTheLocalClock) {
    // A zone 45 minutes off the hour: the local clock decides, not UTC's.
    const Calendar kathmandu{QTimeZone("Asia/Kathmandu")};
    const auto at = [&](int h, int mi, double s) { return test::inZone(kathmandu.timeZone, 2026, 3, 5, h, mi) + s; };
    const struct {
        Timestamp date;
        Timestamp want;
    } cases[] = {
        {at(9, 0, 0), at(9, 0, 0)},       {at(9, 0, 1), at(9, 30, 0)},      {at(9, 45, 0), at(10, 0, 0)},
        {at(9, 30, 0), at(9, 30, 0)},     {at(9, 0, 0.25), at(9, 0, 0.25)}, {at(9, 29, 59.5), at(9, 30, 0.5)},
        {at(23, 50, 0), at(23, 50, 600)}, // midnight
    };
    for (const auto& c : cases)
        EXPECT_EQ(triage::roundedUpToHalfHour(c.date, kathmandu), c.want) << c.date.seconds;
}

TEST(SlotsToOffer, OneSlotADayOfAtLeastHalfAnHour) {
    const Calendar berlin{QTimeZone("Europe/Berlin")};
    const auto at = [&](int d, int h, int mi) { return test::inZone(berlin.timeZone, 2026, 3, d, h, mi); };
    const auto span = [](Timestamp from, Timestamp to) { return DateInterval{from, to - from}; };
    struct Case {
        const char* name;
        std::vector<DateInterval> free;
        int limit;
        std::vector<DateInterval> want;
    };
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
    for (const Case& c : cases)
        EXPECT_EQ(triage::oneSlotPerDay(c.free, c.limit, berlin, 3600), c.want) << c.name;
}

} // namespace
} // namespace brx::meeting_time_words
