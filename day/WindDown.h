#pragma once

// Ending the work day by hand, or taking the end back.

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Flips whether today's work day counts as ended. The clock says it is ended
// from today's end-of-day time on; the flip keeps an override for today only
// where it differs from the clock, and passing the end of the day by hand
// notes the day's end-of-day note as done.
void toggleWindDown(AppModel& model);

} // namespace brx::sending
