/*
 * Checks how the meetings list is put together and how its item model changes. The first tests
 * give meetingListRows plain inputs and compare the day headings and the order of row ids it
 * returns, with a fixed time and zone so that day boundaries are known. The later ones hand
 * finished rows to MeetingSectionList and count the model's signals, because a view rebuilds
 * everything on a reset but keeps its rows on an insert, a removal or a data change.
 */
#include "windows/pages/MeetingsList.h"

#include "foundation/ZonedDateText.h"
#include "tests/support/LoopFixtures.h"

#include <QDateTime>
#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx::windows::meetings_list_test {
namespace {

// Days are cut in a fixed zone, so the headings do not shift with the zone of the machine.
const Calendar kUtc{QTimeZone::utc()};

// A moment in March 2026 in UTC: at(10, 12) is noon on the 10th, and at(10, 0) is that day's
// heading.
Timestamp at(int d, int h, int mi = 0) {
    return Timestamp::fromUnixSeconds(double(QDateTime(QDate(2026, 3, d), QTime(h, mi), Qt::UTC).toSecsSinceEpoch()));
}

const Timestamp kNow = at(10, 12);

MeetingRecord record(const char* id, Timestamp start, const char* title, const char* notes = "") {
    MeetingRecord r;
    r.id = QString::fromUtf8(id);
    r.title = QString::fromUtf8(title);
    r.start = start;
    r.end = start + 1800;
    r.notes = QString::fromUtf8(notes);
    return r;
}

// Takes the end, since an ended meeting is placed by it here, and sets the start half an hour
// earlier.
EndedMeeting ended(const char* title, Timestamp end) {
    return EndedMeeting{QString::fromUtf8(title), end - 1800, end, {}, std::nullopt};
}

Meeting upcoming(const char* id, Timestamp start) {
    Meeting m = test::halfHourMeeting(QString::fromUtf8(id), start, {"ana@example.com"});
    return m;
}

TEST(MeetingsListRows, TheOrderWalksComingUpLiveEndedTodayAndEarlierDays) {
    MeetingListInputs in;
    in.now = kNow;
    in.calendar = kUtc;
    in.live = true;
    // Begins at 23:00 on the 9th and is stretched to 13:00 on the 10th, so it is still running at
    // noon. It must be filed under today: the coming-up days hold the 10th and the 11th, but not
    // the 9th.
    Meeting yesterdayOn = upcoming("since-yesterday", at(9, 23));
    yesterdayOn.end = at(10, 13);
    in.comingUp = {yesterdayOn, upcoming("a", at(10, 14)), upcoming("tomorrow", at(11, 9))};
    // The row id is made from the title with its outer spaces cut and its letters lowered, so this
    // one becomes "ended:standup".
    in.endedToday = {ended("  Standup\n", at(10, 10))};
    in.records = {record("today", at(10, 8), "Today's"), record("r1", at(9, 15), "Yesterday's"),
                  record("r0", at(5, 15), "Last week")};
    const MeetingListRows rows = meetingListRows(in);
    EXPECT_EQ(rows.comingUpDays, (std::vector<Timestamp>{at(10, 0), at(11, 0)}));
    EXPECT_EQ(rows.comingUpDay, at(10, 0));
    EXPECT_EQ(rows.days, (std::vector<Timestamp>{at(10, 0), at(9, 0), at(5, 0)}));
    // Only the chosen coming-up day gives rows, here the first, so "tomorrow" is absent. The
    // record of the 10th has no entry of its own either; after the ended meeting the order goes on
    // with the earlier days, newest first.
    EXPECT_EQ(rows.order, (QStringList{"up:since-yesterday", "up:a", "live", "ended:standup", "r1", "r0"}));

    // Another day chosen; one that has no meetings falls back to the first.
    in.chosenDay = at(11, 0);
    EXPECT_EQ(meetingListRows(in).order.front(), QStringLiteral("up:tomorrow"));
    in.chosenDay = at(12, 0);
    EXPECT_EQ(meetingListRows(in).order.front(), QStringLiteral("up:since-yesterday"));
}

TEST(MeetingsListRows, RecordsMatchEveryWordAndEndedTitlesTheWholePhrase) {
    const MeetingRecord notes = record("r", at(9, 9), "Planning", "We will SYNC the roadmap with the team");
    // For "team sync" the record matches because both words occur in its notes, in whatever order
    // and case. "Weekly Team Sync" holds the phrase as it stands, while "Sync with Team" holds
    // only its words. A search of nothing but spaces counts as empty and matches everything.
    const struct {
        const char* search;
        bool record;
        bool weekly;
        bool syncWith;
    } rows[] = {
        {"", true, true, true},
        {"   ", true, true, true},
        {"team sync", true, true, false},
        {"TEAM SYNC", true, true, false},
        {"team  sync", true, false, false}, // the phrase is taken as typed
        {"sync team", true, false, false},
        {"sync\u2003team", true, false, false}, // an em space parts words too
        {"roadmap budget", false, false, false},
    };
    for (const auto& row : rows) {
        const QString search = QString::fromUtf8(row.search);
        EXPECT_EQ(recordMatchesSearch(notes, search), row.record) << row.search;
        EXPECT_EQ(endedMatchesSearch(ended("Weekly Team Sync", kNow), search), row.weekly) << row.search;
        EXPECT_EQ(endedMatchesSearch(ended("Sync with Team", kNow), search), row.syncWith) << row.search;
    }
}

TEST(MeetingsListRows, TodaysSectionStaysWhileSomethingIsLive) {
    MeetingListInputs in;
    in.now = kNow;
    in.calendar = kUtc;
    in.endedToday = {ended("Standup", at(10, 10))};
    // The search hides the ended meeting, and with it today's heading, but it does not apply to
    // the live row, which brings the heading back.
    in.search = QStringLiteral("nothing like it");
    EXPECT_TRUE(meetingListRows(in).days.empty());
    in.live = true;
    const MeetingListRows rows = meetingListRows(in);
    EXPECT_EQ(rows.days, (std::vector<Timestamp>{at(10, 0)}));
    EXPECT_EQ(rows.order, (QStringList{"live"}));
    EXPECT_FALSE(rows.comingUpDay.has_value());

    using C = MeetingRecorder::State::Case;
    // A recording has a live title, and so does its write-up until the record is saved. The last
    // two values are the progress and the saved flag: at 0.5 the title goes as soon as the flag is
    // true.
    EXPECT_EQ(liveMeetingTitle({C::recording, QStringLiteral("Call")}), QStringLiteral("Call"));
    EXPECT_EQ(liveMeetingTitle({C::writing, QStringLiteral("Call"), {}, QStringLiteral("id"), 0.5, false}),
              QStringLiteral("Call"));
    EXPECT_EQ(liveMeetingTitle({C::writing, QStringLiteral("Call"), {}, QStringLiteral("id"), 0.5, true}),
              std::nullopt);
    EXPECT_EQ(liveMeetingTitle({C::ready, QStringLiteral("Call")}), std::nullopt);
}

// Records fall under their local day, across a 23-hour day and in any
// order, and the search's words are read once for all of them.
TEST(MeetingsListRows, RecordsFallUnderTheirLocalDayAcrossAShortDay) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    const auto local = [&](int d, int h, int mi) {
        return Timestamp::fromUnixSeconds(double(QDateTime(QDate(2026, 3, d), QTime(h, mi), berlin).toSecsSinceEpoch()));
    };
    MeetingListInputs in;
    in.now = local(31, 12, 0);
    in.calendar = Calendar{berlin};
    // The clocks go forward on the 29th, a day of 23 hours.
    in.records = {record("late", local(29, 23, 30), "Late sync"), record("next", local(30, 0, 30), "Next sync"),
                  record("early", local(29, 0, 30), "Early sync"),
                  record("eve", local(28, 23, 59), "Eve sync"), record("again", local(29, 12, 0), "Noon sync")};
    MeetingListRows rows = meetingListRows(in);
    // A day's end cannot be found by adding 24 hours. From midnight on the 29th that would reach
    // 01:00 on the 30th, and "next", at 00:30, would land under the wrong day.
    EXPECT_EQ(rows.days, (std::vector<Timestamp>{local(30, 0, 0), local(29, 0, 0), local(28, 0, 0)}));
    // Days run from the newest to the oldest, but within a day the records keep the order they
    // came in: "late", "early", "again", although their times are 23:30, 00:30 and 12:00.
    EXPECT_EQ(rows.order, (QStringList{"next", "late", "early", "again", "eve"}));
    in.search = QStringLiteral("  SYNC   late ");
    rows = meetingListRows(in);
    EXPECT_EQ(rows.order, (QStringList{"late"}));
}

