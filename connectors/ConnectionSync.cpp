// The connection sync with the service, the to-do connectors, and whether
// this computer reads Google for the shared list.

#include "connectors/ConnectionSync.h"

#include "connectors/RemindersConnector.h"
#include "data/DataSharing.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/SourcesState.h"
#include "service/CrossMacSync.h"
#include "service/ApplyManagedSettings.h"
#include "state/ManagedSettings.h"

#include <algorithm>

namespace brx {

bool connectors::mayReadGoogle(const AppModel& model) {
    if (!service::sharesListWithService(model))
        return true;
    std::optional<QString> first;
    for (const GoogleAccount& account : model.sources().googleAccounts()) {
        if (!account.email)
            continue;
        const QString address = lowercased(*account.email);
        if (!first || address < *first)
            first = address;
    }
    return !first || service::mayReadSource(model, QStringLiteral("google:") + *first);
}

// Still missing: the connection sync with the service (at most every
// 300 seconds unless forced). Each run first deletes the connections kept in
// the account when the organisation forbids keeping them.
QCoro::Task<void> connectors::syncConnections(AppModel& model, bool force) {
    Q_UNUSED(force);
    co_await shell::forgetConnectionsIfManaged(model);
}

// Still missing: each connection's credential and label in the form the
// account's vault keeps them. Until then the list names each connection's
// provider and id only, with an empty credential, and nothing stores it.
QCoro::Task<std::vector<ConnectionCredential>> connectors::connectionCredentials(AppModel& model) {
    std::vector<ConnectionCredential> connections;
    for (const GoogleAccount& account : model.sources().googleAccounts())
        connections.push_back({QStringLiteral("google"), account.email.value_or(QString()), {}, {}});
    const std::pair<QLatin1StringView, const char*> keyed[] = {{Keychain::slackUserToken, "slack"},
                                                               {Keychain::githubToken, "github"},
                                                               {Keychain::linearApiKey, "linear"},
                                                               {Keychain::cursorApiKey, "cursor"}};
    for (const auto& [secret, provider] : keyed)
        if (model.hasSecret(secret))
            connections.push_back({QString::fromLatin1(provider), {}, {}, {}});
    co_return connections;
}

// Still missing: reading the connected recipe connectors. The reminders come
// after them, outside demo mode, once data sharing is agreed, and only where
// this computer reads Google for a shared list.
QCoro::Task<void> connectors::readConnectors(AppModel& model) {
    if (model.core().prefs().demoMode || !data::dataSharingAgreed(model) || !mayReadGoogle(model))
        co_return;
    QCoro::Task<> reading = readReminders(model);
    co_await std::move(reading);
}

} // namespace brx
