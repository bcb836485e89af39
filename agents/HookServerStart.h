#pragma once

// Keeping the hook server listening at the port the settings give
// (agents/HookServerStart.cpp).

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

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

// The status that says another user's program holds `port`.
QString portHeldByAnotherUserText(quint16 port);
// Who listens on loopback at `port`: the user id of the listener's owner, read
// through the agents' state's `listenerOwner` when it has one (tests give
// one), else from the system's table of sockets.
std::optional<uint> hookPortOwner(const AppModel& model, quint16 port);
// When our server is not the one listening at the settings' port and another
// user's program holds that port: the status that says so. Hooks written now
// would hand that program every request, so nothing is written. None when the
// port is ours, free, or held by a program of this user.
std::optional<QString> hookPortHeldByAnotherUser(const AppModel& model);
// The first port after the settings' one (at most 100 on) that nobody
// listens on and that 127.0.0.1 can be bound at just now; none when there is
// no such port.
std::optional<quint16> freeHookPort(const AppModel& model);

} // namespace brx::agents
