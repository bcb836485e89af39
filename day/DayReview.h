#pragma once

// The look back on a finished work day: what came in and went out, what the
// user answered, kept and heard back on, what closed and how, what is still
// open and what waits tomorrow. Computed afresh on every read; nothing is
// stored.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/ClosedItem.h"
#include "model/records/Meeting.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

struct DayReview {
    qint64 replies = 0;          // closed replies not closed as "Marked done"
    qint64 promisesKept = 0;     // closed promises, the finders' own left out
    qint64 heardBack = 0;        // closed follow-ups
    qint64 closed = 0;           // closedItems' count
    std::vector<Meeting> tomorrow; // meetings starting tomorrow, earliest first
    TextList dueTomorrow;        // one line per open item due tomorrow, no repeats
    std::vector<ClosedItem> closedItems; // what closed today, newest first
    qint64 cameIn = 0;           // items that came in today
    qint64 wentOut = 0;          // equal to closed
    qint64 stillOut = 0;         // items on the needs-you list now
    qint64 byAgents = 0;         // the coding agents' work today

    friend bool operator==(const DayReview&, const DayReview&) = default;

    // Nothing to tell: every count but wentOut and stillOut is zero and the
    // three lists are empty.
    bool isEmpty() const;

    // The agents' work of the day of `now`: the activity entries of kind
    // `sent` on that day and not after `now`, plus the loops closedByAgent
    // among `closedIds` with those entries' cards as the sent ids.
    static qint64 countByAgents(const std::vector<Activity>& activity, const std::vector<Loop>& loops,
                                const QSet<QString>& closedIds, Timestamp now, const Calendar& calendar);
    // A loop closed today, not sent today, that carries agent work: an
    // agent run, or a promise with an agent session, a cloud run or a work
    // agent.
    static bool closedByAgent(const Loop& loop, const QSet<QString>& closedIds, const QSet<QString>& sentIds);
};

// The day's review once the work day is over (the override for today, else
// the wind-down time); none while the day runs or when it has nothing to
// tell. Main thread.
std::optional<DayReview> dayReview(AppModel& model);

} // namespace brx::day
