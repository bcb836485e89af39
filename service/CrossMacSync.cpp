// Sharing the one list through the service: the leases of the sources and
// the data graph.

#include "service/CrossMacSync.h"

#include "data/DataSharing.h"
#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/SyncState.h"

namespace brx {

namespace {

// The service's first consent version under which the list is shared.
constexpr qint64 kSharedListConsentVersion = 4;

} // namespace

// Still missing: matching the stored renewal record against the live
// session; until sessions are kept, a stored session with a stored renewal
// counts as live and matching.
bool service::sharesListWithService(const AppModel& model) {
    const Preferences& p = model.core().prefs();
    return model.hasSecret(Keychain::brenvixSession) && model.hasSecret(Keychain::brenvixRenewal) &&
           data::dataSharingAgreed(model) && p.dataSharingVersion &&
           *p.dataSharingVersion >= kSharedListConsentVersion;
}

bool service::mayReadSource(const AppModel& model, const QString& sourceKey) {
    if (!service::sharesListWithService(model))
        return true;
    const TextMap<BrenvixServer::SourceLease>& leases = model.sync().sourceLeases();
    const auto it = leases.find(sourceKey);
    if (it == leases.end())
        return true;
    const BrenvixServer::SourceLease& lease = it->second;
    return lease.mine || !(lease.expiresAt > model.core().exactNow);
}

// Still missing: asking the service for the leases of the sources (at most
// once a minute unless forced, one request at a time) into `sourceLeases`.
QCoro::Task<void> service::refreshSourceLeases(AppModel&, bool force) {
    Q_UNUSED(force);
    co_return;
}

// Still missing: pulling the data graph from the service.
QCoro::Task<void> service::pullGraph(AppModel&) { co_return; }

// Still missing: reading from Slack the text of the shared list's Slack
// cards that lack it, once per message.
QCoro::Task<void> service::readSharedSlackText(AppModel&) { co_return; }

// Still missing: pushing the data graph to the service.
QCoro::Task<void> service::pushGraph(AppModel&) { co_return; }

} // namespace brx
