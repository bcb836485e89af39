// Delivering the send reports: the one-second tick's turn.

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
void AppModel::sendReportsTick() {
    if (!sync().sendReports || sync().sendReports->reports.empty() || sync().deliveringSendReports)
        return;
    if (!intervalHasPassed(sync().sendReportsTriedAt, core().exactNow, kSendReportsEvery))
        return;
    handOff(deliverSendReports(), "send reports");
}

// Still missing: delivering the pending send reports to the service and
// keeping the file of those not taken yet; until then nothing is delivered
// and the reports stay pending.
QCoro::Task<> AppModel::deliverSendReports() { co_return; }

} // namespace brx
