// Sharing the one list through the service: the leases of the sources and
// the data graph.

#include "service/CrossMacSync.h"

#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/TaskHandle.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelServices.h"
#include "model/SourceFreshness.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/TickGate.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Moment.h"
#include "model/records/SlackIdentity.h"
#include "service/BrenvixServer.h"
#include "service/GraphMergeSlackText.h"
#include "service/ServiceSession.h"

#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The user counts as here when the last input was this recent.
constexpr double kActiveInput = 90;
// The most scopes one request carries.
constexpr std::size_t kMostScopes = 16;
// How long the service's own reading of a mailbox counts as a lease.
constexpr double kServerReadSeconds = 150;

// One refresh: the work of the task `handle` stands for.
QCoro::Task<void> requestLeases(ModelPointer self, TaskHandle handle, std::vector<QString> scopes,
                               TextList mailboxes) {
    // The guard runs on every way out, so a waiter in refreshSourceLeases is released after a
    // failure too. The request kept in the state is dropped only if it is still this one, so a
    // later request is not cleared by mistake.
    const auto done = qScopeGuard([self, handle]() mutable {
        if (self && syncState(*self).leasesRequest == handle) syncState(*self).leasesRequest.reset();
        handle.markFinished();
    });
    co_await service::renewBrenvixSession(*self);
    if (!self)
        co_return;
    // Read after the renewal, so that the requests below carry the token it may have stored.
    const std::optional<QString> token = secret(*self, Keychain::brenvixSession);
    if (!token)
        co_return;
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    HttpClient& http = service::serviceHttp(*self);
    const Timestamp now = coreState(*self).exactNow;
    // Input 89 seconds ago counts as active and 90 does not, unless an agent relay is open.
    // `secondsIdle` is tested before it is called because it may be unset.
    const bool active = (agentsState(*self).secondsIdle && agentsState(*self).secondsIdle() < kActiveInput) ||
                        hasOpenAgentRelay(*self);
    std::map<QString, BrenvixServer::SourceLease> leases;
    if (!scopes.empty()) {
        BrenvixServer::Result<std::map<QString, BrenvixServer::SourceLease>> answer =
            co_await server.leases(http, scopes, active, *token, now);
        if (!self)
            co_return;
        // Leaving before setSourceLeases keeps the leases of the last good answer; they run out at
        // their own expiry times.
        if (!answer) {
            qCInfo(lcTasks).noquote() << "couldn't read the source leases:" << describe(answer.error());
            co_return;
        }
        leases = std::move(*answer);
    }
    if (!mailboxes.empty()) {
        BrenvixServer::Result<std::vector<QString>> reads = co_await server.serverReads(http, *token);
        if (!self)
            co_return;
        // A failure here also discards the leases just read, so the stored map never mixes a fresh
        // half with a missing one.
        if (!reads) {
            qCInfo(lcTasks).noquote() << "couldn't read the sources the service reads:" << describe(reads.error());
            co_return;
        }
        // Expiry counts from `now`, taken before the requests: started at second 1000, the lease
        // runs to 1150 however long the answers took.
        leases = service::withServerReadLeases(std::move(leases), *reads, mailboxes, now + kServerReadSeconds);
    }
    syncState(*self).setSourceLeases(TextMap<BrenvixServer::SourceLease>(leases.begin(), leases.end()));
}

} // namespace

bool service::sharesListWithService(const AppModel& model) { return brx::sharesListWithService(model); }

// Answers yes unless another holder's lease is known and still running. With sharing off, or for a
// source with no lease, nothing holds this computer back. A lease that expires exactly now has
// already run out.
bool service::mayReadSource(const AppModel& model, const QString& sourceKey) {
    if (!service::sharesListWithService(model))
        return true;
    const TextMap<BrenvixServer::SourceLease>& leases = syncState(model).sourceLeases();
    const auto it = leases.find(sourceKey);
    if (it == leases.end())
        return true;
    const BrenvixServer::SourceLease& lease = it->second;
    return lease.mine || !(lease.expiresAt > coreState(model).exactNow);
}

std::optional<QString> service::leaseHolderName(const AppModel& model, const QString& sourceKey) {
    if (service::mayReadSource(model, sourceKey))
        return std::nullopt;
    // `at` throws for a missing key, but mayReadSource answers false only after finding one, so
    // the key is there.
    const std::optional<QString>& holder = syncState(model).sourceLeases().at(sourceKey).holder;
    return holder && !holder->isEmpty() ? *holder : QStringLiteral("another computer");
}

// Order matters: refreshSourceLeases may cut the list at its end, so the mailboxes come first and
// `holds` last.
std::vector<QString> service::wantedLeaseKeys(const AppModel& model) {
    std::vector<QString> scopes;
    bool anyGoogle = false;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        anyGoogle = true;
        if (account.email && !account.email->isEmpty())
            scopes.push_back(QStringLiteral("google:") + account.email->toLower());
    }
    if (const std::optional<SlackIdentity>& slack = sourcesState(model).slackIdentity)
        scopes.push_back(QStringLiteral("slack:") + slack->teamId);
    if (hasSecret(model, Keychain::githubToken)) scopes.push_back(QStringLiteral("github"));
    if (hasSecret(model, Keychain::linearApiKey)) scopes.push_back(QStringLiteral("linear"));
    if (dayState(model).granolaConnected()) scopes.push_back(QStringLiteral("granola"));
    if (anyGoogle)
        scopes.push_back(QStringLiteral("holds"));
    return scopes;
}

