// Sharing the one list through the service: the leases of the sources and
// the data graph.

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
bool AppModel::sharesListWithService() const {
    const Preferences& p = core().prefs();
    return hasSecret(Keychain::brenvixSession) && hasSecret(Keychain::brenvixRenewal) &&
           dataSharingAgreed() && p.dataSharingVersion && *p.dataSharingVersion >= kSharedListConsentVersion;
}

bool AppModel::mayReadSource(const QString& sourceKey) const {
    if (!sharesListWithService())
        return true;
    const TextMap<BrenvixServer::SourceLease>& leases = sync().sourceLeases();
    const auto it = leases.find(sourceKey);
    if (it == leases.end())
        return true;
    const BrenvixServer::SourceLease& lease = it->second;
    return lease.mine || !(lease.expiresAt > core().exactNow);
}

// Still missing: asking the service for the leases of the sources (at most
// once a minute unless forced, one request at a time) into `sourceLeases`.
QCoro::Task<void> AppModel::refreshSourceLeases(bool force) {
    Q_UNUSED(force);
    co_return;
}

// Still missing: pulling the data graph from the service.
QCoro::Task<void> AppModel::pullGraph() { co_return; }

// Still missing: reading from Slack the text of the shared list's Slack
// cards that lack it, once per message.
QCoro::Task<void> AppModel::readSharedSlackText() { co_return; }

// Still missing: pushing the data graph to the service.
QCoro::Task<void> AppModel::pushGraph() { co_return; }

} // namespace brx
