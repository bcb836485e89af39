// Meetings that moved on the calendar.

#include "model/AppModel.h"

namespace brx {

// Still missing: telling which meetings moved since they were last seen;
// until then none did.
std::vector<Meeting> AppModel::findMeetingMoves(const std::vector<Meeting>& meetings,
                                                const std::vector<Meeting>& weekMeetings) const {
    Q_UNUSED(meetings);
    Q_UNUSED(weekMeetings);
    return {};
}

// Still missing: recording the moves found in `meetingMoves`.
void AppModel::applyMeetingMoves(const std::vector<Meeting>& moved) { Q_UNUSED(moved); }

} // namespace brx
