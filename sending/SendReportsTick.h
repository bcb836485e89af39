#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Send reports (sending/SendReportsTick.cpp): while reports wait and
// none is being delivered, delivers them when the last try is 30 s or more
// ago.
void sendReportsTick(AppModel& model);
QCoro::Task<> deliverSendReports(AppModel& model);

} // namespace brx::sending
