#pragma once

#include "model/records/ConnectionCredential.h"

#include <QCoro/QCoroTask>
#include <vector>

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
// This Mac's connections with their credentials, one per connected account
// or key: "google" per Google account, then "slack", "github", "linear",
// "cursor" for each that is connected.
QCoro::Task<std::vector<ConnectionCredential>> connectionCredentials(AppModel& model);

} // namespace brx::connectors
