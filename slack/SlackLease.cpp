#include "slack/SlackLease.h"

#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/TickGate.h"
#include "model/records/BrenvixSession.h"
#include "service/BrenvixServer.h"
#include "service/CrossMacSync.h"
#include "service/ServiceSession.h"
#include "slack/SlackCatchUp.h"

#include <QLoggingCategory>
#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

Q_LOGGING_CATEGORY(lcSlackLease, "brenvix.slack.lease")

namespace {

constexpr double kSlackLeaseEvery = 60; // seconds
// How long the service's last answer stands in for one it cannot give. Long
// enough to ride out a short outage without opening a second socket beside
// the holder's; short enough that a holder that went off (asleep, shut down)
// while the service is down does not keep Slack from this computer for the
// whole outage.
constexpr double kKeptAnswerFor = 300; // seconds
// The user counts as at this computer when the last input was this recent.
constexpr double kActiveInput = 90;

bool hasServiceSession(const AppModel& model) { return BrenvixSession::Renewal::loadStored(model).has_value(); }

// The gates the check and the tick share: a Slack identity, no demo mode, a
// minute since the last ask and a service session.
bool leaseCheckDue(const AppModel& model) {
    return sourcesState(model).slackIdentity && !coreState(model).prefs().demoMode &&
           intervalHasPassed(sourcesState(model).slackLeaseCheckedAt, coreState(model).exactNow,
                             kSlackLeaseEvery) &&
           hasServiceSession(model);
}

// The user is at this computer, or an agent's question relayed to Slack
// waits on an answer.
bool isActive(const AppModel& model) {
    const auto& idle = agentsState(model).secondsIdle;
    return (idle && idle() < kActiveInput) || hasOpenAgentRelay(model);
}

// Sets `slackHeldBy` from an answer about `teamId`, unless the Slack
// identity names another workspace by now.
void noteHolder(AppModel& model, const QString& teamId, std::optional<QString> holder) {
    const auto& identity = sourcesState(model).slackIdentity;
    if (identity && identity->teamId == teamId) sourcesState(model).setSlackHeldBy(std::move(holder));
}

} // namespace

QCoro::Task<void> slack::checkSlackLease(AppModel& model) {
    if (!leaseCheckDue(model))
        co_return;
    ModelPointer self(&model);
    const QString teamId = sourcesState(model).slackIdentity->teamId;
    QCoro::Task<bool> asking = holdsSlackLease(model, teamId);
    const bool held = co_await std::move(asking);
    if (!self)
        co_return;
    const auto& identity = sourcesState(model).slackIdentity;
    if (!identity || identity->teamId != teamId)
        co_return;
    if (held) {
        if (!sourcesState(model).slackHolding) runStep(appWiring().restartSlackAfterLease, model);
        co_return;
    }
    if (sourcesState(model).slackHolding) stopSlackSocket(model);
    noteSlackHeard(model, std::nullopt, false);
}

void slack::slackLeaseTick(AppModel& model) {
    if (leaseCheckDue(model))
        handOff(slack::checkSlackLease(model), "Slack lease");
}

QCoro::Task<bool> slack::holdsSlackLease(AppModel& model, QString teamId) {
    if (!hasServiceSession(model) || coreState(model).prefs().demoMode) {
        sourcesState(model).setSlackHeldBy(std::nullopt);
        co_return true;
    }
    // Taken before the call: the cycle and the tick never ask twice a minute.
    sourcesState(model).slackLeaseCheckedAt = coreState(model).exactNow;
    ModelPointer self(&model);

    if (service::sharesListWithService(model)) {
        const QString key = QStringLiteral("slack:") + teamId;
        QCoro::Task<void> refresh =
            service::refreshSourceLeases(model, !syncState(model).sourceLeases().contains(key));
        co_await std::move(refresh);
        if (!self)
            co_return false;
        noteHolder(model, teamId, service::leaseHolderName(model, key));
        co_return service::mayReadSource(model, key);
    }

    QCoro::Task<void> renewal = service::renewBrenvixSession(model);
    co_await std::move(renewal);
    if (!self)
        co_return false;
    const bool active = isActive(model);
    const BrenvixServer server = sourcesState(model).brenvixServer;
    QCoro::Task<BrenvixServer::Result<BrenvixServer::SlackLease>> call =
        server.slackLease(service::serviceHttp(model), teamId, active, service::storedSessionToken(model));
    const BrenvixServer::Result<BrenvixServer::SlackLease> answer = co_await std::move(call);
    if (!self)
        co_return false;
    TextMap<SourceLease>& kept = sourcesState(model).slackLeaseKept;
    if (answer) {
        // Who holds it, and until when that answer may stand in for one the
        // service cannot give.
        kept[teamId] = SourceLease{answer->mine, answer->holder, coreState(model).exactNow + kKeptAnswerFor, false};
        noteHolder(model, teamId, answer->mine ? std::nullopt : std::optional<QString>(answer->holder));
        co_return answer->mine;
    }
    qCInfo(lcSlackLease).noquote() << "couldn't ask the Slack lease:" << describeForLog(answer.error());
    // A recent answer stands while the service cannot give one: failing open
    // beside a holder would open a second socket, and Slack hands each event
    // to one socket only, so each computer would miss part of them. A
    // workspace never answered for, or answered for five minutes ago or
    // more, counts as held here.
    const auto last = kept.find(teamId);
    if (last != kept.end() && last->second.expiresAt > coreState(model).exactNow) {
        noteHolder(model, teamId, last->second.mine ? std::nullopt : last->second.holder);
        co_return last->second.mine;
    }
    noteHolder(model, teamId, std::nullopt);
    co_return true;
}

void slack::endSlackConnection(AppModel& model) {
    auto& sources = sourcesState(model);
    if (sources.slackTask)
        sources.slackTask->cancel();
    sources.slackTask.reset();
    sources.slackHolding = false;
    sources.slackCatchUpRetryAt.reset();
    sources.slackCatchUpTries = 0;
}

void slack::stopSlackSocket(AppModel& model) {
    endSlackConnection(model);
    sourcesState(model).setSlackStatus(slackHeldElsewhereStatus(model));
}

QString slack::slackHeldElsewhereStatus(const AppModel& model) {
    return QStringLiteral("Connected on ") +
           sourcesState(model).slackHeldBy().value_or(QStringLiteral("another computer"));
}

} // namespace brx
