#pragma once

// The items of a meeting: what is still open with the people it meets.

#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {

// The items not done, in list order, whose counterpart's address (in any
// case) is one of the meeting's attendees'; items snoozed past now are left
// out unless they are bare follow-ups of a promise.
std::vector<Loop> openLoopsForMeeting(const AppModel& model, const Meeting& meeting);
// Whether `loop` is one of them, as it stands and as the list holds it,
// without gathering them.
bool isOpenLoopForMeeting(const AppModel& model, const Loop& loop, const Meeting& meeting);

} // namespace brx::shell
