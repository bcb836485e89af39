// The connection sync with the service, the to-do connectors, and whether
// this computer reads Google for the shared list.

#include "connectors/ConnectionSync.h"

#include "connectors/Recipe.h"
#include "connectors/RecipeConnectors.h"
#include "connectors/RemindersConnector.h"
#include "data/DataSharing.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/JsonWriter.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/DriveSearch.h"
#include "google/GoogleConnect.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/SyncState.h"
#include "model/records/BrenvixSession.h"
#include "service/ApplyManagedSettings.h"
#include "service/BrenvixServer.h"
#include "service/CrossMacSync.h"
#include "service/ServiceSession.h"
#include "service/SlackWorkspaceLabel.h"
#include "state/ManagedSettings.h"
#include "trackers/GitHubConnect.h"
#include "trackers/LinearSync.h"

#include <QCryptographicHash>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

// Computers sharing the list must agree on one lease, so the accounts' order here must not matter.
// Addresses are lowercased before they are compared as well as for the key: with accounts "Zoe"
// and "amy", a raw comparison would put the capital Z first, while this picks "amy" and asks for
// "google:amy". Accounts without an address are passed over.
bool connectors::mayReadGoogle(const AppModel& model) {
    if (!service::sharesListWithService(model))
        return true;
    std::optional<QString> first;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        if (!account.email)
            continue;
        const QString address = lowercased(*account.email);
        if (!first || address < *first)
            first = address;
    }
    return !first || service::mayReadSource(model, QStringLiteral("google:") + *first);
}

// The connection sync runs on the main thread; every request is awaited in
// turn and the model is looked up afresh after each (a removal can come in
// while a request is out). No vault body or secret is ever logged.

bool connectors::connectionsKeptInAccount(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    // An agreement without a recorded version counts as version 0 and so fails the test for 3.
    return prefs.keepsConnections && data::dataSharingAgreed(model) && prefs.dataSharingVersion.value_or(0) >= 3 &&
           !prefs.demoMode && BrenvixSession::Renewal::loadStored(model).has_value();
}

// The same connection must give the same key on every computer, since the queue of removals, the
// versions and the kept fingerprints are all looked up by it. For example, "slack" with "T1:U2"
// gives "slack|T1:U2" with its case intact, while "google" with "Amy" gives "google|amy".
QString connectors::connectionKey(const QString& provider, const QString& externalId) {
    return provider + u'|' + (provider == u"slack" ? externalId : externalId.toLower());
}

// The hash covers the quoted JSON form, not the bare text: a/b is hashed as "a\/b" with its
// quotes. The first 8 bytes give 16 hex digits. The fingerprints are stored and compared on later
// passes, so a change to any step here would make every kept connection look changed and be sent
// again.
QString connectors::credentialFingerprint(const QString& credential) {
    JsonWriter writer;
    writer.string(credential);
    QByteArray text = writer.takeText();
    text.replace("/", "\\/");
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).left(8).toHex());
}

namespace {

// Providers whose vault entries are taken over here. Cursor is pushed by this computer but not in
// this list, and applyVaultCredential has no branch for it.
const QLatin1StringView kPulledProviders[] = {QLatin1StringView("google"), QLatin1StringView("slack"),
                                              QLatin1StringView("github"), QLatin1StringView("linear")};

// A credential text: the members as a compact JSON object, keys sorted.
QString credentialText(std::vector<JSONValue::Member> members) {
    // The fingerprint is taken over this text, so the order of the members matters as much as
    // their values. The callers list them in key order, such as appToken before userToken; keep to
    // that when adding a member.
    return QString::fromUtf8(JSONValue::object(std::move(members)).toJson());
}

// The string members of a credential text; text that is no JSON object
// reads as none.
TextMap<QString> credentialMembers(const QString& text) {
    TextMap<QString> members;
    const auto parsed = JSONValue::parse(text.toUtf8());
    if (!parsed || !parsed->asObject())
        return members;
    // A member that is not a string is left out, so to the callers it looks the same as a missing
    // one.
    for (const auto& [key, value] : *parsed->asObject())
        if (const std::optional<QString> s = value.asString())
            members[key] = *s;
    return members;
}

// Missing and empty members both come back as an empty string, which lets the callers refuse both
// with one isEmpty test.
QString memberOf(const TextMap<QString>& members, const char* key) {
    const auto it = members.find(QString::fromLatin1(key));
    return it == members.end() ? QString() : it->second;
}

bool isPulled(const QString& provider) {
    return std::ranges::any_of(kPulledProviders, [&](QLatin1StringView p) { return provider == p; });
}

// Removes duplicates of the key too, and does nothing when the key is not in the list.
void removeAll(TextList& list, const QString& key) {
    std::erase(list, key);
}

bool holds(const TextList& list, const QString& key) {
    return std::ranges::find(list, key) != list.end();
}

// Saves `value` under `name` unless the stored one is the same.
void saveIfChanged(AppModel& model, const QString& value, QLatin1StringView name) {
    // A secret that is not stored compares as different from any value, so a first save goes
    // through.
    if (secret(model, name) != value) saveSecret(model, value, name);
}

} // namespace

