// Delivering the send reports: the one-second tick's turn.

#include "sending/SendReportsTick.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/SyncState.h"

#include "model/TickGate.h"

namespace brx {

namespace {

constexpr double kSendReportsEvery = 30; // seconds

} // namespace

// The delivery keeps `sendReportsTriedAt` and `deliveringSendReports`.
void sending::sendReportsTick(AppModel& model) {
    if (!model.sync().sendReports || model.sync().sendReports->reports.empty() ||
        model.sync().deliveringSendReports)
        return;
    if (!intervalHasPassed(model.sync().sendReportsTriedAt, model.core().exactNow, kSendReportsEvery))
        return;
    handOff(sending::deliverSendReports(model), "send reports");
}

// Still missing: delivering the pending send reports to the service and
// keeping the file of those not taken yet; until then nothing is delivered
// and the reports stay pending.
QCoro::Task<> sending::deliverSendReports(AppModel&) { co_return; }

} // namespace brx
