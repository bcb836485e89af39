/*
 * Lays out a day as rows and words its parts. Meetings, holds and busy blocks are merged by start
 * time, and a cursor running over them turns the long enough gaps into free rows. A free row is
 * identified by its end, which is also how the plan of cards refers to it. Separately, a meeting's
 * open items are grouped into labelled chips, and those groups can be folded into one summary
 * line.
 */
#include "model/DayTimeline.h"

#include "model/DayTextFormat.h"
#include "model/records/FirstName.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace brx {

namespace {

// The shortest gap shown as free time.
constexpr double kShortestFreeStretch = 2700;

// Keeps start and end beside the row, so sorting and gap finding need not ask which kind of row it
// is.
struct TimelineEntry {
    Timestamp start;
    Timestamp end;
    DayTimeline row;
};

// Unix seconds in their shortest decimal form that reads back the same,
// never with an exponent, whole seconds ending in ".0".
QString timelineSecondsText(double seconds) {
    // Fixed notation writes out every zero, over 300 characters for the largest and smallest
    // doubles; 400 leaves room for them.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed);
    QString out = QString::fromLatin1(text, written.ptr - text);
    if (!out.contains(QLatin1Char('.')))
        out += QStringLiteral(".0");
    return out;
}

// The trailing space belongs to the prefix, since the first name is appended directly.
QString timelineChipPrefix(LoopKind kind) {
    switch (kind) {
    case LoopKind::reminder:
        return QStringLiteral("Bring up with ");
    case LoopKind::followUp:
        return QStringLiteral("Waiting on ");
    default:
        return QStringLiteral("You owe ");
    }
}

} // namespace

std::optional<DayTimeline::Free> DayTimeline::free() const {
    if (const Free* f = std::get_if<Free>(&row))
        return *f;
    return std::nullopt;
}

QString DayTimeline::id() const {
    if (const auto* m = std::get_if<Meeting>(&row))
        return m->id;
    if (const auto* h = std::get_if<HeldTime>(&row))
        return QStringLiteral("held-") + h->id;
    if (const auto* b = std::get_if<BusyBlock>(&row))
        return QStringLiteral("block-") + b->id;
    // The end is used because the start of a stretch can move with `from` and `notBefore` while
    // the stretch stays the same one.
    return QStringLiteral("free-") + timelineSecondsText(std::get<Free>(row).end.unixSeconds());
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
    // Must be stable: the order of the three loops above is what puts meetings before holds before
    // blocks at equal starts.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TimelineEntry& a, const TimelineEntry& b) { return a.start < b.start; });

    std::vector<DayTimeline> rows;
    Timestamp cursor = from;
    // Reads the cursor by reference, so each call sees where the entries so far have ended.
    const auto gapStart = [&] { return notBefore ? std::max(cursor, *notBefore) : cursor; };
    for (TimelineEntry& entry : entries) {
        const Timestamp begin = gapStart();
        // An entry starting after `until` still gets its row, but the gap before it is cut at
        // `until`. An overlapping entry makes the difference negative, so no free row appears.
        const Timestamp end = std::min(entry.start, until);
        if (end - begin >= kShortestFreeStretch)
            rows.push_back(DayTimeline{Free{begin, end}});
        rows.push_back(std::move(entry.row));
        // The maximum keeps a short entry inside a longer one from pulling the cursor back. After
        // 10:00–11:00 and 10:30–10:45 it stays at 11:00, so an entry at 12:00 leaves 11:00–12:00
        // free. Only the row was moved out above; the entry's end is still valid.
        cursor = std::max(cursor, entry.end);
    }
    // The stretch after the last entry. Without entries it is skipped, which is why an empty day
    // has no rows.
    if (!entries.empty()) {
        const Timestamp begin = gapStart();
        if (until - begin >= kShortestFreeStretch)
            rows.push_back(DayTimeline{Free{begin, until}});
    }
    return rows;
}

std::optional<std::size_t> firstOpenFreeStretch(const std::vector<DayTimeline>& rows, const FreeTimePlan& plan,
                                                Timestamp after) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::optional<DayTimeline::Free> free = rows[i].free();
        if (!free || !(free->end > after))
            continue;
        // The lookup needs the exact end, so the plan must be keyed by the ends of these same
        // stretches. An entry with an empty list counts as open too.
        const auto planned = plan.find(free->end);
        if (planned == plan.end() || planned->second.empty())
            return i;
    }
    return std::nullopt;
}

