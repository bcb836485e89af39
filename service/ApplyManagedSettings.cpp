/*
 * Carries an administrator's managed values into the model and, where the organisation forbids
 * keeping them, clears the connections held in the service account. Forced preferences are read
 * from the managed settings file, whereas the other two functions ask the model's own lookup and
 * do nothing until it is set. The deletion is a coroutine that renews the session, asks the
 * service to delete, and records success in a user defaults flag that stops later runs.
 */
#include "service/ApplyManagedSettings.h"
#include "state/ManagedSettings.h"

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/BrenvixSession.h"
#include "platform/UserDefaults.h"
#include "service/BrenvixServer.h"
#include "service/ServiceSession.h"

#include <QLoggingCategory>
#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcManagedSync, "brenvix.settings")

} // namespace

void shell::applyManagedSettings(AppModel& model) {
    // Only a value that differs is written, so the settings' after-change
    // work, which calls this again, ends there.
    Preferences forced = coreState(model).prefs();
    if (applyManagedValues(forced, readManagedValues(managedSettingsFile())))
        coreState(model).mutatePrefs([&](Preferences& p) { p = std::move(forced); });
}

TextList shell::managedOffKeys(const AppModel& model) {
    TextList off;
    const auto& managed = listState(model).managed;
    if (!managed)
        return off;
    // The lookup answers with an optional: an unset key gives nullopt, which is not equal to
    // false, so only keys explicitly forced off are listed.
    for (const QString& key : managedKeys())
        if (managed(key) == false)
            off.push_back(key);
    return off;
}

QCoro::Task<void> shell::forgetConnectionsIfManaged(AppModel& model) {
    const auto& managed = listState(model).managed;
    if (!managed || managed(QStringLiteral("KeepConnectionsInAccount")) != false)
        co_return;
    UserDefaults* defaults = envOf(model).defaults;
    const QString flag = QString::fromUtf16(kManagedForgotConnections);
    if (defaults && defaults->boolValue(flag).value_or(false))
        co_return;
    if (!BrenvixSession::Renewal::loadStored(model))
        co_return;
    // The local sync state is dropped before the service is asked, so it starts afresh even when
    // the renewal or the deletion below fails.
    syncState(model).connectionSync = ConnectionSyncState{};
    syncState(model).connectionsSyncedAt = std::nullopt;

    ModelPointer self(&model);
    co_await service::renewBrenvixSession(model);
    if (!self)
        co_return;
    // Read only after the renewal, which may have replaced the stored token or left none.
    const std::optional<QString> token = secret(*self, Keychain::brenvixSession);
    if (!token)
        co_return;
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    const BrenvixServer::Result<JSONValue> answer =
        co_await server.call(service::serviceHttp(*self), QStringLiteral("api/vault?all=true"),
                             QByteArray(BrenvixServer::kDelete), std::nullopt, *token);
    if (!self)
        co_return;
    if (!answer) {
        // Tried again at the next connection sync.
        qCDebug(lcManagedSync) << "Brenvix: deleting the connections kept in the account failed; trying again later";
        co_return;
    }
    // Without user defaults the deletion is simply asked for again next time.
    if (envOf(*self).defaults) envOf(*self).defaults->set(flag, true);
    scheduleSave(*self);
}

} // namespace brx
