#include "tests/support/ModelEnv.h"

#include "service/GoogleAuth.h"
#include "google/GoogleConnect.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"

#include <qcoro/qcorotask.h>

namespace brx::test {

ModelWorld::ModelWorld(QString f) {
    if (!f.isEmpty())
        folder = std::move(f);
}

AppModel::Env ModelWorld::env() {
    AppModel::Env e;
    e.folder = folder;
    e.clock = &clock;
    return e;
}

AppModel::Env modelEnv(const QString& folder) {
    static FakeClock shared;
    AppModel::Env e;
    if (!folder.isEmpty())
        e.folder = folder;
    e.clock = &shared;
    return e;
}

void setNow(AppModel& model, Timestamp t) {
    model.core().exactNow = t;
    model.core().setShownNow(t);
    model.core().setNowMinute(t.flooredToMinute());
}

void quietTaskBeats(AppModel& model, bool tickToo) {
    const auto nothing = [](AppModel&) -> QCoro::Task<> { co_return; };
    model.taskBeats.menuBarCheck = nothing;
    model.taskBeats.serviceStart = nothing;
    model.taskBeats.syncPass = nothing;
    model.taskBeats.trackers = nothing;
    if (tickToo)
        model.taskBeats.tick = nothing;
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
