// The connection sync with the service, the to-do connectors, and whether
// this computer reads Google for the shared list.

#include "connectors/ConnectionSync.h"

#include "connectors/Recipe.h"
#include "connectors/RecipeConnectors.h"
#include "connectors/RemindersConnector.h"
#include "data/DataSharing.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "google/DriveSearch.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/SourcesState.h"
#include "service/CrossMacSync.h"
#include "service/ApplyManagedSettings.h"
#include "state/ManagedSettings.h"

#include <QPointer>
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

// Each connected recipe whose last read is 300 seconds old or more, one
// after the other, then the reminders: outside demo mode, once data sharing
// is agreed, and only where this computer reads Google for a shared list.
// The Drive accounts are brought up to date whatever follows.
QCoro::Task<void> connectors::readConnectors(AppModel& model) {
    google::refreshDriveAccounts(model);
    if (model.core().prefs().demoMode || !data::dataSharingAgreed(model) || !mayReadGoogle(model))
        co_return;
    QPointer<AppModel> self(&model);
    for (const ConnectorRecipe& recipe : ConnectorRecipe::all()) {
        if (!self->sources().connectedConnectors().contains(recipe.id))
            continue;
        const TextMap<Timestamp>& readAt = self->sources().connectorsReadAt;
        if (const auto it = readAt.find(recipe.id);
            it != readAt.end() && self->core().exactNow - it->second < kConnectorReadEvery)
            continue;
        QCoro::Task<> reading = readConnector(*self, recipe);
        co_await std::move(reading);
        if (!self)
            co_return;
    }
    QCoro::Task<> reading = readReminders(*self);
    co_await std::move(reading);
}

} // namespace brx
