#include "service/GraphDevice.h"

#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/DayState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/GoogleAccount.h"
#include "platform/UserDefaults.h"

#include <QUuid>
#include <algorithm>

namespace brx {

namespace {

QString newDeviceId() { return uppercased(QUuid::createUuid().toString(QUuid::WithoutBraces)); }

} // namespace

QString service::graphDevice(const AppModel& model) {
    const QString key = QStringLiteral("graphDevice");
    UserDefaults* defaults = model.env().defaults;
    if (!defaults) {
        static const QString forThisRun = newDeviceId();
        return forThisRun;
    }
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
    for (const GoogleAccount& account : model.sources().googleAccounts()) {
        if (account.email)
            keys.insert(lowercased(*account.email));
        if (withAliases)
            for (const QString& alias : account.aliases)
                keys.insert(lowercased(alias));
    }
    if (model.hasSecret(Keychain::slackUserToken))
        keys.insert(QStringLiteral("slack"));
    if (model.hasSecret(Keychain::githubToken))
        keys.insert(QStringLiteral("github"));
    if (model.hasSecret(Keychain::linearApiKey))
        keys.insert(QStringLiteral("linear"));
    if (model.day().granolaConnected())
        keys.insert(QStringLiteral("granola"));
    return keys;
}

} // namespace

TextSet service::ownAccountKeys(const AppModel& model) { return accountKeysRead(model, true); }

TextSet service::connectedAccountKeys(const AppModel& model) { return accountKeysRead(model, false); }

void service::forgetAccountInGraph(AppModel& model, const QString& accountKey) {
    if (!model.hasSecret(Keychain::brenvixSession))
        return;
    TextList& forgets = model.sync().graph.forgets;
    if (std::find(forgets.begin(), forgets.end(), accountKey) == forgets.end())
        forgets.push_back(accountKey);
    model.sync().graphSyncedAt = std::nullopt;
    model.scheduleSave();
}

} // namespace brx
