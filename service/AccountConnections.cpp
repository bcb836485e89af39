// The connections report of this computer and the connections of the other
// computers.

#include "service/AccountConnections.h"

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/BrenvixSession.h"
#include "model/records/SlackIdentity.h"
#include "service/BrenvixServer.h"
#include "service/GraphDevice.h"
#include "service/ServiceSession.h"
#include "service/SlackWorkspaceLabel.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

QString keyOf(const QString& provider, const QString& externalId) {
    return provider + u'|' + externalId;
}

} // namespace

std::vector<ConnectionReport> service::brenvixConnectionReports(const AppModel& model) {
    std::vector<ConnectionReport> list;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.email) {
            const QString address = lowercased(*account.email);
            list.push_back({QStringLiteral("google"), address, address});
        }
    if (const std::optional<SlackIdentity>& slack = sourcesState(model).slackIdentity)
        list.push_back({QStringLiteral("slack"), slack->teamId + u':' + slack->userId,
                        connectors::slackWorkspaceLabel(slack->workspaceURL)});
    if (hasSecret(model, Keychain::githubToken))
        list.push_back({QStringLiteral("github"), QStringLiteral("github"), QStringLiteral("GitHub")});
    // Linear counts as connected while its key is stored.
    if (hasSecret(model, Keychain::linearApiKey))
        list.push_back({QStringLiteral("linear"), QStringLiteral("linear"), QStringLiteral("Linear")});
    if (dayState(model).granolaConnected()) {
        const std::optional<QString>& email = dayState(model).granolaEmail();
        list.push_back({QStringLiteral("granola"), email ? lowercased(*email) : QStringLiteral("granola"),
                        email ? lowercased(*email) : QStringLiteral("Granola")});
    }
    std::stable_sort(list.begin(), list.end(), [](const ConnectionReport& a, const ConnectionReport& b) {
        return a.provider != b.provider ? a.provider < b.provider : a.externalId < b.externalId;
    });
    return list;
}

QCoro::Task<void> service::reportBrenvixConnections(AppModel& model) {
    if (!BrenvixSession::Renewal::loadStored(model) || coreState(model).prefs().demoMode) co_return;
    std::vector<ConnectionReport> list = brenvixConnectionReports(model);
    if (sourcesState(model).brenvixConnectionsReported == list) co_return;
    ModelPointer self(&model);
    const BrenvixServer server = sourcesState(model).brenvixServer;
    const QString token = service::storedSessionToken(model);
    const std::optional<QString> accountID = syncState(model).graph.accountID;
    QCoro::Task<BrenvixServer::Result<void>> reporting =
        server.reportConnections(service::serviceHttp(model), list, service::graphDevice(model), token);
    const BrenvixServer::Result<void> reported = co_await std::move(reporting);
    if (!self || !reported) co_return;
    // A report overtaken by a change of account or session went to the old
    // one: the new one still has to hear it.
    if (service::storedSessionToken(*self) != token || syncState(*self).graph.accountID != accountID) co_return;
    sourcesState(*self).brenvixConnectionsReported = std::move(list);
}

bool service::connectsHere(const QString& provider) {
    return provider == u"google" || provider == u"granola" || provider == u"slack" || provider == u"github" ||
           provider == u"linear";
}

std::vector<BrenvixAccount::Connection> service::connectionsFromOtherMacs(const AppModel& model) {
    std::vector<BrenvixAccount::Connection> found;
    const std::optional<BrenvixAccount>& account = sourcesState(model).brenvixAccount();
    if (!account || !account->connections) return found;
    TextSet taken;
    for (const ConnectionReport& own : brenvixConnectionReports(model))
        taken.insert(keyOf(own.provider, own.externalId));
    const QString device = service::graphDevice(model);
    for (const BrenvixAccount::Connection& c : *account->connections) {
        if (c.deviceId == device) continue;
        if (!taken.insert(keyOf(c.provider, c.externalId)).second) continue;
        found.push_back(c);
    }
    return found;
}

} // namespace brx
