#pragma once

// What the start of the model and a change of the settings start or stop in
// this area (meetings/StandIns.cpp).

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// Connects the meeting reminder, and starts or stops live note taking, as
// the settings say.
void startMeetingReminder(AppModel& model);
void startNoteTakingWatch(AppModel& model);

} // namespace brx::meetings