// Gives one heading at row 0 followed by the records, so rec-i sits at row i + 1 and n records
// make n + 1 rows. The row numbers checked below rest on this.
std::vector<MeetingSectionRow> sectionRows(int records, const QString& selected = {}) {
    std::vector<MeetingSectionRow> rows;
    MeetingSectionRow heading;
    heading.id = QStringLiteral("day:1");
    heading.heading = QStringLiteral("Yesterday");
    rows.push_back(heading);
    for (int i = 0; i < records; ++i) {
        MeetingSectionRow row;
        row.id = QStringLiteral("rec-%1").arg(i);
        row.title = QStringLiteral("Meeting %1").arg(i);
        row.at = at(9, 8) + 600.0 * i;
        row.selected = row.id == selected;
        rows.push_back(row);
    }
    return rows;
}

// The view keeps its rows while the list stays the same: the records
// arriving are one reset, a moved selection, one more record or a search
// that leaves few rows only the rows they touch, the search cleared one
// reset again.
TEST(MeetingSectionListTest, ArrivingRecordsResetOnceAndSmallChangesTouchOnlyTheirRows) {
    MeetingSectionList list;
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);

    list.show(sectionRows(500, QStringLiteral("rec-0")));
    EXPECT_EQ(list.rowCount(), 501);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 0);

    list.show(sectionRows(500, QStringLiteral("rec-0")));
    // Moving the selection touches two rows, the one that loses it and the one that gains it:
    // rec-0 at row 1, then rec-3 at row 4. The count of two also shows that handing over the same
    // rows again changed nothing.
    list.select(QStringLiteral("rec-3"));
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(1).at(0).toModelIndex().row(), 4);
    EXPECT_EQ(list.data(list.index(4), MeetingSectionList::selectedRole), true);
    EXPECT_EQ(list.data(list.index(1), MeetingSectionList::selectedRole), false);
    // A heading is never selected, even under a row's identifier.
    list.select(QStringLiteral("day:1"));
    EXPECT_EQ(list.data(list.index(0), MeetingSectionList::selectedRole), false);

    list.show(sectionRows(501));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 1);

    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    // Going from 501 records to 3 drops rec-3 to rec-500, one unbroken run, so one removal signal
    // covers all 498 rows.
    list.show(sectionRows(3));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(list.rowCount(), 4);
    // Growing from 3 records to 500 is treated like the first fill: a single reset, with the
    // insert count left at one.
    list.show(sectionRows(500));
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(list.rowCount(), 501);
}

