// The day headers of the meetings lists in US English, in zones with a
// daylight-saving change in the week looked back on or just before now.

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

struct Local {
    const char* zone;
    int year, month, day, hour, minute = 0;
    Timestamp at() const {
        const QDateTime t(QDate(year, month, day), QTime(hour, minute), QTimeZone(zone));
        return Timestamp::fromUnixSeconds(double(t.toSecsSinceEpoch()));
    }
};

TEST(MeetingDayLabel, TodayYesterdayWeekdaysThenMonthAndDay) {
    test::ScopedLocale locale;
    // Tuesday, March 11, 2025, just after midnight in New York; clocks went
    // forward on Sunday the 9th.
    const char* ny = "America/New_York";
    const Local tuesday{ny, 2025, 3, 11, 0, 30};
    // London's clocks went forward early on Sunday 30 March 2025 and back
    // early on Sunday 26 October: the Sunday is 23 or 25 hours long.
    const char* london = "Europe/London";
    const Local mondayAfterSpring{london, 2025, 3, 31, 0, 10};
    const Local autumnSundayNight{london, 2025, 10, 26, 23, 30};
    struct Case {
        Local now;
        Local date;
        const char* label;
    };
    const Case cases[] = {
        {tuesday, {ny, 2025, 3, 11, 23, 0}, "Today"},
        {tuesday, {ny, 2025, 3, 10, 0, 30}, "Yesterday"},
        {tuesday, {ny, 2025, 3, 10, 23, 59}, "Yesterday"},
        {tuesday, {ny, 2025, 3, 9, 12, 0}, "Sunday"},
        {tuesday, {ny, 2025, 3, 5, 9, 0}, "Wednesday"},
        {tuesday, {ny, 2025, 3, 4, 23, 0}, "Mar 4"},
        {tuesday, {ny, 2025, 3, 12, 9, 0}, "Mar 12"},
        {tuesday, {ny, 2025, 4, 1, 9, 0}, "Apr 1"},
        {tuesday, {ny, 2024, 3, 11, 9, 0}, "Mar 11"},
        {mondayAfterSpring, {london, 2025, 3, 30, 0, 10}, "Yesterday"},
        {mondayAfterSpring, {london, 2025, 3, 29, 12, 0}, "Saturday"},
        {autumnSundayNight, {london, 2025, 10, 25, 23, 15}, "Yesterday"},
    };
    for (const Case& c : cases) {
        test::ScopedTimeZone zone(c.now.zone);
        EXPECT_EQ(str(meetings::meetingDayLabel(c.date.at(), c.now.at())), c.label)
            << c.now.zone << " " << c.date.month << "/" << c.date.day << " " << c.date.hour;
    }
}

} // namespace
} // namespace brx::meetingDayLabelTest
