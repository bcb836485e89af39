#include "triage/MeetingTimes.h"

#include "tests/support/Moments.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(MeetingTimeWords, TheRangeInOurZoneAndTheirsWhenItDiffers) {
    const QTimeZone berlin("Europe/Berlin");
    const auto range = [&](int h, int mi, double minutes) {
        return DateInterval{test::inZone(berlin, 2024, 6, 13, h, mi), minutes * 60};
    };
    struct Case {
        DateInterval range;
        std::optional<QTimeZone> theirs;
        const char* want;
    };
    const Case cases[] = {
        {range(15, 0, 30), std::nullopt, "Thu, Jun 13, 3:00 PM – 3:30 PM"},
        {range(15, 0, 30), QTimeZone("Europe/Paris"), "Thu, Jun 13, 3:00 PM – 3:30 PM"},
        {range(15, 0, 30), QTimeZone("America/New_York"),
         "Thu, Jun 13, 3:00 PM – 3:30 PM (9:00 AM – 9:30 AM for them)"},
        {range(23, 30, 60), std::nullopt, "Thu, Jun 13, 11:30 PM – Fri, Jun 14, 12:30 AM"},
        {range(18, 0, 30), QTimeZone("Asia/Tokyo"), "Thu, Jun 13, 6:00 PM – 6:30 PM (Fri 1:00 AM – 1:30 AM for them)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triage::meetingTimeWords(c.range, berlin, c.theirs), QString::fromUtf8(c.want));
}

} // namespace
} // namespace brx
