#include "trackers/CustomerReportIntake.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: joining a customer's report into an open fix; until it
// exists no card joins one.
QCoro::Task<bool> trackers::joinCustomerReport(AppModel&, Loop) { co_return false; }

// Still missing: starting a fix on its own for a reported problem; until it
// exists nothing starts.
QCoro::Task<void> trackers::autoStartFixFor(AppModel&, QString) { co_return; }

} // namespace brx
