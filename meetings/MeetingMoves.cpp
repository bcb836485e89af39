// Meetings that moved on the calendar.

#include "meetings/MeetingMoves.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: telling which meetings moved since they were last seen;
// until then none did.
std::vector<Meeting> meetings::findMeetingMoves(const AppModel&, const std::vector<Meeting>& meetings,
                                                const std::vector<Meeting>& weekMeetings) {
    Q_UNUSED(meetings);
    Q_UNUSED(weekMeetings);
    return {};
}

// Still missing: recording the moves found in `meetingMoves`.
void meetings::applyMeetingMoves(AppModel&, const std::vector<Meeting>& moved) { Q_UNUSED(moved); }

} // namespace brx