QCoro::Task<std::optional<std::vector<ConnectionCredential>>>
connectors::localConnectionCredentials(AppModel& model) {
    using Unread = std::optional<std::vector<ConnectionCredential>>;
    // The outer empty optional means "could not tell"; an empty vector means that nothing is
    // connected. The secrets are tested before any is read, so one unavailable secret gives up the
    // whole list instead of shortening it.
    for (const QLatin1StringView name : {Keychain::slackUserToken, Keychain::slackAppToken, Keychain::githubToken,
                                         Keychain::linearApiKey, Keychain::cursorApiKey})
        if (secretUnavailable(model, name)) co_return Unread();

    std::vector<ConnectionCredential> credentials;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        if (!account.email || !account.auth)
            continue;
        // Unknown tokens end the whole list, whereas an account known to have no refresh token or
        // client id, further down, is just skipped.
        if (account.auth->tokenState() == GoogleAuth::TokenState::unknown)
            co_return Unread();
        const std::optional<GoogleAuth::Tokens>& tokens = account.auth->tokens();
        const QString refresh = tokens ? tokens->refreshToken.value_or(QString()) : QString();
        if (refresh.isEmpty() || account.auth->clientID.isEmpty())
            continue;
        // The lowercased address serves as both the external id and the label.
        const QString address = account.email->toLower();
        credentials.push_back({QStringLiteral("google"), address, address,
                               credentialText({{QStringLiteral("clientId"), JSONValue::string(account.auth->clientID)},
                                               {QStringLiteral("refreshToken"), JSONValue::string(refresh)}})});
    }
    const std::optional<QString> userToken = secret(model, Keychain::slackUserToken);
    const std::optional<QString> appToken = secret(model, Keychain::slackAppToken);
    // Slack is listed only once its identity is known, because the id is built from it: team "T1"
    // and user "U2" give "T1:U2". Tokens stored without an identity are left out for now.
    if (const std::optional<SlackIdentity>& identity = sourcesState(model).slackIdentity;
        identity && userToken && appToken)
        credentials.push_back({QStringLiteral("slack"), identity->teamId + u':' + identity->userId,
                               slackWorkspaceLabel(identity->workspaceURL),
                               credentialText({{QStringLiteral("appToken"), JSONValue::string(*appToken)},
                                               {QStringLiteral("userToken"), JSONValue::string(*userToken)}})});
    // For these three the provider's name is also the external id, giving keys such as
    // "github|github", so each can have one connection at most.
    const struct {
        QLatin1StringView secret;
        const char* provider;
        const char* label;
        const char* member;
    } keyed[] = {{Keychain::githubToken, "github", "GitHub", "token"},
                 {Keychain::linearApiKey, "linear", "Linear", "key"},
                 {Keychain::cursorApiKey, "cursor", "Cursor", "key"}};
    for (const auto& k : keyed)
        if (const std::optional<QString> value = secret(model, k.secret))
            credentials.push_back({QString::fromLatin1(k.provider), QString::fromLatin1(k.provider),
                                   QString::fromLatin1(k.label),
                                   credentialText({{QString::fromLatin1(k.member), JSONValue::string(*value)}})});
    co_return credentials;
}

QCoro::Task<std::vector<ConnectionCredential>> connectors::connectionCredentials(AppModel& model) {
    std::optional<std::vector<ConnectionCredential>> local = co_await localConnectionCredentials(model);
    // The difference between "could not read" and "nothing connected" is lost here, so this list
    // must not be used to conclude that a connection was removed.
    co_return std::move(local).value_or(std::vector<ConnectionCredential>{});
}