QString lengthText(double seconds) {
    // Past 2^62 minutes the cut to a whole number would overflow.
    constexpr double kLongestMinutes = 4.6e18;
    // Whole minutes are cut before the hours are split off, so 59.9 seconds read "0 min" and 3599
    // seconds "59 min".
    const double wholeMinutes = std::trunc(seconds / 60);
    const std::int64_t minutes =
        std::isfinite(wholeMinutes) && std::abs(wholeMinutes) < kLongestMinutes ? std::int64_t(wholeMinutes) : 0;
    if (minutes > -60 && minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    // 64 minutes leave 4 and read "1 h"; 88 leave 28, cut to 25, and read "1 h 25 min". For
    // negative lengths the remainder is zero or negative, so they show hours alone: -90 minutes
    // read "-1 h".
    if (rest <= 4)
        return QString::number(hours) + QStringLiteral(" h");
    return QString::number(hours) + QStringLiteral(" h ") + QString::number(rest / 5 * 5) + QStringLiteral(" min");
}

std::vector<TimelineRow::ChipGroup> TimelineRow::chipGroups(const std::vector<Loop>& loops) {
    std::vector<ChipGroup> groups;
    for (const Loop& loop : loops) {
        // The label is the grouping key, so different kinds that share the "You owe" prefix meet
        // in one chip when the first name matches.
        const QString label = timelineChipPrefix(loop.kind) + firstName(loop.counterpart);
        const auto same = std::find_if(groups.begin(), groups.end(), [&](const ChipGroup& g) { return g.label == label; });
        if (same != groups.end()) {
            same->loops.push_back(loop);
            continue;
        }
        // Taking the tint from the first item is enough: follow-ups and reminders each have a
        // prefix of their own, so a group never mixes tints.
        const bool sea = loop.kind == LoopKind::followUp || loop.kind == LoopKind::reminder;
        groups.push_back({label, sea ? ChipGroup::Tint::sea : ChipGroup::Tint::dusk, {loop}});
    }
    // Stable, so order of first appearance holds within the reminder groups and within the rest.
    // Each group was created with an item, so its front exists.
    std::stable_partition(groups.begin(), groups.end(),
                          [](const ChipGroup& g) { return g.loops.front().kind == LoopKind::reminder; });
    return groups;
}

QString chipSummary(const std::vector<TimelineRow::ChipGroup>& groups) {
    struct Entry {
        QString prefix;
        QStringList names;
    };
    std::vector<Entry> entries;
    for (const TimelineRow::ChipGroup& group : groups) {
        QString name = firstName(group.loops.front().counterpart);
        // Recovers the prefix by cutting the name's length off the label: "You owe Ann" less 3
        // characters, trimmed, is "You owe". The name must come from the same first-name call that
        // built the label, and the count may only be added to it afterwards.
        const QString prefix = group.label.left(std::max<qsizetype>(0, group.label.size() - name.size())).trimmed();
        if (group.loops.size() > 1)
            name += QStringLiteral(" (") + QString::number(group.loops.size()) + QLatin1Char(')');
        // Prefixes keep the order in which they first appear, so reminders stay in front when the
        // groups come from `chipGroups`.
        const auto same = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.prefix == prefix; });
        if (same != entries.end())
            same->names.push_back(name);
        else
            entries.push_back({prefix, {name}});
    }
    QStringList parts;
    for (const Entry& e : entries)
        parts.push_back(e.prefix + QLatin1Char(' ') + localeAndList(e.names));
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString waitingLine(const std::vector<Loop>& loops) {
    // Only a single item is quoted by its title; otherwise the number is the count of items passed
    // in.
    if (loops.size() == 1)
        return QStringLiteral("Waiting on ") + firstName(loops.front().counterpart) + QStringLiteral(" about \u201C") +
               loops.front().title + QStringLiteral("\u201D");
    return QStringLiteral("Waiting on ") + QString::number(loops.size()) + QStringLiteral(" people");
}

} // namespace brx
