#include "triage/MeetingTimes.h"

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

} // namespace
} // namespace brx::meeting_time_words