// Each provider's branch checks its members before it changes anything, so a refused credential
// leaves what is stored here as it was. The credential is held by value because the references
// into it, such as the provider, must outlive the wait for a new Google account.
QCoro::Task<bool> connectors::applyVaultCredential(AppModel& model, ConnectionCredential credential) {
    const TextMap<QString> members = credentialMembers(credential.credential);
    const QString& provider = credential.provider;
    if (provider == u"google") {
        const QString refresh = memberOf(members, "refreshToken");
        const std::optional<GoogleOAuthClient> client = google::googleOAuthClient(model);
        if (refresh.isEmpty() || !client)
            co_return false;
        // A refresh token works only with the OAuth client it was issued to, so one from another
        // client is refused. A credential that names no client is let through.
        if (members.contains(QStringLiteral("clientId")) && memberOf(members, "clientId") != client->id)
            co_return false;
        // The vault carries no access token, so the expiry is set in the far past and the tokens
        // read as already expired.
        GoogleAuth::Tokens tokens;
        tokens.refreshToken = refresh;
        tokens.expiry = kDistantPast;
        const QString address = credential.externalId.toLower();
        // This reference and the iterator below are used only before the co_await, as adding an
        // account can change the vector they point into.
        const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
        const auto held = std::ranges::find_if(accounts, [&](const GoogleAccount& a) {
            return a.email && a.email->toLower() == address && a.auth;
        });
        ModelPointer self(&model);
        // An account already here keeps its GoogleAuth object and just gets new tokens; otherwise
        // a new one is given its client and tokens before it is added.
        if (held != accounts.end()) {
            held->auth->store(std::move(tokens));
        } else {
            std::shared_ptr<GoogleAuth> auth = google::makeGoogleAuth(model);
            auth->clientID = client->id;
            auth->clientSecret = client->secret;
            auth->setTokens(std::move(tokens));
            co_await google::addGoogleAccount(model, std::move(auth), credential.externalId);
            if (!self)
                co_return false;
        }
        recordHealth(*self, ErrorSource::google(address), kDistantFuture);
        co_return true;
    }
    if (provider == u"slack") {
        const QString user = memberOf(members, "userToken");
        const QString app = memberOf(members, "appToken");
        if (user.isEmpty() || app.isEmpty())
            co_return false;
        // With a known identity, its team and user must match the credential's id. Before the
        // identity is known, a different stored user token is replaced only if the workspace in
        // the preferences equals that id; with no stored token, or the same one, the credential is
        // taken.
        if (const std::optional<SlackIdentity>& identity = sourcesState(model).slackIdentity) {
            if (identity->teamId + u':' + identity->userId != credential.externalId)
                co_return false;
        } else if (const std::optional<QString> stored = secret(model, Keychain::slackUserToken);
                   stored && *stored != user &&
                   coreState(model).prefs().slackWorkspace != credential.externalId) {
            co_return false;
        }
        saveIfChanged(model, app, Keychain::slackAppToken);
        saveIfChanged(model, user, Keychain::slackUserToken);
        co_return true;
    }
    const std::pair<QLatin1StringView, QLatin1StringView> keyed[] = {
        {QLatin1StringView("github"), Keychain::githubToken}, {QLatin1StringView("linear"), Keychain::linearApiKey}};
    for (const auto& [name, secret] : keyed) {
        if (provider != name)
            continue;
        // The member names must match those that localConnectionCredentials writes: "token" for
        // GitHub and "key" for Linear.
        const QString value = memberOf(members, name == u"github" ? "token" : "key");
        if (value.isEmpty())
            co_return false;
        saveIfChanged(model, value, secret);
        co_return true;
    }
    // A provider without a branch above counts as not held, so the caller records no fingerprint
    // for it.
    co_return false;
}

QCoro::Task<void> connectors::dropVaultConnection(AppModel& model, QString provider, QString externalId) {
    if (provider == u"google") {
        // The removal goes through a hook in the wiring; while none is set, the account stays.
        if (const auto& drop = appWiring().dropGoogleAccount)
            co_await drop(model, externalId.toLower());
    } else if (provider == u"slack") {
        // Without a version the cleared token queues no deletion of it.
        syncState(model).connectionSync.versions.erase(connectionKey(provider, externalId));
        saveSecret(model, QString(), Keychain::slackAppToken);
        saveSecret(model, QString(), Keychain::slackUserToken);
    } else if (provider == u"github") {
        trackers::disconnectGitHub(model, false);
    } else if (provider == u"linear") {
        trackers::disconnectLinear(model, false);
    }
}

QString connectors::connectionKeptNote(const AppModel& model, bool both) {
    return (both ? QStringLiteral("Both are kept") : QStringLiteral("It's kept")) +
           (connectionsKeptInAccount(model)
                ? QStringLiteral(" in your keyring, and encrypted in your Brenvix account so your other computers "
                                 "connect too.")
                : QStringLiteral(" in your keyring."));
}

