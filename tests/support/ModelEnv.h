#pragma once

#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/ModelParts.h"
#include "model/records/GoogleAccount.h"
#include "tests/support/FakeClock.h"

#include <QString>
#include <optional>

namespace brx::test {

// The surroundings of an app model under test: a fake clock, and the data
// folder `folder` when one is given (nothing is saved without one).
struct ModelWorld {
    explicit ModelWorld(QString folder = {});
    FakeClock clock;
    std::optional<QString> folder;
    AppModelEnv env();
};

// An environment with a fake clock shared by the whole test program and no
// folder: for tests that only read and change fields.
AppModelEnv modelEnv(const QString& folder = {});

// Puts every clock of the model at `t`: the exact time, the shown time and
// the shown minute.
void setNow(AppModel& model, Timestamp t);

// The long-running tasks do nothing when they beat (they have their own
// tests); the one-second tick still runs unless `tickToo`.
void quietTaskBeats(AppModel& model, bool tickToo = false);

// A connected Google account for `email`; `withTokens` signs it in with an
// authorisation that reaches no Google.
GoogleAccount googleAccount(const QString& email, bool withTokens = false);
// The same, with an authorisation wired to `model`'s HTTP client, clock and
// Google addresses (so its requests reach the fake Google), unpaced.
GoogleAccount googleAccount(const AppModel& model, const QString& email, bool withTokens = false);
// The same, signed in with the access token "access:" + email, so that a
// fake server tells the accounts apart by their Authorization header.
GoogleAccount signedInGoogleAccount(const AppModel& model, const QString& email);

} // namespace brx::test
