// The service session kept on the app model: renewal, upgrade, taking over
// and forgetting a session.

#include "service/ServiceSession.h"

#include "data/UsageReporter.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/Keychain.h"
#include "foundation/TaskHandle.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/SyncState.h"
#include "model/TickGate.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/GoogleAccount.h"
#include "service/BrenvixServer.h"
#include "service/GoogleAuth.h"
#include "service/GraphDevice.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcSession, "brenvix.service")

// A session is renewed when fewer seconds than this are left.
constexpr double kRenewBefore = 600;

bool isBrenvixRefusal(const RequestError& error, int status) { return isHttpError(error, QStringLiteral("Brenvix"), status); }

// The secret store could not say whether the session is there.
bool sessionUnknown(const AppModel& model) {
    return secretUnavailable(model, Keychain::brenvixSession) ||
           secretUnavailable(model, Keychain::brenvixRenewal);
}

// The stored session a renewal or an upgrade starts from, by its tokens: a
// session the service gives back later is taken only while this is still
// the stored one. A sign-out, or a sign-in as anyone, came between
// otherwise, and what the user did then stands. (A new list of sign-in
// addresses in the record leaves the session the same.)
struct StoredSession {
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;

    static StoredSession of(const AppModel& model) {
        const std::optional<BrenvixSession::Renewal> record = BrenvixSession::Renewal::loadStored(model);
        return {secret(model, Keychain::brenvixSession),
                record ? std::optional<QString>(record->refreshToken) : std::nullopt};
    }
    bool stillStored(const AppModel& model) const {
        const StoredSession now = of(model);
        return now.accessToken == accessToken && now.refreshToken == refreshToken;
    }
};

// The upgrade of a session stored without a renewal record: tried once per
// run, whatever comes of it.
QCoro::Task<void> upgradeAccessOnlySession(AppModel& model) {
    if (sourcesState(model).brenvixUpgradeTried) co_return;
    sourcesState(model).brenvixUpgradeTried = true;
    const std::optional<QString> oldToken = secret(model, Keychain::brenvixSession);
    if (!oldToken)
        co_return;
    const StoredSession started = StoredSession::of(model);
    ModelPointer self(&model);
    const BrenvixServer server = sourcesState(model).brenvixServer;
    HttpClient& http = service::serviceHttp(model);

    QString email;
    if (const std::optional<BrenvixAccount>& known = sourcesState(model).brenvixAccount()) {
        email = known->email;
    } else {
        // Read only for its address; the model's account is not set here.
        BrenvixServer::Result<BrenvixAccount> fetched = co_await server.account(http, *oldToken);
        if (!self || !fetched)
            co_return;
        email = fetched->email;
    }
    const std::optional<QString> idToken = co_await service::googleIDToken(*self, email);
    if (!self || !idToken)
        co_return;
    BrenvixServer::Result<BrenvixSession> session =
        co_await server.signIn(http, *idToken, service::thisDevice(*self));
    if (!self || !session)
        co_return;
    if (!started.stillStored(*self)) {
        service::revokeUnkeptSession(*self, session->accessToken);
        co_return;
    }
    service::adoptBrenvixSession(*self, *session);
    // The old token ends on its own; nobody waits for it.
    handOff(server.revokeSession(http, *oldToken), "revoking a replaced session");
}

// One renewal: the work of the task that `handle` stands for.
QCoro::Task<void> renewalStep(ModelPointer self, TaskHandle handle) {
    // The handle is finished on every way out, so no waiter is left behind.
    const auto done = qScopeGuard([self, handle]() mutable {
        if (self && sourcesState(*self).brenvixRenewing == handle)
            sourcesState(*self).brenvixRenewing.reset();
        handle.markFinished();
    });
    if (!self)
        co_return;
    const std::optional<BrenvixSession::Renewal> record = BrenvixSession::Renewal::loadStored(*self);
    if (!record) {
        co_await upgradeAccessOnlySession(*self);
        co_return;
    }
    const double left = record->expiresAt - envOf(*self).clock->now();
    // A refresh token the service refused is not sent again: the session
    // waits for the sign-in again.
    if (left >= kRenewBefore || sourcesState(*self).brenvixLapsed) co_return;
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    const StoredSession started = StoredSession::of(*self);
    BrenvixServer::Result<BrenvixSession> renewed =
        co_await server.refresh(service::serviceHttp(*self), record->refreshToken, service::graphDevice(*self));
    if (!self)
        co_return;
    // Signed out, or in as someone else, while the service answered: the
    // renewed session belongs to nobody here, and the refusal of the old
    // refresh token says nothing of the session stored now.
    if (!started.stillStored(*self)) {
        if (renewed)
            service::revokeUnkeptSession(*self, renewed->accessToken);
        co_return;
    }
    if (renewed) {
        service::adoptBrenvixSession(*self, *renewed);
        co_return;
    }
    if (isBrenvixRefusal(renewed.error(), 401)) {
        // Nothing is shown here: the caller's check of the flag signs in
        // again or tells the user.
        if (!sourcesState(*self).brenvixLapsed)
            qCInfo(lcSession) << "the service refused to renew the session; it has lapsed";
        sourcesState(*self).brenvixLapsed = true;
        co_return;
    }
    // Offline, a time-out, another status: the session stays as it is and
    // the next caller tries again.
    qCInfo(lcSession).noquote() << "couldn't renew the service session:" << describe(renewed.error());
}

} // namespace

