#pragma once

// A service session stored on a served model: an access token and, unless
// left out, a renewal record that runs out in an hour.

#include "foundation/Keychain.h"
#include "model/records/BrenvixSession.h"
#include "service/ServiceSession.h"

#include "model/ModelSecrets.h"
#include "tests/support/ServedModel.h"

namespace brx::test {

inline void storeServiceSession(ServedModelWithSecrets& w, const QString& account = QStringLiteral("acc"),
                                bool withRenewal = true, const QString& token = QStringLiteral("ACCESS")) {
    if (withRenewal) {
        BrenvixSession::Renewal r;
        r.refreshToken = QStringLiteral("REFRESH");
        r.expiresAt = w.world.clock.now() + 3600;
        r.accountID = account;
        r.signInEmails = {QStringLiteral("a@x.com")};
        service::saveBrenvixRenewal(*w.model, r);
    }
    saveSecret(*w.model, token, Keychain::brenvixSession);
}

} // namespace brx::test
