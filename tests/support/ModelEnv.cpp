/*
 * Builds the environments and Google accounts that model tests start from, and adjusts a model
 * that already exists by writing to its state and task parts in place. The account builders stack:
 * the plain one sets the email, the model-bound one swaps in an authorisation made from the model,
 * and the signed-in one adds a token of its own.
 */
#include "tests/support/ModelEnv.h"
#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"

#include "service/GoogleAuth.h"
#include "google/GoogleConnect.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"

#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::test {

ModelWorld::ModelWorld(QString f) {
    // An empty name leaves `folder` unset instead of holding an empty path.
    if (!f.isEmpty())
        folder = std::move(f);
}

AppModelEnv ModelWorld::env() {
    AppModelEnv e;
    e.folder = folder;
    // The environment points into this world, so the world must outlive whatever uses it.
    e.clock = &clock;
    return e;
}

AppModelEnv modelEnv(const QString& folder) {
    static FakeClock shared;
    AppModelEnv e;
    if (!folder.isEmpty())
        e.folder = folder;
    e.clock = &shared;
    return e;
}

void setNow(AppModel& model, Timestamp t) {
    // Only the model's own fields move, not the environment's fake clock; 10:07:42 gives the
    // minute 10:07:00.
    coreState(model).exactNow = t;
    coreState(model).setShownNow(t);
    coreState(model).setNowMinute(t.flooredToMinute());
}

void quietTaskBeats(AppModel& model, bool tickToo) {
    // Captures nothing, so a coroutine started from a stored copy has no captured state to
    // outlive.
    const auto nothing = [](AppModel&) -> QCoro::Task<> { co_return; };
    taskBeats(model).menuBarCheck = nothing;
    taskBeats(model).serviceStart = nothing;
    taskBeats(model).syncPass = nothing;
    taskBeats(model).trackers = nothing;
    if (tickToo) taskBeats(model).tick = nothing;
}

GoogleAccount googleAccount(const QString& email, bool withTokens) {
    GoogleAccount a;
    a.email = email;
    if (withTokens)
        a.auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh")});
    return a;
}

GoogleAccount googleAccount(const AppModel& model, const QString& email, bool withTokens) {
    GoogleAccount a = googleAccount(email, false);
    // Replaces the authorisation, so tokens must be set after this; any set earlier would be lost
    // with the old one.
    a.auth = google::makeGoogleAuth(model);
    a.auth->paced = false;
    if (withTokens)
        a.auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh")});
    return a;
}

GoogleAccount signedInGoogleAccount(const AppModel& model, const QString& email) {
    GoogleAccount a = googleAccount(model, email, false);
    a.auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access:") + email, QStringLiteral("refresh"), std::nullopt,
                                         std::nullopt});
    return a;
}

} // namespace brx::test
