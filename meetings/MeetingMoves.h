#pragma once

#include "model/records/Meeting.h"

#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// Meeting moves (meetings/MeetingMoves.cpp): the meetings that
// moved, and recording them.
std::vector<Meeting> findMeetingMoves(const AppModel& model, const std::vector<Meeting>& meetings,
                                      const std::vector<Meeting>& weekMeetings);
void applyMeetingMoves(AppModel& model, const std::vector<Meeting>& moved);

} // namespace brx::meetings
