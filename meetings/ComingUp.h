#pragma once

// The meetings coming up, as the meetings home lists them and the ask
// palette searches them.

#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"

#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// The meetings with attendees that have not ended at `now` and start before
// the start of the day `days` days after `now`'s, each event once (by its
// uid, else its id: the first copy wins), earliest start first.
std::vector<Meeting> comingUpMeetings(const std::vector<Meeting>& meetings, Timestamp now, int days,
                                      const Calendar& calendar);
// The coming-up meetings of the next seven days, from the model's meetings
// and then the week's (so a meeting in both keeps its first copy).
std::vector<Meeting> comingUp(const AppModel& model);

} // namespace brx::meetings
