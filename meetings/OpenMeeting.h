#pragma once

#include "model/records/Meeting.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
}

namespace brx::meetings {

// The meeting whose notebook is open: the model's meeting with the id
// `openMeetingID`; none when none is open or it is gone.
std::optional<Meeting> openMeeting(const AppModel& model);

// Opens the page of the meeting `id`: the palette, the history view, a
// person's page and the focused card go first, in that order.
void openMeetingPage(AppModel& model, const QString& id);
// The one way a view opens a recorded or calendar meeting in the main
// window: a shown "ready" of the recorder goes back to idle, the people page
// closes, the meetings page is asked to open `id` (none: only the page), and
// the main window comes forward on it.
void openMeeting(AppModel& model, const std::optional<QString>& id);
// Closes the open meeting page, if one is open.
void closeOpenMeeting(AppModel& model);

} // namespace brx::meetings
