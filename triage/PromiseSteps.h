#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Promises (triage/StandIns.cpp).
QCoro::Task<void> planPromises(AppModel& model);

} // namespace brx::triage
