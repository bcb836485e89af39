#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Focuses the next card of the needs-you list a coding agent waits on, going
// round after the last; when none waits, the toast "No coding agent is
// waiting on you" (agents/NextAgent.cpp).
void showNextWaitingAgent(AppModel& model);

} // namespace brx::agents
