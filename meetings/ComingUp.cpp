/*
 * Joins the model's two meeting lists, keeps one copy of each meeting inside the window and sorts
 * the result by start.
 */
#include "meetings/ComingUp.h"

#include "foundation/Timestamp.h"
#include "google/EventTimes.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "model/SortOrders.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace brx::meetings {

std::vector<Meeting> comingUpMeetings(const std::vector<Meeting>& meetings, Timestamp now, int days,
                                      const Calendar& calendar) {
    // The window ends at the start of a day, not at the current hour; if that day start cannot be
    // found, it ends exactly `days` times 24 hours from now.
    const Timestamp windowEnd = startOfDayAfter(now, days, calendar).value_or(now + days * Timestamp::kDaySeconds);
    std::vector<Meeting> kept;
    QSet<QString> seen;
    for (const Meeting& meeting : meetings) {
        // A running meeting stays in; one that ends exactly now, or starts exactly at the window's
        // end, is out.
        if (!(meeting.end > now) || !(meeting.start < windowEnd) || meeting.attendees.empty())
            continue;
        const QString key = meeting.uid.value_or(meeting.id);
        if (seen.contains(key))
            continue;
        // Marked only after the tests above, so a copy that failed them does not block a later one
        // that passes.
        seen.insert(key);
        kept.push_back(meeting);
    }
    sortStably(kept, startOrder);
    return kept;
}

std::vector<Meeting> comingUp(const AppModel& model) {
    std::vector<Meeting> all = coreState(model).meetings();
    const std::vector<Meeting>& week = dayState(model).weekMeetings();
    all.insert(all.end(), week.begin(), week.end());
    return comingUpMeetings(all, coreState(model).exactNow, 7, Calendar::current());
}

} // namespace brx::meetings
