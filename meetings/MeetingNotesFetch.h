#pragma once

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::meetings {

// When the item refers to a meeting whose notes are not held yet, starts
// fetching them through the meeting-notes connection and returns at once;
// otherwise does nothing.
void fetchMeetingNotes(AppModel& model, const Loop& item);

} // namespace brx::meetings
