#pragma once

// Two one-line summaries of the week, read from the model whenever a view
// asks and never stored: on a Monday what the working week ahead holds
// ("This week: 7 meetings, the most on Tuesday (3) · 2 promises due."), and
// what was done with agents and customer fixes over the last seven days
// ("This week: 1 prep · 3 customers told").

#include "model/Activity.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The meetings from Monday to Friday, the busiest of those days when it
// holds three or more and the meetings fall on two days or more, and the
// promises due in that span. Only on Mondays, never in demo mode; none when
// the span holds neither.
std::optional<QString> weekAheadLine(const AppModel& model);

// What the last seven days (604,800 seconds back from now) hold.
struct ThisWeekCounts {
    // Different meetings prepped from the calendar.
    qint64 preps = 0;
    // Different customer-fix cards (no samples) merged in those days.
    qint64 fixesShipped = 0;
    // Replies about a merged fix, each reply counted.
    qint64 customersTold = 0;
    friend bool operator==(const ThisWeekCounts&, const ThisWeekCounts&) = default;
};
ThisWeekCounts thisWeekCounts(const AppModel& model);

// The counts above one as "1 prep", "2 fixes shipped", "3 customers told",
// after "This week: " and joined by " · "; none when all are zero.
std::optional<QString> thisWeekLine(const AppModel& model);

// True for a reply about a customer fix that was merged, whenever that was.
bool isMergedFixReply(const Activity& entry);

} // namespace brx::day