// The order is deletions, pushes, then pulls. A push records the version the service returns, so
// the listing that follows does not make this computer fetch its own credential back. A failed
// request or an unreadable keyring ends the pass, but what was recorded so far is saved, and the
// next pass takes up the rest from that state.
QCoro::Task<void> connectors::syncConnections(AppModel& model, bool force) {
    ModelPointer self(&model);
    co_await shell::forgetConnectionsIfManaged(model);
    if (!self)
        co_return;
    // With the setting off, the record of versions, fingerprints and queued removals is dropped.
    // Turning it on again then finds no fingerprints and pushes every connection that can be read
    // here.
    if (!coreState(*self).prefs().keepsConnections &&
        syncState(*self).connectionSync != ConnectionSyncState{}) {
        syncState(*self).connectionSync = ConnectionSyncState{};
        scheduleSave(*self);
    }
    if (!connectionsKeptInAccount(*self))
        co_return;
    // With a last pass at 1000, an unforced call at 1299 returns and one at 1300 runs. A forced
    // pass is stamped as well, and a failed pass keeps its stamp, so an unforced retry waits out
    // the same interval.
    const Timestamp now = coreState(*self).exactNow;
    if (const std::optional<Timestamp> last = syncState(*self).connectionsSyncedAt;
        !force && last && now - *last < kConnectionSyncEvery)
        co_return;
    // Stamped before the first request: an unforced call meanwhile returns.
    syncState(*self).connectionsSyncedAt = now;
    // The server and the token are copied once, so the whole pass talks to the same service in the
    // same session even if the model changes meanwhile.
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    const QString token = service::storedSessionToken(*self);
    // What the pass changed is saved however it ends.
    const auto ended = [&self] {
        if (self) scheduleSave(*self);
    };

    // Deletions. A key stays queued until a listing shows its entry gone, so
    // a deletion the service took for another entry is sent again.
    TextSet deleted;
    // A copy, because the list in the state can change while a deletion request is out.
    const TextList removals = syncState(*self).connectionSync.removals;
    for (const QString& key : removals) {
        // The key is split at its first bar: "slack|T1:U2" gives "slack" and "T1:U2", and an id
        // may hold further bars. A key without a bar, or with an empty half, is skipped, and so is
        // a duplicate already sent in this pass.
        const qsizetype bar = key.indexOf(u'|');
        const QString provider = bar < 0 ? QString() : key.left(bar);
        const QString id = bar < 0 ? QString() : key.mid(bar + 1);
        if (provider.isEmpty() || id.isEmpty() || deleted.contains(key))
            continue;
        const BrenvixServer::Result<void> done =
            co_await server.deleteCredential(service::serviceHttp(*self), provider, id, token);
        if (!self)
            co_return;
        if (!done)
            co_return ended();
        deleted.insert(key);
    }

    // Pushes of what changed here.
    std::optional<std::vector<ConnectionCredential>> local = co_await localConnectionCredentials(*self);
    if (!self)
        co_return;
    // The deletions already sent stay queued, as no listing has confirmed them yet.
    if (!local)
        co_return ended();
    for (const ConnectionCredential& credential : *local) {
        const QString key = connectionKey(credential.provider, credential.externalId);
        const QString fingerprint = credentialFingerprint(credential.credential);
        // A credential is sent when its key has no fingerprint here or a different one, so a new
        // connection and a changed secret take the same path.
        if (const auto kept = syncState(*self).connectionSync.kept.find(key);
            kept != syncState(*self).connectionSync.kept.end() && kept->second == fingerprint)
            continue;
        const BrenvixServer::Result<qint64> version =
            co_await server.storeCredential(service::serviceHttp(*self), credential, token);
        if (!self)
            co_return;
        // No fingerprint is recorded for the failed push, so the next pass sends this credential
        // again.
        if (!version)
            co_return ended();
        ConnectionSyncState& state = syncState(*self).connectionSync;
        state.versions[key] = *version;
        // Removed while it was sent: kept no longer, its deletion is queued.
        if (!holds(state.removals, key))
            state.kept[key] = fingerprint;
    }

    // Pulls of what changed in the vault.
    local = co_await localConnectionCredentials(*self);
    if (!self)
        co_return;
    if (!local)
        co_return ended();
    // Built from a second reading, so that a connection added or removed while the pushes were out
    // is judged by its present state.
    TextSet localKeys;
    for (const ConnectionCredential& credential : *local)
        localKeys.insert(connectionKey(credential.provider, credential.externalId));
    const BrenvixServer::Result<std::vector<BrenvixServer::VaultEntry>> listed =
        co_await server.vaultEntries(service::serviceHttp(*self), token);
    if (!self)
        co_return;
    if (!listed)
        co_return ended();
    TextSet listedKeys;
    for (const BrenvixServer::VaultEntry& entry : *listed) {
        const QString key = connectionKey(entry.provider, entry.externalId);
        // Noted before the provider filter, so an entry this computer does not pull still counts
        // as listed when the queued removals are cleared at the end.
        listedKeys.insert(key);
        if (!isPulled(entry.provider))
            continue;
        // Read afresh: a removal may have come in during any request.
        ConnectionSyncState& state = syncState(*self).connectionSync;
        // A deleted entry either confirms a removal queued here or reports one made elsewhere. The
        // latter drops the connection only if an older version is known and it is still here or
        // kept: known version 4 against a deletion at 6 drops it, while a known 6 was dealt with
        // before. With no known version, the local connection stays.
        if (entry.deleted) {
            if (holds(state.removals, key)) {
                removeAll(state.removals, key);
            } else if (const auto known = state.versions.find(key);
                       known != state.versions.end() && known->second < entry.version &&
                       (localKeys.contains(key) || state.kept.contains(key))) {
                co_await dropVaultConnection(*self, entry.provider, entry.externalId);
                if (!self)
                    co_return;
            }
            // The state is looked up again because the wait above may have outlived the earlier
            // reference. With the fingerprint erased, connecting the same account here again is
            // pushed as new.
            syncState(*self).connectionSync.versions[key] = entry.version;
            syncState(*self).connectionSync.kept.erase(key);
            continue;
        }
        // Removed here and not deleted there yet: never taken back.
        if (holds(state.removals, key))
            continue;
        // Any difference in version leads to a fetch, not just a higher number; an entry with no
        // known version is fetched too.
        if (const auto known = state.versions.find(key); known != state.versions.end() && known->second == entry.version)
            continue;
        const BrenvixServer::Result<ConnectionCredential> fetched =
            co_await server.credential(service::serviceHttp(*self), entry, token);
        if (!self)
            co_return;
        if (!fetched)
            co_return ended();
        // The user removed the connection during the fetch, so applying it now would bring it
        // back. The version is left unrecorded as well.
        if (holds(syncState(*self).connectionSync.removals, key)) continue;
        const bool applied = co_await applyVaultCredential(*self, *fetched);
        if (!self)
            co_return;
        // The version is recorded even for a refused credential, so it is not fetched again until
        // the entry changes. The fingerprint is recorded only when it was applied, which keeps the
        // next pass from pushing the same text straight back.
        if (applied) syncState(*self).connectionSync.kept[key] = credentialFingerprint(fetched->credential);
        syncState(*self).connectionSync.versions[key] = entry.version;
    }
    // A deletion sent in this pass whose entry the vault no longer lists at
    // all has nothing left to come back from.
    for (const QString& key : deleted)
        if (!listedKeys.contains(key)) removeAll(syncState(*self).connectionSync.removals, key);
    ended();
}