void service::revokeUnkeptSession(AppModel& model, const QString& token) {
    handOff(BrenvixServer(sourcesState(model).brenvixServer).revokeSession(service::serviceHttp(model), token),
            "revoking a session not kept");
}

QString service::storedSessionToken(const AppModel& model) {
    return secret(model, Keychain::brenvixSession).value_or(QString());
}

HttpClient& service::serviceHttp(const AppModel& model) {
    return envOf(model).http ? *envOf(model).http : HttpClient::shared();
}

BrenvixDevice service::thisDevice(const AppModel& model) { return BrenvixDevice::thisMac(service::graphDevice(model)); }

QCoro::Task<void> service::renewBrenvixSession(AppModel& model) {
    if (const std::optional<TaskHandle>& running = sourcesState(model).brenvixRenewing;
        running && running->isRunning()) {
        const TaskHandle shared = *running;
        co_await shared.finished();
        co_return;
    }
    if (!hasSecret(model, Keychain::brenvixSession) || sessionUnknown(model)) co_return;
    const TaskHandle handle;
    sourcesState(model).brenvixRenewing = handle;
    // A task of its own: a caller that stops waiting does not stop it.
    handOff(renewalStep(ModelPointer(&model), handle), "session renewal");
    co_await handle.finished();
}

namespace {

// The renewal record as stored: its JSON text.
std::optional<QString> renewalText(const BrenvixSession::Renewal& renewal) {
    const std::expected<QByteArray, EncodeError> text = encodeJson(renewal);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

} // namespace

QCoro::Task<bool> service::saveBrenvixRenewal(AppModel& model, BrenvixSession::Renewal renewal) {
    const std::optional<QString> text = renewalText(renewal);
    if (!text)
        co_return false;
    QCoro::Task<bool> storing = saveSecret(model, *text, Keychain::brenvixRenewal);
    co_return co_await std::move(storing);
}

namespace {

// The renewal record of a new session: the sign-in addresses of the stored
// record kept when it is of the same account, the session's own added.
BrenvixSession::Renewal renewalOf(const AppModel& model, const BrenvixSession& session) {
    const std::optional<BrenvixSession::Renewal> old = BrenvixSession::Renewal::loadStored(model);
    std::vector<QString> emails;
    if (!session.email.isEmpty())
        emails.push_back(session.email);
    if (old && old->accountID == session.accountID)
        emails.insert(emails.end(), old->signInEmails.begin(), old->signInEmails.end());
    std::sort(emails.begin(), emails.end());
    emails.erase(std::unique(emails.begin(), emails.end()), emails.end());

    BrenvixSession::Renewal renewal;
    renewal.refreshToken = session.refreshToken;
    renewal.expiresAt = session.expiresAt;
    renewal.accountID = session.accountID;
    renewal.signInEmails = std::move(emails);
    return renewal;
}

// Whether the model still holds `written` as the secret `name`: nothing
// changed it since it was written.
bool stillHolds(const AppModel& model, const QString& name, const QString& written) {
    return secret(model, name) == written.trimmed();
}

// A secret as the model held it before a write: its value, or that its read
// could not answer.
struct HeldSecret {
    QString name;
    std::optional<QString> value;
    bool unavailable = false;

    static HeldSecret of(const AppModel& model, const QString& name) {
        return {name, secret(model, name), secretUnavailable(model, name)};
    }

