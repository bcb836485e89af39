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

} // namespace brx::connectors
