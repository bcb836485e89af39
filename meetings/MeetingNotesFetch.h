#pragma once

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::meetings {

// Starts reading the meeting notes about the item's person (as
// meetings/MeetingNotesRead.h does) and returns at once.
void fetchMeetingNotes(AppModel& model, const Loop& item);

} // namespace brx::meetings
