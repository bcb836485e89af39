// The day's timeline rows and their ids, the user's own free stretch, the
// words for a length of time, and a meeting row's chips.

#include "model/DayTimeline.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace brx::day_timeline_test {
namespace {

// Every row case falls on this one fixed UTC day, so cases differ by hour and minute alone and
// read the same on a machine in another time zone.
Timestamp at(int h, int mi) { return test::utc(2024, 6, 12, h, mi); }

// The rows in words: "m" for a meeting (its id), "h:" a hold, "b:" a block,
// "free h:mm-h:mm" a free stretch in UTC.
std::vector<std::string> rowWords(const std::vector<DayTimeline>& rows) {
    std::vector<std::string> out;
    // Formats in UTC, not local time, to match at(). Seconds are not printed, so two ends within
    // the same minute give the same word.
    const auto hm = [](Timestamp t) {
        return QDateTime::fromSecsSinceEpoch(qint64(t.unixSeconds()), QTimeZone::utc()).toString("H:mm").toStdString();
    };
    // A row holds one of four kinds. A row that matched none of them would add no word, and the
    // comparison would then fail on a list that is too short.
    for (const DayTimeline& r : rows) {
        if (const auto* m = std::get_if<Meeting>(&r.row))
            out.push_back(m->id.toStdString());
        else if (const auto* h = std::get_if<HeldTime>(&r.row))
            out.push_back("h:" + h->id.toStdString());
        else if (const auto* b = std::get_if<BusyBlock>(&r.row))
            out.push_back("b:" + b->id.toStdString());
        else if (const auto free = r.free())
            out.push_back("free " + hm(free->start) + "-" + hm(free->end));
    }
    return out;
}

TEST(DayTimeline, CutsTheDayIntoRows) {
    // These three builders set the id, start and end alone. The other fields stay empty because
    // the row words never show them.
    const auto meeting = [](const char* id, Timestamp s, Timestamp e) {
        Meeting m;
        m.id = QString::fromLatin1(id);
        m.start = s;
        m.end = e;
        return m;
    };
    const auto hold = [](const char* id, Timestamp s, Timestamp e) {
        return HeldTime{QString::fromLatin1(id), {}, s, e, {}, false};
    };
    const auto block = [](const char* id, Timestamp s, Timestamp e) { return BusyBlock{QString::fromLatin1(id), {}, s, e}; };
    struct Case {
        const char* name;
        std::vector<Meeting> meetings;
        std::vector<HeldTime> holds;
        std::vector<BusyBlock> blocks;
        // The moment the timeline is built for. It limits where free rows may begin but drops no
        // entry: with 18:30 here, a block that ended at 9:00 is still listed.
        Timestamp from;
        std::vector<std::string> want;
    };
    // A gap needs at least 45 minutes to become a row. In the fourth case 9:00 to 9:45 just makes
    // it, while 10:00 to 10:44 and 17:00 to 17:30 are too short. In the overlap case the free row
    // starts at 12:00, the latest end so far, and not at 11:30, where the last entry ends; 9:30 to
    // 10:00 is again too short.
    const Case cases[] = {
        {"nothing on: no rows", {}, {}, {}, at(9, 0), {}},
        {"one meeting", {meeting("m", at(14, 0), at(15, 0))}, {}, {}, at(9, 0),
         {"free 9:00-14:00", "m", "free 15:00-17:30"}},
        {"not before the morning", {meeting("m", at(10, 0), at(11, 0))}, {}, {}, at(7, 30),
         {"free 8:45-10:00", "m", "free 11:00-17:30"}},
        {"45 minutes count, 44:59 do not",
         {meeting("a", at(9, 45), at(10, 0)), meeting("b", at(10, 44), at(17, 0))}, {}, {}, at(9, 0),
         {"free 9:00-9:45", "a", "b"}},
        {"overlaps leave no gap; equal starts keep meeting, hold, block",
         {meeting("m", at(10, 0), at(12, 0))}, {hold("x", at(10, 0), at(10, 30))}, {block("y", at(11, 0), at(11, 30))},
         at(9, 30), {"m", "h:x", "b:y", "free 12:00-17:30"}},
        {"a meeting past the day's end: no trailing free row", {meeting("m", at(16, 0), at(17, 45))}, {}, {},
         at(9, 0), {"free 9:00-16:00", "m"}},
        {"from past the day's end: every entry, no free row",
         {meeting("late", at(16, 0), at(18, 0)), meeting("after", at(19, 0), at(20, 0))}, {},
         {block("early", at(8, 0), at(9, 0))}, at(18, 30), {"b:early", "late", "after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two arguments are the day's end, 17:30, and its morning, 8:45. Free time starts
        // at the later of the morning and the given moment, so 7:30 gives 8:45 while 9:00 stays
        // 9:00.
        EXPECT_EQ(rowWords(DayTimeline::build(c.meetings, c.holds, c.blocks, c.from, at(17, 30), at(8, 45))), c.want);
    }
}

TEST(DayTimeline, RowIds) {
    Meeting m;
    m.id = QStringLiteral("ev1");
    // A meeting row goes by its bare id, and the other kinds put a prefix before theirs, so a hold
    // and a block with equal ids still differ.
    const DayTimeline rows[] = {
        {m},
        {HeldTime{QStringLiteral("h7"), {}, {}, {}, {}, false}},
        {BusyBlock{QStringLiteral("b3"), {}, {}, {}}},
        // A stretch from 15:00 to 17:30 is named by its end.
        {DayTimeline::Free{Timestamp::fromUnixSeconds(1741129200 - 9000), Timestamp::fromUnixSeconds(1741129200)}},
        {DayTimeline::Free{{}, Timestamp::fromUnixSeconds(1741129200.25)}},
    };
    // A free row has no id of its own, so its end in Unix seconds serves as one. A whole number is
    // written with ".0" and a fraction is kept, as in .25. The start leaves no trace in the id:
    // the last row has none set and is still named.
    const char* want[] = {"ev1", "held-h7", "block-b3", "free-1741129200.0", "free-1741129200.25"};
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].id(), QString::fromLatin1(want[i]));
}

TEST(DayTimeline, FirstOpenFreeStretch) {
    const auto free = [](int h1, int h2) { return DayTimeline{DayTimeline::Free{at(h1, 0), at(h2, 0)}}; };
    Meeting m;
    // The result is an index into all the rows, with the meeting counted: the stretches sit at 0,
    // 2, 3 and 4.
    const std::vector<DayTimeline> rows{free(9, 10), DayTimeline{m}, free(11, 12), free(13, 14), free(15, 16)};
    // The plan is keyed by the end of a stretch. At 10:00 the stretch at 0 is over and the one at
    // 2 is taken through its 12:00 entry. The one at 3 has a 14:00 entry without loops, so it is
    // still open and wins.
    const FreeTimePlan planned{{at(12, 0), {test::loop(QStringLiteral("a"))}}, {at(14, 0), {}}};
    // Ending exactly at the moment is over; a planned end is taken; an empty
    // entry holds nothing.
    EXPECT_EQ(firstOpenFreeStretch(rows, planned, at(10, 0)), std::optional<std::size_t>(3));
    // A stretch that has begun but not ended still counts, here 9:00 to 10:00 at 9:30.
    EXPECT_EQ(firstOpenFreeStretch(rows, {}, at(9, 30)), std::optional<std::size_t>(0));
    // The last stretch ends exactly at 16:00, so none is left and the result is empty, not an
    // index past the rows.
    EXPECT_EQ(firstOpenFreeStretch(rows, planned, at(16, 0)), std::nullopt);
}

TEST(DayTimeline, LengthText) {
    // Under an hour whole minutes are kept, with the rest cut toward zero: -3599 seconds is -59
    // min. From an hour on, the minutes go down to a multiple of five: 5340 seconds is 89 minutes
    // and reads 1 h 25 min. Not-a-number, infinity and -1e300 have to be caught before any
    // conversion to an integer, which C++ leaves undefined for them.
    const std::pair<double, const char*> rows[] = {
        {2700, "45 min"},
        {3600, "1 h"},
        {3899, "1 h"},
        {3900, "1 h 5 min"},
        {5340, "1 h 25 min"},
        {7199, "1 h 55 min"},
        {59, "0 min"},
        {-59, "0 min"},
        {-300, "-5 min"},
        {-3599, "-59 min"},
        {-5400, "-1 h"},
        {std::nan(""), "0 min"},
        {std::numeric_limits<double>::infinity(), "0 min"},
        {-1e300, "0 min"},
    };
    for (const auto& [seconds, text] : rows)
        EXPECT_EQ(lengthText(seconds), QString::fromUtf8(text)) << seconds;
}

// The counterpart and title decide the wording, and the kind decides the prefix and tint. The id
// is there to show which loops ended up in which group.
Loop chipLoop(const char* id, LoopKind kind, const char* counterpart, const char* title = "") {
    Loop l = test::loop(QString::fromLatin1(id), kind);
    l.counterpart = QString::fromUtf8(counterpart);
    l.title = QString::fromUtf8(title);
    return l;
}

TEST(DayTimeline, ChipsOfAMeetingRow) {
    // Has to live to the end of the test, since the labels and summaries below are compared with
    // their English wording.
    test::ScopedLocale english;
    using Tint = TimelineRow::ChipGroup::Tint;
    // The two loops for Ann are kept apart on purpose, and the kinds are out of the order in which
    // the groups come out.
    const std::vector<Loop> loops{chipLoop("r1", LoopKind::reply, "Ann Lee"), chipLoop("f1", LoopKind::followUp, "Cy"),
                                  chipLoop("r2", LoopKind::reply, "Ann Lee"), chipLoop("b1", LoopKind::reminder, "Bob"),
                                  chipLoop("p1", LoopKind::promise, "Dee")};
    // Loops of one kind with one counterpart share a group, so r1 and r2 meet in it in their given
    // order. The label keeps the first name alone: "Ann Lee" becomes "Ann".
    const std::vector<TimelineRow::ChipGroup> groups = TimelineRow::chipGroups(loops);
    std::vector<std::tuple<QString, Tint, std::vector<QString>>> got;
    for (const auto& g : groups)
        got.emplace_back(g.label, g.tint, test::ids(g.loops));
    using Row = std::tuple<QString, Tint, std::vector<QString>>;
    // Ann and Dee are separate groups here, although both labels start with "You owe". Joining
    // them is left to chipSummary, which puts Dee beside Ann, ahead of Cy.
    EXPECT_EQ(got, (std::vector<Row>{{QStringLiteral("Bring up with Bob"), Tint::sea, {QStringLiteral("b1")}},
                                     {QStringLiteral("You owe Ann"), Tint::dusk,
                                      {QStringLiteral("r1"), QStringLiteral("r2")}},
                                     {QStringLiteral("Waiting on Cy"), Tint::sea, {QStringLiteral("f1")}},
                                     {QStringLiteral("You owe Dee"), Tint::dusk, {QStringLiteral("p1")}}}));
    // Groups with one prefix merge into one "and" list.
    EXPECT_EQ(chipSummary(groups),
              QStringLiteral("Bring up with Bob \u00B7 You owe Ann (2) and Dee \u00B7 Waiting on Cy"));
    // A count follows a name that has more than one loop. Bob has a single one and gets no number.
    EXPECT_EQ(chipSummary(TimelineRow::chipGroups({loops[0], loops[2], loops[3]})),
              QStringLiteral("Bring up with Bob \u00B7 You owe Ann (2)"));
    // No name: the prefix alone.
    EXPECT_EQ(chipSummary(TimelineRow::chipGroups({chipLoop("x", LoopKind::reply, "")})), QStringLiteral("You owe "));
}

TEST(DayTimeline, WaitingLine) {
    // A single loop is named in full, with the person's first name and the quoted title.
    EXPECT_EQ(waitingLine({chipLoop("a", LoopKind::followUp, "Ann Lee", "Budget")}),
              QStringLiteral("Waiting on Ann about \u201CBudget\u201D"));
    // The same loop given three times makes "3 people": the line goes by the number of loops and
    // doesn't look for repeats.
    const Loop any = chipLoop("a", LoopKind::followUp, "Ann");
    EXPECT_EQ(waitingLine({any, any, any}), QStringLiteral("Waiting on 3 people"));
}

} // namespace
} // namespace brx::day_timeline_test
