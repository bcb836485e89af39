#pragma once

#include "model/records/Meeting.h"

#include <optional>

namespace brx {
class AppModel;
}

namespace brx::meetings {

// The meeting whose notebook is open: the model's meeting with the id
// `openMeetingID`; none when none is open or it is gone.
std::optional<Meeting> openMeeting(const AppModel& model);

} // namespace brx::meetings
