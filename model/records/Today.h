#pragma once

#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// ---- Today: meetings, holds, busy blocks, the morning and the work day
// (model/records/Today.cpp). Each reads `exactNow` as the present moment
// (registering on `shownNow`) in the user's calendar, and changes nothing.

// The first meeting, in stored order, that starts later today.
std::optional<Meeting> nextMeetingToday(const AppModel& model);
// The first meeting, in stored order, not marked tentative, that is on now.
std::optional<Meeting> meetingUnderWay(const AppModel& model);
// Whether a meeting is under way; the notifier asks it.
bool isInMeeting(const AppModel& model);
// The start of the next meeting today when the user is free until then: no
// meeting of the moment, no meeting at all on now (tentative ones count), and
// the start more than 15 minutes ahead.
std::optional<Timestamp> nextMeetingStartWhenFree(const AppModel& model);
// Today at the settings' morning hour and minute.
Timestamp morningTimeToday(const AppModel& model);
// Whether today is one of the settings' work days (Monday to Friday when the
// setting names none).
bool isWorkDayToday(const AppModel& model);
// (The notification kinds the user turned off: mutedNotificationKinds in
// ui/NotifierKind.h.)
// Today's holds and busy blocks that have not ended, in stored order.
std::vector<HeldTime> heldTimesToday(const AppModel& model);
std::vector<BusyBlock> busyBlocksToday(const AppModel& model);

} // namespace brx::day
