#pragma once

// Whether meeting notes are on: the user-defaults gate of the meeting notes
// controls and the user's own setting.

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// The user-defaults key that gates the meeting notes controls; read afresh
// on each use, never written.
inline constexpr const char* kMeetingNotesPreviewKey = "BrenvixMeetingNotesPreview";
bool meetingNotesPreview(const AppModel& model);
// The gate and the setting both on.
bool meetingNotesOn(const AppModel& model);

} // namespace brx::meetings
