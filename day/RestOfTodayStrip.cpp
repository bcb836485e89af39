/*
 * Builds the strip for the rest of today: a one-line summary and, when expanded, a timeline of
 * meetings, held times, busy blocks and free stretches. The strip model recomputes all of it in
 * refresh(), which runs at construction, on setRest, on toggle and after a change in what it read,
 * and which signals only when a shown value differs. Rows and their maps are filled together in
 * the same order, so an index from the view finds its row in openHeld.
 */
#include "day/RestOfTodayStrip.h"

#include "data/Focus.h"
#include "day/FreeTimePlan.h"
#include "day/MeetingItems.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/BusyBlock.h"
#include "model/records/FirstName.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Today.h"

#include <QStringList>
#include <optional>
#include <tuple>
#include <vector>

namespace brx {

namespace {

const QString kStripJoin = QStringLiteral(" · ");

// What a meeting row is called on the strip: the meeting's title.
QString stripMeetingName(const Meeting& meeting) {
    // With a single attendee the meeting goes by that person, from the name and address; with
    // none, or with two or more, it keeps its title.
    if (meeting.attendees.size() == 1) {
        const Meeting::Attendee& only = meeting.attendees.front();
        return firstName(only.name, only.email);
    }
    return meeting.title;
}

} // namespace

// Only the front meeting decides between "now" and "next", so the wording relies on the earliest
// coming first. Three meetings with the first begun and two cards due give "3 meetings · one now ·
// 2 due"; no meetings and nothing due give an empty string.
QString day::restOfTodaySummary(const std::vector<Meeting>& meetings, qint64 dueCount, Timestamp now) {
    QStringList parts;
    if (!meetings.empty()) {
        const Meeting& first = meetings.front();
        // A meeting that starts at this very moment already counts as begun.
        const bool begun = first.start <= now;
        const QString startText = shortTimeText(first.start);
        if (meetings.size() == 1)
            parts << stripMeetingName(first) + (begun ? QStringLiteral(" now") : QStringLiteral(" at ") + startText);
        else
            parts << QString::number(meetings.size())
                         + (begun ? QStringLiteral(" meetings · one now") : QStringLiteral(" meetings · next ") + startText);
    }
    if (dueCount > 0)
        parts << QString::number(dueCount) + QStringLiteral(" due");
    return parts.join(kStripJoin);
}

// The timeline is read afresh from the model; the meetings passed in serve only to mark the next
// one.
std::vector<day::RestOfTodayRow> day::restOfTodayRows(AppModel& model, const std::vector<Meeting>& meetings) {
    const Timestamp now = coreState(model).exactNow;
    const Timestamp windDown = list::shutdownToday(model);
    std::vector<DayTimeline> timeline =
        DayTimeline::build(list::meetingsLeftToday(model), heldTimesToday(model), busyBlocksToday(model), now,
                           windDown, morningTimeToday(model));
    // The current meeting is taken out after the timeline is built, so that build still sees it
    // when laying out the day.
    if (const std::optional<Meeting> current = list::meetingNow(model))
        std::erase_if(timeline, [&](const DayTimeline& row) {
            const Meeting* m = std::get_if<Meeting>(&row.row);
            return m && m->id == current->id;
        });
    const FreeTimePlan plan = freeTimePlan(model);
    // Worked out after the removal above, so the index fits the loop below. When not everything
    // fits today it stays empty, and then equals no row's index.
    std::optional<std::size_t> yours;
    if (everythingFitsToday(model))
        yours = firstOpenFreeStretch(timeline, plan, now);

    std::vector<RestOfTodayRow> rows;
    rows.reserve(timeline.size());
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        RestOfTodayRow row;
        row.timeline = timeline[i];
        row.isLast = i + 1 == timeline.size();
        if (const Meeting* m = std::get_if<Meeting>(&row.timeline.row)) {
            row.isNext = !meetings.empty() && meetings.front() == *m;
            row.related = shell::openLoopsForMeeting(model, *m);
            row.plan = meetingRow(*m, row.isNext, row.isLast, row.related);
        } else if (const HeldTime* h = std::get_if<HeldTime>(&row.timeline.row)) {
            row.plan = heldRow(model, *h, row.isLast);
        } else if (const BusyBlock* b = std::get_if<BusyBlock>(&row.timeline.row)) {
            row.plan = blockRow(*b, row.isLast);
        } else if (const std::optional<DayTimeline::Free> stretch = row.timeline.free()) {
            // The plan is keyed by the end of a free stretch; a stretch without an entry gets an
            // empty list of cards.
            const auto planned = plan.find(stretch->end);
            row.free = freeRowModel(*stretch, stretch->end == windDown, row.isLast,
                                    planned == plan.end() ? std::vector<Loop>{} : planned->second, false,
                                    yours == i);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A free stretch has a map of its own kind, while the other rows share the map of their plan.
QVariantMap day::restOfTodayRowMap(const RestOfTodayRow& row) {
    if (row.timeline.free())
        return {{QStringLiteral("kind"), QStringLiteral("free")},
                {QStringLiteral("free"), freeRowMap(row.free)},
                {QStringLiteral("spoken"), row.free.spoken}};
    return planRowMap(row.plan);
}

// The first refresh fills the values and starts the tracking before a view can connect.
day::RestOfTodayStripModel::RestOfTodayStripModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), refreshSoon_(this, [this] { refresh(); }) {
    refresh();
}

// Once pinned, refresh() keeps the given rest instead of asking restOfToday. The expanded rows
// still take their timeline from the model.
void day::RestOfTodayStripModel::setRest(const RestOfToday& rest) {
    pinned_ = true;
    rest_ = rest;
    refresh();
}

QString day::RestOfTodayStripModel::help() const {
    return expanded_ ? QStringLiteral("Hide the rest of today") : QStringLiteral("Show the rest of today");
}

QString day::RestOfTodayStripModel::state() const {
    return expanded_ ? QStringLiteral("Expanded") : QStringLiteral("Collapsed");
}

QString day::RestOfTodayStripModel::due() const {
    return expanded_ && rest_ ? rest_->due.value_or(QString()) : QString();
}

QVariantMap day::RestOfTodayStripModel::layout() {
    using L = RestOfTodayLayout;
    return {
        {QStringLiteral("radius"), L::radius},       {QStringLiteral("padX"), L::padX},
        {QStringLiteral("padY"), L::padY},           {QStringLiteral("openGap"), L::openGap},
        {QStringLiteral("headerGap"), L::headerGap}, {QStringLiteral("iconSize"), L::iconSize},
        {QStringLiteral("chevronSize"), L::chevronSize}, {QStringLiteral("dueGap"), L::dueGap},
    };
}

// The rows are empty while the strip is collapsed, so a late index from the view falls out of
// range and is ignored. A row whose plan opens nothing is ignored too.
void day::RestOfTodayStripModel::openHeld(int index) {
    if (index < 0 || std::size_t(index) >= rows_.size())
        return;
    if (const std::optional<QString>& id = rows_[std::size_t(index)].plan.opens)
        list::focusLoop(model_, *id);
}

// Without a rest to show, refresh() sets the flag back to collapsed, so the strip cannot be opened
// while it is empty.
void day::RestOfTodayStripModel::toggle() {
    expanded_ = !expanded_;
    refresh();
}

void day::RestOfTodayStripModel::refresh() {
    // What the strip shows, told to its view only when it changed: most
    // changes of the cards leave the rest of today as it was.
    const auto shownNow = [this] { return std::tuple(shown(), summary_, expanded_, due(), rowMaps_); };
    // The tuple holds copies, so the old values outlast the rewriting of the members below.
    const auto before = shownNow();
    // What the first function reads from the model is watched, so reads that should update the
    // strip belong inside it. A change asks refreshSoon_, which runs refresh() again and so renews
    // the tracking.
    tracking_ = withTracking(
        [this] {
            // The minute is read so that the summary and rows follow the clock.
            (void)coreState(model_).nowMinute();
            if (!pinned_)
                rest_ = restOfToday(model_);
            // A strip that goes starts closed when it comes again.
            if (!rest_)
                expanded_ = false;
            summary_ = rest_
                           ? restOfTodaySummary(rest_->meetings, rest_->dueCount, coreState(model_).exactNow)
                           : QString();
            // Cleared on every pass, so a collapsed strip keeps no rows from the last time it was
            // open.
            rows_.clear();
            rowMaps_.clear();
            if (expanded_ && rest_) {
                rows_ = restOfTodayRows(model_, rest_->meetings);
                for (const RestOfTodayRow& row : rows_)
                    rowMaps_.push_back(restOfTodayRowMap(row));
            }
        },
        [this] { refreshSoon_.ask(); });
    if (shownNow() != before)
        emit changed();
}

} // namespace brx
