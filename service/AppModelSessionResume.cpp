#include "model/AppModel.h"
#include "model/FieldIds.h"
#include "model/SourcesState.h"
#include "service/ServiceSession.h"

#include "foundation/Keychain.h"

#include <QPointer>
#include <QScopeGuard>

namespace brx {

QCoro::Task<> AppModel::resumeBrenvixSession() {
    if (!hasSecret(Keychain::brenvixSession) || sources().renewingBrenvix) co_return;
    QPointer<AppModel> self(this);
    sources().renewingBrenvix = true;
    // Down again on every way out, a failure included.
    const auto done = qScopeGuard([self] {
        if (self) self->sources().renewingBrenvix = false;
    });
    QCoro::Task<> renewing = service::renewBrenvixSession(*this);
    co_await renewing;
    if (!self || !sources().brenvixLapsed) co_return;
    QCoro::Task<> recovering = service::recoverLapsedSession(*this);
    co_await recovering;
    // Still missing: checking the account with the service, and one more
    // recovery when that check fails.
}

} // namespace brx
