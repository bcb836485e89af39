/*
 * Stores the choice, resets the connection sync's state, then runs a full sync or erases the
 * account's vault.
 */
#include "connectors/KeepConnections.h"

#include "connectors/ConnectionSync.h"
#include "model/CoreState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"
#include "model/records/BrenvixSession.h"
#include "service/PendingAccountChanges.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

QCoro::Task<void> connectors::setKeepsConnections(AppModel& model, bool keeps) {
    coreState(model).mutatePrefs([&](Preferences& p) { p.keepsConnections = keeps; });
    savePrefs(model);
    syncState(model).connectionSync = ConnectionSyncState{};
    syncState(model).connectionsSyncedAt = std::nullopt;
    // The model may be destroyed while either call below is awaited, so the last save goes through
    // this guarded pointer, which turns null then.
    ModelPointer self(&model);
    if (keeps) {
        co_await connectors::syncConnections(model, true);
    } else if (BrenvixSession::Renewal::loadStored(model)) {
        co_await service::eraseAccountVault(model);
    }
    if (self) scheduleSave(*self);
}

} // namespace brx