TEST(MeetingSectionListTest, RowsGiveTheirRolesAndARecordItsTimeOfDay) {
    MeetingSectionList list;
    std::vector<MeetingSectionRow> rows = sectionRows(1);
    MeetingSectionRow live;
    live.id = QStringLiteral("live");
    live.title = QStringLiteral("Call");
    live.trailing = QStringLiteral("12:34");
    live.recording = true;
    rows.push_back(live);
    list.show(rows);
    const QHash<int, QByteArray> names = list.roleNames();
    // Looks a role up by its name, as QML does, so the names are checked together with the values
    // and the role numbers do not matter.
    const auto role = [&](int row, const char* name) { return list.data(list.index(row), names.key(name)); };
    EXPECT_EQ(role(0, "isHeading"), true);
    EXPECT_EQ(role(0, "heading"), QStringLiteral("Yesterday"));
    EXPECT_EQ(role(1, "isHeading"), false);
    EXPECT_EQ(role(1, "rowId"), QStringLiteral("rec-0"));
    EXPECT_EQ(role(1, "title"), QStringLiteral("Meeting 0"));
    // A record's trailing text is worked out from its time in the current zone, while the live
    // row's is passed through as given. The expected text comes from the same formatter, which
    // keeps the check independent of the machine's locale and zone.
    EXPECT_EQ(role(1, "trailing"), timeOfDayText(at(9, 8), QLocale(), Calendar::current().timeZone));
    EXPECT_EQ(role(2, "trailing"), QStringLiteral("12:34"));
    EXPECT_EQ(role(2, "recording"), true);
    // There are only three rows, so index 5 is out of range and must give an invalid value.
    EXPECT_FALSE(list.data(list.index(5), names.key("title")).isValid());
}

} // namespace
} // namespace brx::windows::meetings_list_test
