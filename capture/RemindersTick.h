#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// Reminders tied to a person (capture/StandIns.cpp).
void remindersTick(AppModel& model);

} // namespace brx::capture
