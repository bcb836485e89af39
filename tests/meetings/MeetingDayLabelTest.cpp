// The day headers of the meetings lists in US English, in a zone with a
// daylight-saving change in the week looked back on.

#include "meetings/MeetingDayLabel.h"

#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace brx::meetingDayLabelTest {
namespace {

using test::str;

Timestamp local(int year, int month, int day, int hour, int minute = 0) {
    const QDateTime at(QDate(year, month, day), QTime(hour, minute), QTimeZone("America/New_York"));
    return Timestamp::fromUnixSeconds(double(at.toSecsSinceEpoch()));
}

TEST(MeetingDayLabel, TodayYesterdayWeekdaysThenMonthAndDay) {
    test::ScopedTimeZone zone("America/New_York");
    test::ScopedLocale locale;
    // Tuesday, March 11, 2025, just after midnight; clocks went forward on
    // Sunday the 9th.
    const Timestamp now = local(2025, 3, 11, 0, 30);
    struct Case {
        Timestamp date;
        const char* label;
    };
    const Case cases[] = {
        {local(2025, 3, 11, 23, 0), "Today"},
        {local(2025, 3, 10, 0, 30), "Yesterday"},
        {local(2025, 3, 10, 23, 59), "Yesterday"},
        {local(2025, 3, 9, 12, 0), "Sunday"},
        {local(2025, 3, 5, 9, 0), "Wednesday"},
        {local(2025, 3, 4, 23, 0), "Mar 4"},
        {local(2025, 3, 12, 9, 0), "Mar 12"},
        {local(2025, 4, 1, 9, 0), "Apr 1"},
        {local(2024, 3, 11, 9, 0), "Mar 11"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(meetings::meetingDayLabel(c.date, now)), c.label) << c.date.seconds;
}

} // namespace
} // namespace brx::meetingDayLabelTest