    // Puts the model's copy back as it was, and the keychain's item too when
    // the write being undone reached it. The model's copy is back when this
    // returns; the task answers once the keychain has (true when it took the
    // old item back, or had nothing to take).
    QCoro::Task<bool> restore(AppModel& model, bool written) const {
        std::optional<QCoro::Task<bool>> rewriting;
        if (written) rewriting = saveSecret(model, value.value_or(QString()), name);
        sourcesState(model).mutateSecrets([&](TextMap<QString>& all) {
            if (value)
                all[name] = *value;
            else
                all.erase(name);
        });
        if (unavailable) unavailableSecrets(model).insert(name);
        if (!rewriting) return keychainAnswered(true);
        return std::move(*rewriting);
    }

    static QCoro::Task<bool> keychainAnswered(bool answer) { co_return answer; }
};

} // namespace

QCoro::Task<bool> service::adoptBrenvixSession(AppModel& model, BrenvixSession session) {
    // The record goes first, so that a stop in between never leaves a new
    // token beside the record of an older refresh token: the store's worker
    // takes the writes in the order they were asked. Both are kept for the
    // run, and the account id used, at once, even when the keychain fails.
    QCoro::Task<bool> storingRecord = service::saveBrenvixRenewal(model, renewalOf(model, session));
    QCoro::Task<bool> storingToken = saveSecret(model, session.accessToken, Keychain::brenvixSession);
    service::useBrenvixAccountID(model, session.accountID);
    const bool recordKept = co_await std::move(storingRecord);
    const bool tokenKept = co_await std::move(storingToken);
    const bool kept = recordKept && tokenKept;
    if (!kept)
        qCWarning(lcSession) << "couldn't store the new service session in the keychain";
    co_return kept;
}

QCoro::Task<bool> service::adoptStoredBrenvixSession(AppModel& model, BrenvixSession session) {
    ModelPointer self(&model);
    const HeldSecret record = HeldSecret::of(model, Keychain::brenvixRenewal);
    const HeldSecret token = HeldSecret::of(model, Keychain::brenvixSession);
    const std::optional<QString> recordText = renewalText(renewalOf(model, session));
    if (!recordText) {
        qCWarning(lcSession) << "couldn't encode the new service session's renewal record; the earlier one stays";
        co_return false;
    }
    QCoro::Task<bool> storingRecord = saveSecret(model, *recordText, Keychain::brenvixRenewal);
    const bool recordKept = co_await std::move(storingRecord);
    // A sign-out or another session while the keychain answered settled what
    // is held: it stays, and this session is not taken over.
    if (!self || !stillHolds(*self, Keychain::brenvixRenewal, *recordText))
        co_return false;
    bool tokenKept = false;
    if (recordKept) {
        QCoro::Task<bool> storingToken = saveSecret(*self, session.accessToken, Keychain::brenvixSession);
        tokenKept = co_await std::move(storingToken);
        if (!self || !stillHolds(*self, Keychain::brenvixSession, session.accessToken) ||
            !stillHolds(*self, Keychain::brenvixRenewal, *recordText))
            co_return false;
    }
    if (!tokenKept) {
        qCWarning(lcSession) << "couldn't store the new service session in the keychain; the earlier one stays";
        if (recordKept)
            token.restore(*self, false);
        QCoro::Task<bool> restoring = record.restore(*self, recordKept);
        co_await std::move(restoring);
        co_return false;
    }
    service::useBrenvixAccountID(*self, session.accountID);
    co_return true;
}

void service::useBrenvixAccountID(AppModel& model, const QString& accountID) {
    if (const std::shared_ptr<UsageReporter>& usage = listState(model).usage) usage->identify(accountID);
    SyncState& sync = syncState(model);
    sync.graphBodies.cards.clear();
    sync.graphBodies.endings.clear();
    if (sync.graph.accountID == accountID)
        return;
    if (!sync.graph.accountID) {
        sync.graph.accountID = accountID;
    } else {
        GraphSyncState fresh;
        fresh.accountID = accountID;
        sync.graph = std::move(fresh);
        sync.graphSyncedAt = std::nullopt;
        sync.connectionSync = ConnectionSyncState{};
        sync.connectionsSyncedAt = std::nullopt;
    }
    sourcesState(model).brenvixConnectionsReported = std::nullopt;
    scheduleSave(model);
}

void service::forgetBrenvixSession(AppModel& model) {
    syncState(model).graphBodies.cards.clear();
    syncState(model).graphBodies.endings.clear();
    // Gone from the model at once; the keychain's removals are not waited for.
    saveSecret(model, QString(), Keychain::brenvixSession);
    saveSecret(model, QString(), Keychain::brenvixRenewal);
    sourcesState(model).brenvixConnectionsReported = std::nullopt;
}

QCoro::Task<std::optional<QString>> service::googleIDToken(AppModel& model, QString email) {
    const QString wanted = email.toLower();
    std::shared_ptr<GoogleAuth> auth;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.email && account.email->toLower() == wanted) {
            auth = account.auth;
            break;
        }
    if (!auth)
        co_return std::nullopt;
    const std::optional<GoogleOAuthClient>& client = sourcesState(model).brenvixClient;
    // An account connected with the user's own Google client never signs in
    // to the service.
    if (!client || client->id != auth->clientID)
        co_return std::nullopt;
    const GoogleAuth::SignInResult fresh = co_await auth->refresh();
    if (!fresh)
        co_return std::nullopt;
    co_return *fresh;
}

