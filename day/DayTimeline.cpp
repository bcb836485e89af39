/*
 * Merges meetings, holds and busy blocks into one list sorted by start, then walks it with a
 * cursor at the latest end seen so far, adding a free row for each long enough gap before, between
 * and after the entries.
 */
#include "day/DayTimeline.h"

#include <algorithm>

namespace brx {

namespace {

// The shortest gap shown as free time.
constexpr double kShortestFreeStretch = 2700;

struct TimelineEntry {
    Timestamp start;
    Timestamp end;
    DayTimeline row;
};

} // namespace

std::optional<DayTimeline::Free> DayTimeline::free() const {
    if (const Free* f = std::get_if<Free>(&row))
        return *f;
    return std::nullopt;
}

std::vector<DayTimeline> DayTimeline::build(const std::vector<Meeting>& meetings, const std::vector<HeldTime>& held,
                                            const std::vector<BusyBlock>& blocks, Timestamp from, Timestamp until,
                                            std::optional<Timestamp> notBefore) {
    std::vector<TimelineEntry> entries;
    for (const Meeting& m : meetings)
        entries.push_back({m.start, m.end, DayTimeline{m}});
    for (const HeldTime& h : held)
        entries.push_back({h.start, h.end, DayTimeline{h}});
    for (const BusyBlock& b : blocks)
        entries.push_back({b.start, b.end, DayTimeline{b}});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TimelineEntry& a, const TimelineEntry& b) { return a.start < b.start; });

    std::vector<DayTimeline> rows;
    Timestamp cursor = from;
    const auto gapStart = [&] { return notBefore ? std::max(cursor, *notBefore) : cursor; };
    for (TimelineEntry& entry : entries) {
        const Timestamp begin = gapStart();
        // An entry that starts before the cursor makes this gap negative, so the length test drops
        // it.
        const Timestamp end = std::min(entry.start, until);
        if (end - begin >= kShortestFreeStretch)
            rows.push_back(DayTimeline{Free{begin, end}});
        rows.push_back(std::move(entry.row));
        // The later end wins, so a short entry inside a long one cannot pull the cursor back:
        // after 9:00 to 11:00 and 10:00 to 10:30 it stays at 11:00.
        cursor = std::max(cursor, entry.end);
    }
    if (!entries.empty()) {
        const Timestamp begin = gapStart();
        if (until - begin >= kShortestFreeStretch)
            rows.push_back(DayTimeline{Free{begin, until}});
    }
    return rows;
}

} // namespace brx
