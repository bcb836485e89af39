// The connection sync with the service, the to-do connectors, and whether
// this computer reads Google for the shared list.

#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/FieldIds.h"
#include "model/SourcesState.h"

#include <algorithm>

namespace brx {

bool AppModel::mayReadGoogle() const {
    if (!sharesListWithService())
        return true;
    std::optional<QString> first;
    for (const GoogleAccount& account : sources().googleAccounts()) {
        if (!account.email)
            continue;
        const QString address = lowercased(*account.email);
        if (!first || address < *first)
            first = address;
    }
    return !first || mayReadSource(QStringLiteral("google:") + *first);
}

// Still missing: the connection sync with the service (at most every
// 300 seconds unless forced).
QCoro::Task<void> AppModel::syncConnections(bool force) {
    Q_UNUSED(force);
    co_return;
}

// Still missing: reading the connected to-do connectors.
QCoro::Task<void> AppModel::readConnectors() { co_return; }

} // namespace brx
