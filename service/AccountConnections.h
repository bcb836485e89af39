#pragma once

// This computer's connections as reported to the service account, and the
// connections other computers of the account keep that this one lacks.

#include "model/records/BrenvixAccount.h"
#include "model/records/ConnectionReport.h"

#include <QCoro/QCoroTask>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// This computer's connections: each Google account with an address, Slack, GitHub,
// Linear and Granola, sorted by provider, then by external id.
std::vector<ConnectionReport> brenvixConnectionReports(const AppModel& model);

// Reports the list when it differs from the one the service last took
// (`brenvixConnectionsReported`); nothing without a renewal record or in demo
// mode. A failure is silent: the next cycle sends the list again.
QCoro::Task<void> reportBrenvixConnections(AppModel& model);

// The account's connections that another computer reported and this one
// has not connected, each key (provider and external id) once, in the account's
// order.
std::vector<BrenvixAccount::Connection> connectionsFromOtherMacs(const AppModel& model);

// A connection of `provider` can be connected on this computer: "google",
// "granola", "slack", "github" and "linear". A connection of another kind is
// listed without "Connect here", since pressing it would do nothing.
bool connectsHere(const QString& provider);

} // namespace brx::service