bool service::canSignInToBrenvix(const AppModel& model) {
    return sourcesState(model).brenvixClient && !sourcesState(model).brenvixAccount() &&
           !hasSecret(model, Keychain::brenvixSession);
}

bool service::brenvixSignedInWithoutAccount(const AppModel& model) {
    return !sourcesState(model).brenvixAccount() && hasSecret(model, Keychain::brenvixSession);
}

QCoro::Task<std::optional<QString>> service::deleteBrenvixAccount(AppModel& model) {
    const QString signInAgain = QStringLiteral("Sign in to Brenvix again to delete your account.");
    ModelPointer self(&model);
    // The keyring is asked again for a session it could not give before.
    co_await readOwedSecrets(model);
    if (!self)
        co_return std::nullopt;
    co_await service::renewBrenvixSession(model);
    if (!self)
        co_return std::nullopt;
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    HttpClient& http = service::serviceHttp(*self);
    const std::optional<QString> token = secret(*self, Keychain::brenvixSession);
    if (!token)
        co_return secretUnavailable(*self, Keychain::brenvixSession)
            ? std::optional<QString>(
                  QStringLiteral("Brenvix couldn't read its keychain. Unlock it, then try again."))
            : std::nullopt;
    BrenvixServer::Result<void> deleted = co_await server.deleteAccount(http, *token);
    if (!self)
        co_return std::nullopt;
    if (!deleted && isBrenvixRefusal(deleted.error(), 401)) {
        // The service no longer takes this token, yet the account, its Gmail
        // access and its vault are still there: sign in again once, quietly,
        // and try again.
        std::optional<QString> email;
        if (const std::optional<BrenvixSession::Renewal> record = BrenvixSession::Renewal::loadStored(*self);
            record && !record->signInEmails.empty())
            email = record->signInEmails.front();
        if (const std::optional<BrenvixAccount>& account = sourcesState(*self).brenvixAccount())
            email = account->email;
        if (!email)
            co_return signInAgain;
        const std::optional<QString> idToken = co_await service::googleIDToken(*self, *email);
        if (!self || !idToken)
            co_return signInAgain;
        BrenvixServer::Result<BrenvixSession> session =
            co_await server.signIn(http, *idToken, service::thisDevice(*self));
        if (!self || !session)
            co_return signInAgain;
        service::adoptBrenvixSession(*self, *session);
        deleted = co_await server.deleteAccount(http, session->accessToken);
        if (!self)
            co_return std::nullopt;
        if (!deleted && isBrenvixRefusal(deleted.error(), 401))
            co_return signInAgain;
    }
    if (deleted) {
        // The account is gone: so is the session of it, so that pressing
        // again after a later step failed goes on from that step instead of
        // asking a deleted account to sign in.
        service::forgetBrenvixSession(*self);
        sourcesState(*self).setBrenvixAccount(std::nullopt);
        co_return std::nullopt;
    }
    const RequestError& error = deleted.error();
    if (isBrenvixRefusal(error, 502)) {
        const APIError& refusal = std::get<APIError>(error);
        const std::expected<JSONValue, DecodeError> body = JSONValue::parse(refusal.body.toUtf8());
        const JSONValue* reason = body ? body->find(QStringLiteral("error")) : nullptr;
        if (reason && reason->asString() == QStringLiteral("google_revoke_failed")) {
            const JSONValue* message = body->find(QStringLiteral("message"));
            if (message && message->asString() && !message->asString()->isEmpty())
                co_return *message->asString();
            co_return QStringLiteral("Brenvix couldn't remove its access to your Gmail, so your account was kept. "
                                     "Try again in a moment.");
        }
    }
    // A request that went out unanswered may have deleted the account; a
    // second try deletes whatever is left.
    if (answerNeverCame(error))
        co_return QStringLiteral("Brenvix's server didn't answer, so your Brenvix account may already be "
                                 "deleted. Try again in a moment.");
    co_return QStringLiteral("Brenvix's server didn't answer, so nothing was deleted. Try again in a moment.");
}

} // namespace brx
