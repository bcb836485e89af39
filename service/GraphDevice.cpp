/*
 * Names this computer in the graph, lists the accounts it reads itself, and queues disconnected
 * accounts for the service to forget. The device id is also the test by which another computer's
 * facts are told from its own. One helper gathers the account keys for both public variants.
 * Forgetting changes the sync state, has the model saved and then drops the local interactions.
 */
#include "service/GraphDevice.h"

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/DayState.h"
#include "model/Interactions.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/GoogleAccount.h"
#include "platform/UserDefaults.h"
#include "service/GraphFactBodies.h"

#include <QUuid>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

QString newDeviceId() { return uppercased(QUuid::createUuid().toString(QUuid::WithoutBraces)); }

} // namespace

QString service::graphDevice(const AppModel& model) {
    const QString key = QStringLiteral("graphDevice");
    UserDefaults* defaults = envOf(model).defaults;
    // Without a store the id is a function-local static, so repeated calls within a run still
    // agree with each other.
    if (!defaults) {
        static const QString forThisRun = newDeviceId();
        return forThisRun;
    }
    // An empty stored text counts as no id and is replaced below by a new one.
    if (DefaultsRead<QString> stored = defaults->textValue(key); stored && !stored->isEmpty())
        return *stored;
    const QString id = newDeviceId();
    defaults->set(key, id);
    return id;
}

std::vector<GraphFact> service::factsFromOtherMacs(const AppModel& model, const std::vector<GraphFact>& facts) {
    const QString own = service::graphDevice(model);
    std::vector<GraphFact> out;
    for (const GraphFact& f : facts)
        if (f.device != own)
            out.push_back(f);
    return out;
}

namespace {

TextSet accountKeysRead(const AppModel& model, bool withAliases) {
    TextSet keys;
    TextSet own;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        if (account.email)
            own.insert(*account.email);
        if (withAliases)
            own.insert(account.aliases.begin(), account.aliases.end());
    }
    for (QString& address : service::lowercasedAll(own))
        keys.insert(std::move(address));
    // Three services count as connected while their secret is stored; Granola has a flag in the
    // day state instead.
    if (hasSecret(model, Keychain::slackUserToken)) keys.insert(QStringLiteral("slack"));
    if (hasSecret(model, Keychain::githubToken)) keys.insert(QStringLiteral("github"));
    if (hasSecret(model, Keychain::linearApiKey)) keys.insert(QStringLiteral("linear"));
    if (dayState(model).granolaConnected()) keys.insert(QStringLiteral("granola"));
    return keys;
}

} // namespace

TextSet service::ownAccountKeys(const AppModel& model) { return accountKeysRead(model, true); }

TextSet service::connectedAccountKeys(const AppModel& model) { return accountKeysRead(model, false); }

void service::forgetAccountInGraph(AppModel& model, const QString& accountKey) {
    // Signed out (or with a lapsed session) of a service account this
    // computer pushed to, the account is queued all the same: the next push
    // after signing in again has the service forget it. Never signed in,
    // nothing of it went there.
    if (!hasSecret(model, Keychain::brenvixSession) && !syncState(model).graph.accountID) return;
    TextList& forgets = syncState(model).graph.forgets;
    // A key already waiting is not queued twice. The comparison is exact, so callers should pass
    // the same spelling each time.
    if (std::find(forgets.begin(), forgets.end(), accountKey) == forgets.end())
        forgets.push_back(accountKey);
    // Cleared even when the key was already queued, so a repeated request also brings the next
    // push forward.
    syncState(model).graphSyncedAt = std::nullopt;
    scheduleSave(model);
}

void service::forgetAccount(AppModel& model, const QString& accountKey) {
    forgetAccountInGraph(model, accountKey);
    list::forgetAccountInteractions(model, accountKey);
}

} // namespace brx
