/*
 * Checks how recordings, calendar entries and follow-up cards are gathered into one list of ended
 * meetings, and how the lines about them are worded. endedMeetings merges the three sources by
 * title, recapLine sums up the cards that belong to one meeting, and the label helpers put a
 * moment into words by the days of a calendar. Small builders make the input. The current time and
 * the calendar are passed into these calls, so the results do not hang on the clock or time zone
 * of the machine.
 */
#include "windows/pages/ProductHomes.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ScopedLocale.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace brx::windows::ended_meetings_test {
namespace {

const Calendar kUtc{QTimeZone::utc()};

// Reads the date and time as UTC, also in the London rows below: at(2025, 10, 25, 23, 30) is 12:30
// in the night to Sunday there, as summer time is an hour ahead.
Timestamp at(int y, int mo, int d, int h, int mi = 0) {
    return Timestamp::fromUnixSeconds(double(QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toSecsSinceEpoch()));
}

// A Tuesday, 4:05 in the afternoon.
const Timestamp kNow = at(2026, 3, 10, 16, 5);

MeetingRecord record(const char* id, const char* title, Timestamp start, double seconds,
                     MeetingPeople people = {}) {
    MeetingRecord r;
    r.id = QString::fromUtf8(id);
    r.title = QString::fromUtf8(title);
    r.start = start;
    r.end = start + seconds;
    r.attendees = std::move(people);
    return r;
}

// Without attendees the list is empty, which stands for time the user has blocked out alone.
Meeting calendarMeeting(const char* title, Timestamp start, bool attendees = true) {
    return test::halfHourMeeting(QString::fromUtf8(title), start, attendees ? TextList{"ana@example.com"} : TextList{});
}

// The card knows when its meeting ended but not when it began, so a meeting known from this card
// alone has no start.
Loop recapCard(const char* id, const char* meeting, Timestamp end, const char* title = "Send the recap") {
    Loop l = test::loop(QString::fromUtf8(id), Loop::Kind::recap);
    l.title = QString::fromUtf8(title);
    RecapRef ref;
    ref.meeting = QString::fromUtf8(meeting);
    ref.meetingEnd = end;
    ref.to = {RecapRef::Recipient{QStringLiteral("Bo"), QStringLiteral("bo@example.com")}};
    l.recap = ref;
    return l;
}

// Has a name for the other person but no address, unlike the recap card, whose recipient has both.
Loop promiseCard(const char* id, const char* meeting, Timestamp end, Loop::Status status = Loop::Status::open) {
    Loop l = test::loop(QString::fromUtf8(id), Loop::Kind::promise);
    l.status = status;
    l.counterpart = QStringLiteral("Cy");
    PromiseRef ref;
    ref.meeting = QString::fromUtf8(meeting);
    ref.meetingEnd = end;
    l.promise = ref;
    return l;
}

TEST(EndedMeetings, GatherEachTitleOnceFromTheFirstSourceThatHasIt) {
    const Timestamp nine = at(2026, 3, 10, 9);
    // The second record is a week old and must stay out, like yesterday's calendar entry and
    // tomorrow's promise: the list covers meetings of the current day that are over. "Standup"
    // began ten minutes before kNow and lasts half an hour, so it is left out as well.
    const std::vector<MeetingRecord> records{record("r1", "Weekly Sync", nine, 1800),
                                             record("r0", "Last week", nine - 7 * 86400, 1800)};
    const std::vector<Meeting> meetings{
        calendarMeeting("  weekly sync\n", nine),       // recorded already
        calendarMeeting("Design review", at(2026, 3, 10, 11)),
        calendarMeeting("Focus", at(2026, 3, 10, 12), false), // nobody else
        calendarMeeting("Standup", kNow - 600),               // not over yet
        calendarMeeting("Yesterday's", at(2026, 3, 9, 15)),
    };
    // Keeps its recap details but changes the kind, to show that the kind decides and filled-in
    // details are not enough.
    Loop notARecap = recapCard("gmail:1", "Stray", at(2026, 3, 10, 13));
    notARecap.kind = Loop::Kind::reply;
    const std::vector<Loop> loops{
        recapCard("recap:1", "Planning", at(2026, 3, 10, 14)),
        notARecap,
        promiseCard("promise:1", "planning", at(2026, 3, 10, 14)),      // its meeting is in already
        promiseCard("promise:2", "1:1", at(2026, 3, 10, 15), Loop::Status::done),
        promiseCard("promise:3", "Tomorrow", at(2026, 3, 11, 9)),
    };
    const std::vector<EndedMeeting> ended = endedMeetings(records, meetings, loops, kNow, kUtc);
    std::vector<QString> ids;
    for (const EndedMeeting& m : ended)
        ids.push_back(m.id());
    // The latest end comes first: 1:1 at 15:00, planning at 14:00, design review at 11:30, and the
    // recording, which ended at 9:30. A recording keeps its own id, while the others get one from
    // the title, trimmed and in lower case. That same form makes "  weekly sync" a duplicate of
    // "Weekly Sync". The 1:1 is listed although its promise is done, since the card still proves
    // that the meeting took place.
    EXPECT_EQ(ids, (std::vector<QString>{"ended:1:1", "ended:planning", "ended:design review", "r1"}));
    ASSERT_EQ(ended.size(), 4u);
    EXPECT_EQ(ended[0].people.at(0).name, QStringLiteral("Cy"));
    EXPECT_EQ(ended[0].people.at(0).email, QString());
    EXPECT_FALSE(ended[1].start.has_value());
    EXPECT_EQ(ended[1].people.at(0).email, QStringLiteral("bo@example.com"));
    EXPECT_TRUE(ended[3].record.has_value());
}

TEST(EndedMeetings, TheFollowUpLineCountsOpenStepsBesideTheRecap) {
    const Timestamp end = at(2026, 3, 10, 14);
    // The two meetings differ in the record alone. It decides whether cards are matched by title
    // and end or by the recording's id.
    const EndedMeeting calendar{QStringLiteral("Planning"), end - 1800, end, {}, std::nullopt};
    const EndedMeeting recorded{QStringLiteral("Planning"), end - 1800, end, {},
                                record("rec-7", "Planning", end - 1800, 1800)};
    // Put off until an hour after kNow, so the line must leave this recap out and still count the
    // step beside it.
    Loop putOff = recapCard("recap:2", "planning ", end, "Recap for later");
    putOff.snoozedUntil = kNow + 3600;
    // In the row with three steps, a, b and c count: case does not matter, and ids with either
    // prefix are taken. The done card d and card e, whose meeting ended a day earlier, do not. In
    // the recording row the ids decide: the recap belongs to rec-7 although it names another
    // meeting, the steps have no title at all, one is done and one belongs to rec-8, which leaves
    // a single step.
    const struct {
        const char* name;
        const EndedMeeting& meeting;
        std::vector<Loop> loops;
        std::optional<QString> line;
    } rows[] = {
        {"nothing", calendar, {}, std::nullopt},
        {"three steps",
         calendar,
         {promiseCard("promise:a", "Planning", end), promiseCard("promise:b", "PLANNING", end),
          promiseCard("owed:c", "Planning", end), promiseCard("promise:d", "Planning", end, Loop::Status::done),
          promiseCard("promise:e", "Planning", end - 86400)},
         QStringLiteral("3 next steps")},
        {"recap and a step",
         calendar,
         {recapCard("recap:1", "Planning", end, "Send the Planning recap"), promiseCard("owed:a", "Planning", end)},
         QStringLiteral("Send the Planning recap · 1 next step")},
        {"recap put off", calendar, {putOff, promiseCard("promise:a", "Planning", end)}, QStringLiteral("1 next step")},
        {"recording",
         recorded,
         {recapCard("recap:notes-rec-7", "Other", end, "Recap of the call"),
          promiseCard("promise:notes-rec-7:1", "", end), promiseCard("owed:notes-rec-7:2", "", end, Loop::Status::done),
          promiseCard("promise:notes-rec-8:1", "", end)},
         QStringLiteral("Recap of the call · 1 next step")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(recapLine(row.meeting, row.loops, kNow, kUtc), row.line) << row.name;

    // A recording's cards are found by its id whatever their status.
    const MeetingCards cards = meetingPromises(QStringLiteral("rec-7"), rows[4].loops);
    EXPECT_EQ(test::ids(cards.promises), (std::vector<QString>{"promise:notes-rec-7:1"}));
    // The done card is listed here although the follow-up line leaves it out of its count.
    EXPECT_EQ(test::ids(cards.owed), (std::vector<QString>{"owed:notes-rec-7:2"}));
}

TEST(MomentLabels, DayTimeLabelsAndRecordingLines) {
    // Holds the locale for the whole test, since month names, weekdays and the 12-hour clock are
    // compared as text.
    const test::ScopedLocale english;
    // London's clocks go forward on Sunday 30 March 2025 and back on Sunday
    // 26 October: yesterday is the day before by the calendar, 23 or 25
    // hours long, not the day of 24 hours back.
    const Calendar london{QTimeZone("Europe/London")};
    const Timestamp mondayAfterSpring = at(2025, 3, 30, 23, 10); // 00:10 on Monday
    const Timestamp mondayAfterAutumn = at(2025, 10, 27, 0, 30);
    // Recent days go by weekday, older and coming ones by date: three days back is Saturday, ten
    // days back is Feb 28. The London rows show why hours cannot decide. From 23:30 UTC on 29
    // March to that Monday's 00:10 is under 24 hours, yet it spans two midnights and reads
    // Saturday. In autumn a moment 25 hours back is still Yesterday.
    const struct {
        Timestamp moment;
        QString label;
        // Rows that give just a moment and a label are judged at kNow in UTC.
        Timestamp now = kNow;
        const Calendar* calendar = &kUtc;
    } rows[] = {
        {kNow, QStringLiteral("Today 4:05\u202FPM")},
        {at(2026, 3, 9, 23, 59), QStringLiteral("Yesterday 11:59\u202FPM")},
        {at(2026, 3, 7, 9, 30), QStringLiteral("Saturday 9:30\u202FAM")},
        {at(2026, 2, 28, 9, 30), QStringLiteral("Feb 28")},
        {at(2026, 3, 12, 9, 30), QStringLiteral("Mar 12")},
        {at(2025, 3, 30, 0, 10), QStringLiteral("Yesterday 12:10\u202FAM"), mondayAfterSpring, &london},
        {at(2025, 3, 29, 12, 0), QStringLiteral("Saturday 12:00\u202FPM"), mondayAfterSpring, &london},
        {at(2025, 3, 29, 23, 30), QStringLiteral("Saturday 11:30\u202FPM"), mondayAfterSpring, &london},
        {at(2025, 10, 25, 23, 30), QStringLiteral("Yesterday 12:30\u202FAM"), mondayAfterAutumn, &london},
        {at(2025, 10, 25, 22, 0), QStringLiteral("Saturday 11:00\u202FPM"), mondayAfterAutumn, &london},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dayTimeLabel(row.moment, row.now, *row.calendar), row.label);
    // Day headings: the same words without the time, and days ahead by weekday.
    EXPECT_EQ(dayTitle(at(2026, 3, 10, 0, 1), kNow, kUtc), QStringLiteral("Today"));
    EXPECT_EQ(dayTitle(at(2026, 3, 9, 23, 59), kNow, kUtc), QStringLiteral("Yesterday"));
    EXPECT_EQ(dayTitle(at(2026, 3, 12, 9), kNow, kUtc), QStringLiteral("Thursday"));
    // Exactly a week back gets the date, as its weekday would be the same as today's.
    EXPECT_EQ(dayTitle(at(2026, 3, 3, 9), kNow, kUtc), QStringLiteral("Mar 3"));
    EXPECT_EQ(dayTitle(at(2025, 3, 29, 12), mondayAfterSpring, london), QStringLiteral("Saturday"));

    // Thirty seconds show as 1 min, so a short recording never reads as 0.
    EXPECT_EQ(meetingRecordLine(record("r", "Call", kNow, 30), kNow, kUtc), QStringLiteral("Today 4:05\u202FPM · 1 min"));
    const MeetingPeople people{MeetingPerson{QStringLiteral("Ana"), QStringLiteral("ana@example.com"), {}, {}},
                               MeetingPerson{QString(), QStringLiteral("bo@example.com"), {}, {}}};
    // 45 minutes and 59 seconds show as 45 min: whole minutes, rounded down. A person without a
    // name is listed by address.
    EXPECT_EQ(meetingRecordLine(record("r", "Call", kNow, 45 * 60 + 59, people), kNow, kUtc),
              QStringLiteral("Today 4:05\u202FPM · 45 min · Ana, bo@example.com"));
}

} // namespace
} // namespace brx::windows::ended_meetings_test
