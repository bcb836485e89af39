#pragma once

// Keeping the hook server listening at the port the settings give
// (agents/HookServerStart.cpp).

#include <functional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Starts the hook server on 127.0.0.1 at `hookPort` with the local routes
// as its handler, and keeps it there: a change of the port starts it again
// on the new one, and a port that another program of this user holds (such
// as an earlier copy of the app on its way out) is tried again every minute.
// A port another user's program holds is never tried again: that program
// gets what the agents send, so the status says so. `whenListening` runs
// after each start that listens. Once per model; a second call only runs a
// start when the server is not listening.
void keepHookServer(AppModel& model, std::function<void(AppModel&)> whenListening = {});

} // namespace brx::agents