// Each connected recipe whose last read is 300 seconds old or more, one
// after the other, then the reminders: outside demo mode, once data sharing
// is agreed, and only where this computer reads Google for a shared list.
// The Drive accounts are brought up to date whatever follows.
QCoro::Task<void> connectors::readConnectors(AppModel& model) {
    google::refreshDriveAccounts(model);
    if (coreState(model).prefs().demoMode || !data::dataSharingAgreed(model) || !mayReadGoogle(model))
        co_return;
    ModelPointer self(&model);
    for (const ConnectorRecipe& recipe : ConnectorRecipe::all()) {
        if (!sourcesState(*self).connectedConnectors().contains(recipe.id)) continue;
        // Looked up anew for each recipe, since the read before it may have changed the times. A
        // recipe with no entry has never been read and is due at once.
        const TextMap<Timestamp>& readAt = sourcesState(*self).connectorsReadAt;
        if (const auto it = readAt.find(recipe.id);
            it != readAt.end() && coreState(*self).exactNow - it->second < kConnectorReadEvery)
            continue;
        QCoro::Task<> reading = readConnector(*self, recipe);
        co_await std::move(reading);
        if (!self)
            co_return;
    }
    // The reminders have no age check here, so each call that gets this far asks for them.
    QCoro::Task<> reading = readReminders(*self);
    co_await std::move(reading);
}

} // namespace brx
