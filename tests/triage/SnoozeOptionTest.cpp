#include "triage/SnoozeOption.h"

#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

// Berlin, where the clocks go forward on 2024-03-31 at 02:00.
const QTimeZone kBerlin("Europe/Berlin");

Timestamp berlin(int y, int mo, int d, int h, int mi) { return test::inZone(kBerlin, y, mo, d, h, mi); }

Meeting snoozeMeeting(Timestamp start, double minutes) {
    Meeting m;
    m.id = QStringLiteral("m");
    m.start = start;
    m.end = start + minutes * 60;
    return m;
}

using Expected = std::vector<std::pair<const char*, Timestamp>>;

TEST(SnoozeOption, ChoicesByTheClockTheDayAndTheCard) {
    const test::ScopedLocale english;
    struct Case {
        const char* name;
        Timestamp now;
        std::function<void(SnoozeOption::Inputs&)> set;
        Expected want;
    };
    // 2024-06-12 is a Wednesday; 06-14 a Friday; 06-17 a Monday.
    const Case cases[] = {
        {"03:30: this morning, no later today past the day's end", berlin(2024, 6, 12, 3, 30),
         [](auto& in) { in.dayEnds = berlin(2024, 6, 12, 4, 30); },
         {{"In an hour", berlin(2024, 6, 12, 4, 30)},
          {"Tomorrow morning", berlin(2024, 6, 12, 8, 45)},
          {"Next week", berlin(2024, 6, 17, 8, 45)}}},
        {"04:59: still this morning", berlin(2024, 6, 12, 4, 59),
         [](auto&) {},
         {{"In an hour", berlin(2024, 6, 12, 5, 59)},
          {"Later today", berlin(2024, 6, 12, 16, 30)},
          {"Tomorrow morning", berlin(2024, 6, 12, 8, 45)},
          {"Next week", berlin(2024, 6, 17, 8, 45)}}},
        {"04:30 with the morning at 04:30: not after now, so the next day", berlin(2024, 6, 12, 4, 30),
         [](auto& in) {
             in.morningHour = 4;
             in.morningMinute = 30;
         },
         {{"In an hour", berlin(2024, 6, 12, 5, 30)},
          {"Later today", berlin(2024, 6, 12, 16, 30)},
          {"Tomorrow morning", berlin(2024, 6, 13, 4, 30)},
          {"Next week", berlin(2024, 6, 17, 4, 30)}}},
        {"09:00: past this morning's time, so tomorrow", berlin(2024, 6, 12, 9, 0),
         [](auto&) {},
         {{"In an hour", berlin(2024, 6, 12, 10, 0)},
          {"Later today", berlin(2024, 6, 12, 16, 30)},
          {"Tomorrow morning", berlin(2024, 6, 13, 8, 45)},
          {"Next week", berlin(2024, 6, 17, 8, 45)}}},
        {"05:00: the next day; later today more than 90 minutes ahead", berlin(2024, 6, 12, 5, 0),
         [](auto&) {},
         {{"In an hour", berlin(2024, 6, 12, 6, 0)},
          {"Later today", berlin(2024, 6, 12, 16, 30)},
          {"Tomorrow morning", berlin(2024, 6, 13, 8, 45)},
          {"Next week", berlin(2024, 6, 17, 8, 45)}}},
        {"Friday evening: Monday morning, and next week is the same moment", berlin(2024, 6, 14, 18, 0),
         [](auto&) {},
         {{"In an hour", berlin(2024, 6, 14, 19, 0)}, {"Monday morning", berlin(2024, 6, 17, 8, 45)}}},
        {"Monday 10:00: later today exactly 90 minutes ahead is left out", berlin(2024, 6, 17, 10, 0),
         [](auto& in) { in.dayEnds = berlin(2024, 6, 17, 11, 30); },
         {{"In an hour", berlin(2024, 6, 17, 11, 0)},
          {"Tomorrow morning", berlin(2024, 6, 18, 8, 45)},
          {"Next week", berlin(2024, 6, 24, 8, 45)}}},
        {"meetings: with the person far enough, the next one under four hours", berlin(2024, 6, 12, 9, 0),
         [](auto& in) {
             in.meetingWith = SnoozeOption::MeetingWith{snoozeMeeting(berlin(2024, 6, 13, 9, 30), 30), "Ana"};
             in.nextMeetingToday = snoozeMeeting(berlin(2024, 6, 12, 12, 59), 30);
         },
         {{"In an hour", berlin(2024, 6, 12, 10, 0)},
          {"Before your meeting with Ana", berlin(2024, 6, 13, 9, 15)},
          {"After your next meeting", berlin(2024, 6, 12, 13, 34)},
          {"Later today", berlin(2024, 6, 12, 16, 30)},
          {"Tomorrow morning", berlin(2024, 6, 13, 8, 45)},
          {"Next week", berlin(2024, 6, 17, 8, 45)}}},
        {"meetings: with the person in exactly 30 min, the next one in exactly 4 h", berlin(2024, 6, 12, 9, 0),
         [](auto& in) {
             in.meetingWith = SnoozeOption::MeetingWith{snoozeMeeting(berlin(2024, 6, 12, 9, 30), 30), "Ana"};
             in.nextMeetingToday = snoozeMeeting(berlin(2024, 6, 12, 13, 0), 30);
         },
         {{"In an hour", berlin(2024, 6, 12, 10, 0)},
          {"Later today", berlin(2024, 6, 12, 16, 30)},
          {"Tomorrow morning", berlin(2024, 6, 13, 8, 45)},
          {"Next week", berlin(2024, 6, 17, 8, 45)}}},
        {"free 10 min from in-an-hour is left out", berlin(2024, 6, 12, 9, 0),
         [](auto& in) { in.freeAt = berlin(2024, 6, 12, 10, 10); },
         {{"In an hour", berlin(2024, 6, 12, 10, 0)},
          {"Later today", berlin(2024, 6, 12, 16, 30)},
          {"Tomorrow morning", berlin(2024, 6, 13, 8, 45)},
          {"Next week", berlin(2024, 6, 17, 8, 45)}}},
        {"free exactly 15 min after in-an-hour joins, sorted by time", berlin(2024, 6, 12, 9, 0),
         [](auto& in) {
             in.freeAt = berlin(2024, 6, 12, 10, 15);
             in.due = berlin(2024, 6, 15, 17, 0);
         },
         {{"In an hour", berlin(2024, 6, 12, 10, 0)},
          {"When you're free", berlin(2024, 6, 12, 10, 15)},
          {"Later today", berlin(2024, 6, 12, 16, 30)},
          {"Tomorrow morning", berlin(2024, 6, 13, 8, 45)},
          {"The morning it's due", berlin(2024, 6, 15, 8, 45)},
          {"Next week", berlin(2024, 6, 17, 8, 45)}}},
        {"due tomorrow, and free after the day's end, add nothing", berlin(2024, 6, 12, 9, 0),
         [](auto& in) {
             in.due = berlin(2024, 6, 13, 17, 0);
             in.freeAt = berlin(2024, 6, 12, 17, 0);
         },
         {{"In an hour", berlin(2024, 6, 12, 10, 0)},
          {"Later today", berlin(2024, 6, 12, 16, 30)},
          {"Tomorrow morning", berlin(2024, 6, 13, 8, 45)},
          {"Next week", berlin(2024, 6, 17, 8, 45)}}},
        {"Friday evening before the clocks go forward: Monday in summer time", berlin(2024, 3, 29, 20, 0),
         [](auto& in) { in.dayEnds = berlin(2024, 3, 29, 16, 30); },
         {{"In an hour", berlin(2024, 3, 29, 21, 0)}, {"Monday morning", test::utc(2024, 4, 1, 6, 45)}}},
        {"Saturday before the clocks go back: Monday in winter time", berlin(2024, 10, 26, 12, 0),
         [](auto& in) { in.dayEnds = berlin(2024, 10, 26, 16, 30); },
         {{"In an hour", berlin(2024, 10, 26, 13, 0)},
          {"Later today", berlin(2024, 10, 26, 16, 30)},
          {"Monday morning", test::utc(2024, 10, 28, 7, 45)}}},
        {"a morning the clocks repeat comes at its first time", berlin(2024, 10, 26, 12, 0),
         [](auto& in) {
             in.morningHour = 2;
             in.morningMinute = 30;
             in.dayEnds = berlin(2024, 10, 26, 12, 0);
             in.workDays = {};
         },
         {{"In an hour", berlin(2024, 10, 26, 13, 0)},
          {"Tomorrow morning", test::utc(2024, 10, 27, 0, 30)},
          {"Next week", test::utc(2024, 10, 28, 1, 30)}}},
        {"due today or in the past adds nothing", berlin(2024, 6, 12, 9, 0),
         [](auto& in) { in.due = berlin(2024, 6, 12, 8, 0); },
         {{"In an hour", berlin(2024, 6, 12, 10, 0)},
          {"Later today", berlin(2024, 6, 12, 16, 30)},
          {"Tomorrow morning", berlin(2024, 6, 13, 8, 45)},
          {"Next week", berlin(2024, 6, 17, 8, 45)}}},
        {"a meeting with the person two days away stays second, unsorted", berlin(2024, 6, 12, 9, 0),
         [](auto& in) {
             in.meetingWith = SnoozeOption::MeetingWith{snoozeMeeting(berlin(2024, 6, 14, 11, 0), 30), "Bo"};
         },
         {{"In an hour", berlin(2024, 6, 12, 10, 0)},
          {"Before your meeting with Bo", berlin(2024, 6, 14, 10, 45)},
          {"Later today", berlin(2024, 6, 12, 16, 30)},
          {"Tomorrow morning", berlin(2024, 6, 13, 8, 45)},
          {"Next week", berlin(2024, 6, 17, 8, 45)}}},
        {"a morning the clocks skip comes at the jump", berlin(2024, 3, 30, 12, 0),
         [](auto& in) {
             in.morningHour = 2;
             in.morningMinute = 30;
             in.dayEnds = berlin(2024, 3, 30, 12, 0);
             in.workDays = {};
         },
         {{"In an hour", berlin(2024, 3, 30, 13, 0)},
          {"Tomorrow morning", test::utc(2024, 3, 31, 1, 0)},
          {"Next week", berlin(2024, 4, 1, 2, 30)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnoozeOption::Inputs in;
        in.now = c.now;
        in.dayEnds = berlin(2024, 6, 12, 16, 30);
        in.workDays = {2, 3, 4, 5, 6};
        in.calendar = Calendar{kBerlin};
        c.set(in);
        std::vector<SnoozeOption> want;
        for (const auto& [title, at] : c.want)
            want.push_back({QString::fromUtf8(title), at});
        EXPECT_EQ(SnoozeOption::choices(in), want);
    }
}

TEST(SnoozeOption, WhenWordsLongAndShort) {
    const test::ScopedLocale english;
    const Calendar berlinCalendar{kBerlin};
    const Timestamp now = berlin(2024, 6, 12, 10, 0); // a Wednesday
    struct Case {
        Timestamp date;
        const char* when;
        const char* shortWhen;
    };
    const Case cases[] = {
        {berlin(2024, 6, 12, 16, 30), "4:30\u202fPM", "4:30\u202fPM"},
        {berlin(2024, 6, 12, 8, 0), "8:00\u202fAM", "8:00\u202fAM"},
        {berlin(2024, 6, 13, 8, 45), "tomorrow at 8:45\u202fAM", "Thu 8:45\u202fAM"},
        {berlin(2024, 6, 18, 9, 0), "Tuesday at 9:00\u202fAM", "Tue 9:00\u202fAM"},
        {berlin(2024, 6, 19, 9, 0), "Wednesday, Jun 19 at 9:00\u202fAM", "Jun 19, 9:00\u202fAM"},
        {berlin(2024, 6, 5, 9, 0), "Wednesday at 9:00\u202fAM", "Wed 9:00\u202fAM"},
        {berlin(2024, 10, 27, 23, 30), "Sunday, Oct 27 at 11:30\u202fPM", "Oct 27, 11:30\u202fPM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        EXPECT_EQ(whenWords(c.date, now, berlinCalendar), QString::fromUtf8(c.when));
        EXPECT_EQ(shortWhenWords(c.date, now, berlinCalendar), QString::fromUtf8(c.shortWhen));
    }
    // The day the clocks go back, 25 hours long, is still the next day.
    const Timestamp beforeTheChange = berlin(2024, 10, 26, 23, 30);
    EXPECT_EQ(whenWords(berlin(2024, 10, 27, 23, 30), beforeTheChange, berlinCalendar),
              QString::fromUtf8("tomorrow at 11:30\u202fPM"));
    EXPECT_EQ(shortWhenWords(berlin(2024, 10, 27, 23, 30), beforeTheChange, berlinCalendar),
              QString::fromUtf8("Sun 11:30\u202fPM"));
}

} // namespace
} // namespace brx
