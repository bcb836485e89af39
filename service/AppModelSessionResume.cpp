#include "model/AppModel.h"

#include "foundation/Keychain.h"

#include <QPointer>

namespace brx {

QCoro::Task<> AppModel::resumeBrenvixSession() {
    const auto it = secrets().find(QString(Keychain::brenvixSession));
    if (it == secrets().end() || it->second.isEmpty() || renewingBrenvix) co_return;
    QPointer<AppModel> self(this);
    renewingBrenvix = true;
    co_await renewBrenvixSession();
    if (!self) co_return;
    if (brenvixLapsed) co_await recoverLapsedSession();
    if (!self) co_return;
    // Still missing: checking the account with the service, and one more
    // recovery when that check fails.
    renewingBrenvix = false;
}

} // namespace brx
