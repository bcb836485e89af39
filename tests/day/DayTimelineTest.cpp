/*
 * Checks how meetings, holds and busy blocks are cut into the rows of a day, with free stretches
 * between them. Each case goes through DayTimeline::build, and rowWords turns the rows into short
 * strings, so one comparison covers kind, order and free times. Everything is in UTC on one date,
 * so no zone has to be set.
 */
#include "day/DayTimeline.h"

#include "tests/support/Moments.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

Timestamp at(int h, int mi) { return test::utc(2024, 6, 12, h, mi); }

// The rows in words: "m" for a meeting (its id), "h:" a hold, "b:" a block,
// "free h:mm-h:mm" a free stretch in UTC.
std::vector<std::string> rowWords(const std::vector<DayTimeline>& rows) {
    std::vector<std::string> out;
    const auto hm = [](Timestamp t) {
        return QDateTime::fromSecsSinceEpoch(qint64(t.unixSeconds()), QTimeZone::utc()).toString("H:mm").toStdString();
    };
    // The free stretch is asked for last, after the three kinds held in the row. A row that is
    // none of the four adds no word, which leaves the list shorter than expected.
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
        Timestamp from;
        std::vector<std::string> want;
    };
    // A free stretch starts at the later of from and the morning: 7:30 becomes 8:45. It needs 45
    // minutes: 9:00-9:45 is a row, while 10:00-10:44 and 17:00-17:30 are not. With overlaps it
    // starts after the latest end, so 12:00 from the meeting and not 11:30 from the block. A
    // meeting that is over before from still gets its row.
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
        {"a meeting past the day's end: no trailing free row", {meeting("m", at(16, 0), at(18, 0))}, {}, {},
         at(18, 30), {"m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The day's end, 17:30, comes before the morning, 8:45. Both are Timestamps, so swapping
        // them would still compile.
        EXPECT_EQ(rowWords(DayTimeline::build(c.meetings, c.holds, c.blocks, c.from, at(17, 30), at(8, 45))), c.want);
    }
}

} // namespace
} // namespace brx
