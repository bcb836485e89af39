/*
 * Decides whether graph sync may run now and keeps the retry state behind that decision.
 * graphSyncSession hands out the session token or nothing; the outcome of an attempt comes back
 * through noteGraphSyncWorked or noteGraphSyncFailed, which clear or set graphOffUntil in the
 * shared SyncState. The next graphSyncSession call reads that time, so a failure that is not
 * reported causes no pause.
 */
#include "service/GraphSyncGate.h"

#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/SyncState.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace brx {

namespace {

// The consent version from which graph sync may run.
constexpr qint64 kGraphConsentVersion = 2;
// The pause after the service said graph sync is not set up.
constexpr double kGraphNotSetUpPause = 86400;
constexpr double kGraphFirstPause = 60;
constexpr double kGraphLongestPause = 3600;

const ErrorSource& graphSyncSource() {
    static const ErrorSource source{ErrorSource::Kind::cloudSync, {}};
    return source;
}

} // namespace

std::optional<QString> service::graphSyncSession(const AppModel& model) {
    std::optional<QString> token = secret(model, Keychain::brenvixSession);
    if (!token)
        return std::nullopt;
    const Preferences& prefs = coreState(model).prefs();
    if (prefs.demoMode || !data::dataSharingAgreed(model))
        return std::nullopt;
    // An unset version counts as no consent, even when dataSharingAgreed holds.
    if (!prefs.dataSharingVersion || *prefs.dataSharingVersion < kGraphConsentVersion)
        return std::nullopt;
    const std::optional<Timestamp>& offUntil = syncState(model).graphOffUntil;
    if (offUntil && coreState(model).exactNow < *offUntil) return std::nullopt;
    return token;
}

void service::noteGraphSyncWorked(AppModel& model) {
    SyncState& sync = syncState(model);
    // Back to zero, so the next failure starts again at the 60 s pause.
    sync.graphFailures = 0;
    sync.graphOffUntil = std::nullopt;
    sync.setSyncProblem(std::nullopt);
    recordHealth(model, graphSyncSource(), kDistantFuture);
}

double service::graphSyncPause(qint64 failures) {
    // The first failure gives k = 0 and 60 s, the second 120 s, the sixth 1920 s; the seventh
    // would give 3840 s and is held at 3600 s. A count of zero or less is treated like the first.
    const qint64 k = std::max<qint64>(failures - 1, 0);
    // 60 * 2^6 is past the longest pause already.
    return std::min(kGraphLongestPause, kGraphFirstPause * std::ldexp(1.0, int(std::min<qint64>(k, 16))));
}

void service::noteGraphSyncFailed(AppModel& model, const RequestError& error) {
    SyncState& sync = syncState(model);
    sync.graphBodies.cards.clear();
    sync.graphBodies.endings.clear();
    const Timestamp now = coreState(model).exactNow;
    if (service::isServiceNotSetUp(error)) {
        sync.graphOffUntil = now + kGraphNotSetUpPause;
        // The failure count and a problem set earlier stay as they were.
        return;
    }
    sync.graphFailures += 1;
    sync.graphOffUntil = now + service::graphSyncPause(sync.graphFailures);
    const QString reason = describe(error);
    // Read before setSyncProblem replaces the old problem, or its start would be lost.
    const Timestamp since = sync.syncProblem() ? sync.syncProblem()->since : now;
    sync.setSyncProblem(SyncProblem{since, reason});
    recordFailure(model, graphSyncSource(), reason);
}

bool service::isServiceNotSetUp(const RequestError& error) {
    const APIError* api = std::get_if<APIError>(&error);
    if (!api || api->kind != APIError::Kind::http || api->service != u"Brenvix" || api->status != 503)
        return false;
    const std::expected<JSONValue, DecodeError> body = JSONValue::parse(api->body.toUtf8());
    // A 503 whose body is not a JSON object is an ordinary failure and gets the doubling pause.
    if (!body || !body->asObject())
        return false;
    const JSONValue* member = body->find(QStringLiteral("error"));
    return member && member->asString() == QStringLiteral("not_set_up");
}

} // namespace brx
