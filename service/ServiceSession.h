#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// The service session (service/ServiceSession.cpp).
QCoro::Task<void> renewBrenvixSession(AppModel& model);
QCoro::Task<void> recoverLapsedSession(AppModel& model);
QCoro::Task<void> reportConnectionsToService(AppModel& model);

} // namespace brx::service
