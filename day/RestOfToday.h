#pragma once

// What is left of a running work day, as the list panel shows it in place of
// the day review: the meetings still to come and what is due. Read from the
// model as it is; nothing is stored.

#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

struct RestOfToday {
    // Today's meetings not yet over, without the meeting of the moment, in
    // the order the model keeps them.
    std::vector<Meeting> meetings;
    // The sentence of what is due today and what is overdue, without links.
    std::optional<QString> due;
    // How many needs-you cards are due today or overdue.
    qint64 dueCount = 0;
};

// The rest of today; none once the work day is over, while the day's plan is
// due to start, or when no meeting is left and nothing is due.
std::optional<RestOfToday> restOfToday(AppModel& model);
// How many cards of the needs-you list are due today or overdue.
qint64 dueTodayCount(AppModel& model);
// True for a promise whose due day, or a reply whose asked-by day, is today
// or already past; never for cards of other kinds.
bool isDueTodayOrOverdue(const AppModel& model, const Loop& loop);

} // namespace brx::day
