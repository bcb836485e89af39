#include "connectors/KeepConnections.h"

#include "connectors/ConnectionSync.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SyncState.h"
#include "model/records/BrenvixSession.h"
#include "service/PendingAccountChanges.h"

#include <QPointer>

namespace brx {

QCoro::Task<void> connectors::setKeepsConnections(AppModel& model, bool keeps) {
    model.core().mutatePrefs([&](Preferences& p) { p.keepsConnections = keeps; });
    model.savePrefs();
    model.sync().connectionSync = ConnectionSyncState{};
    model.sync().connectionsSyncedAt = std::nullopt;
    QPointer<AppModel> self(&model);
    if (keeps) {
        co_await connectors::syncConnections(model, true);
    } else if (BrenvixSession::Renewal::loadStored(model)) {
        co_await service::eraseAccountVault(model);
    }
    if (self) self->scheduleSave();
}

} // namespace brx
