#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::connectors {

// Connections and connectors (connectors/ConnectionSync.cpp).
// True when this Mac may read Google: the list is not shared, or it holds
// the lease of the first of the accounts' lowercased addresses in
// ascending order (true when no account has an address).
bool mayReadGoogle(const AppModel& model);
QCoro::Task<void> syncConnections(AppModel& model, bool force);
QCoro::Task<void> readConnectors(AppModel& model);

} // namespace brx::connectors
