#pragma once

#include "model/records/ConnectionCredential.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::connectors {

// Connections and connectors (connectors/ConnectionSync.cpp).
// True when this computer may read Google: the list is not shared, or it holds
// the lease of the first of the accounts' lowercased addresses in
// ascending order (true when no account has an address).
bool mayReadGoogle(const AppModel& model);
QCoro::Task<void> readConnectors(AppModel& model);

// ---- The connections kept in the service account's vault.
// At most one unforced pass in this many seconds.
inline constexpr double kConnectionSyncEvery = 300;

// True while this computer keeps its connections in the account: the
// setting is on, data sharing is agreed at version 3 or later, a renewal of
// the service session is stored, and demo mode is off.
bool connectionsKeptInAccount(const AppModel& model);
// The key of a connection: provider, "|", and the id (lower-cased but for
// Slack's team and user ids).
QString connectionKey(const QString& provider, const QString& externalId);
// The fingerprint a credential text is kept under: the first 8 bytes of the
// SHA-256 of the text as a JSON string ("/" escaped), in lower-case hex.
QString credentialFingerprint(const QString& credential);
// This computer's connections with their credentials: each Google account
// holding a refresh token and a client id, then Slack (both tokens and the
// identity), GitHub, Linear and Cursor when their secret is stored. None
// when a secret or an account's tokens could not be read (the keyring was
// locked or not running): a list without them would read as removals.
QCoro::Task<std::optional<std::vector<ConnectionCredential>>> localConnectionCredentials(AppModel& model);
// The same for the sign-in hand-off, which names the providers only; empty
// when a secret could not be read.
QCoro::Task<std::vector<ConnectionCredential>> connectionCredentials(AppModel& model);
// One pass: deletes the vault entries of connections removed here, pushes
// the credentials that changed, and takes over those that changed in the
// vault. Unforced, at most every kConnectionSyncEvery seconds (stamped
// before the first request). Never fails outward; nothing is shown.
QCoro::Task<void> syncConnections(AppModel& model, bool force);
// Takes a credential fetched from the vault; true when this computer now
// holds it (another OAuth client, another Slack identity or missing members
// leave it out).
QCoro::Task<bool> applyVaultCredential(AppModel& model, ConnectionCredential credential);
// Takes off this computer the connection whose vault entry was deleted
// elsewhere; nothing is told back to the vault.
QCoro::Task<void> dropVaultConnection(AppModel& model, QString provider, QString externalId);
// Where a pasted secret is kept, for the setup sheets (`both` for a pair).
QString connectionKeptNote(const AppModel& model, bool both);

} // namespace brx::connectors
