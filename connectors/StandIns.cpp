// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "connectors/ConnectorWrites.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcConnectorWrites, "brenvix.connectors")

} // namespace

// Still missing: the writes to user-added connectors (their service call and
// the queue of one write per item). Until then nothing is written and the
// write counts as not taken.
QCoro::Task<bool> connectors::writeConnectorItem(AppModel&, ConnectorRef, bool) {
    qCInfo(lcConnectorWrites) << "Brenvix: writing to a connector is not built yet";
    co_return false;
}

} // namespace brx
