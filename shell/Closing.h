#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The next-agent hot key: closes the window's overlays, shows the next coding
// agent waiting on the user (or the toast saying none waits) and brings the
// main window forward.
void nextAgentFromHotKey(AppModel& model);
// The ask hot key went down (true) or up (false): the shared ask starts
// listening for this model, or takes the release.
void askFromHotKey(AppModel& model, bool down);

} // namespace brx::list
