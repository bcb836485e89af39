// The service session's upkeep in the sync pass.

#include "service/ServiceSession.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: renewing the service session (one renewal at a time; a
// renewal under way is awaited instead of starting another; nothing without
// a stored "brenvix_session").
QCoro::Task<void> service::renewBrenvixSession(AppModel&) { co_return; }

// Still missing: recovering a lapsed service session from the stored
// renewal record, the account and the Google accounts.
QCoro::Task<void> service::recoverLapsedSession(AppModel&) { co_return; }

// Still missing: telling the service which connections this computer has
// (kept in `brenvixConnectionsReported`).
QCoro::Task<void> service::reportConnectionsToService(AppModel&) { co_return; }

} // namespace brx
