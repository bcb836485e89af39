#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::connectors {

// The service start's step for the connectors: the signed-in recipes found
// from the keyring alone (no network call), then the reminders' state and
// the Drive accounts.
QCoro::Task<> startConnectors(AppModel& model);
// The recipes' sign-ins the keyring could not give before, read again: each
// found now counts as connected.
QCoro::Task<> readConnectorSignInsAgain(AppModel& model);

} // namespace brx::connectors