std::map<QString, BrenvixServer::SourceLease>
service::withServerReadLeases(std::map<QString, BrenvixServer::SourceLease> leases,
                              const std::vector<QString>& serverReads, const TextList& addresses, Timestamp expiresAt) {
    for (const QString& address : addresses) {
        const QString scope = QStringLiteral("google:") + address.toLower();
        if (leases.contains(scope))
            continue;
        const bool read = std::ranges::any_of(serverReads, [&](const QString& s) { return s.toLower() == scope; });
        // Built as not mine and held by the service, so mayReadSource refuses the mailbox until
        // `expiresAt` and serviceHoldsLease reports it.
        if (read)
            leases[scope] = BrenvixServer::SourceLease{false, QStringLiteral("Brenvix"), expiresAt, true};
    }
    return leases;
}

QCoro::Task<void> service::refreshSourceLeases(AppModel& model, bool force) {
    ModelPointer self(&model);
    if (const std::optional<TaskHandle>& running = syncState(model).leasesRequest;
        running && running->isRunning()) {
        // Copied, because the request's guard resets the state's optional when it ends, which
        // would leave `running` referring to an empty value during the wait.
        const TaskHandle shared = *running;
        co_await shared.finished();
        // A forced refresh asks again once the running one ends, sooner
        // than the pacing would.
        if (!self || !force)
            co_return;
    }
    if (!service::sharesListWithService(model)) {
        if (!syncState(model).sourceLeases().empty()) syncState(model).setSourceLeases({});
        co_return;
    }
    const Timestamp now = coreState(model).exactNow;
    if (!force && !intervalHasPassed(syncState(model).leasesCheckedAt, now, service::kLeasesEvery)) co_return;
    std::vector<QString> scopes = service::wantedLeaseKeys(model);
    // Example: 15 mailboxes, Slack, GitHub and `holds` make 18 keys; the first 16 stay, which are
    // the mailboxes and Slack.
    if (scopes.size() > kMostScopes)
        scopes.resize(kMostScopes);
    const TextList mailboxes = coreState(model).prefs().serverGmail;
    if (scopes.empty() && mailboxes.empty())
        co_return;
    // Set before the request goes out, so one that fails is paced like one that succeeds.
    syncState(model).leasesCheckedAt = now;
    const TaskHandle handle;
    // Stored before the work is handed off, so that other callers join this request and the guard
    // finds its own handle even if the work ends at once.
    syncState(model).leasesRequest = handle;
    handOff(requestLeases(ModelPointer(&model), handle, std::move(scopes), mailboxes), "source leases");
    co_await handle.finished();
}

QCoro::Task<void> service::readSharedSlackText(AppModel& model) {
    std::optional<SlackTextLookup> lookup;
    const auto& wired = appWiring().sharedSlackText;
    // Without the wired call or a Slack user token the pass below still runs, only with no lookup.
    if (wired && list::slackUserToken(model)) {
        ModelPointer alive(&model);
        lookup = [alive, wired](QString channel, QString ts, std::optional<QString> thread) -> QCoro::Task<SharedSlackText> {
            if (!alive)
                co_return SharedSlackText{true, std::nullopt};
            QCoro::Task<SharedSlackText> asked = wired(*alive, std::move(channel), std::move(ts), std::move(thread));
            co_return co_await std::move(asked);
        };
    }
    QCoro::Task<void> pass =
        fillSharedSlackText(ModelPointer(&model), sourcesState(model).slackTextRead, std::move(lookup));
    co_await std::move(pass);
}

void service::syncNow(AppModel& model) {
    // These times are cleared before the pull and push begin, so neither finds one left by an
    // earlier pass.
    syncState(model).graphOffUntil = std::nullopt;
    syncState(model).graphSyncedAt = std::nullopt;
    syncState(model).graphPulledAt = std::nullopt;
    ModelPointer alive(&model);
    // The guarded pointer is a parameter, not a capture: the lambda is a temporary that is gone
    // while its coroutine may still be waiting.
    handOff(
        [](ModelPointer m) -> QCoro::Task<> {
            if (m) {
                QCoro::Task<void> pull = service::pullGraph(*m);
                co_await std::move(pull);
            }
            // The push follows the pull, and the model is checked again since it may have gone
            // during the pull.
            if (m) {
                QCoro::Task<void> push = service::pushGraph(*m);
                co_await std::move(push);
            }
        }(alive),
        "graph sync");
}

std::optional<QString> service::syncStatusLine(const AppModel& model) {
    // A sync problem takes precedence over the clock notice; only one line is given.
    if (const std::optional<SyncProblem>& problem = syncState(model).syncProblem())
        return sourceFailureLine(QStringLiteral("Sync with your iPhone"), problem->since,
                                 coreState(model).exactNow);
    if (syncState(model).macClockAhead())
        return QStringLiteral("Your computer's clock is off, so changes aren't syncing. Set the time automatically "
                              "in Settings.");
    return std::nullopt;
}

// Narrower than the opposite of mayReadSource: a lease held by another computer makes both answer
// no, since only leases flagged as the service's count here.
bool service::serviceHoldsLease(const AppModel& model, const QString& key) {
    if (!service::sharesListWithService(model))
        return false;
    const TextMap<BrenvixServer::SourceLease>& leases = syncState(model).sourceLeases();
    const auto it = leases.find(key);
    if (it == leases.end())
        return false;
    const BrenvixServer::SourceLease& lease = it->second;
    return lease.server && !lease.mine && lease.expiresAt > coreState(model).exactNow;
}


bool service::serviceReadsGmail(const AppModel& model) {
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        // Lower-cased to match the keys built by withServerReadLeases and wantedLeaseKeys. An
        // account without an address is skipped.
        if (account.email && service::serviceHoldsLease(model, QStringLiteral("google:") + account.email->toLower()))
            return true;
    }
    return false;
}

} // namespace brx
