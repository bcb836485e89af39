#pragma once

// The session with the system's own service, kept on the app model: stored
// as two secrets ("brenvix_session", the access token alone, and
// "brenvix_renewal", the renewal record as JSON), renewed one renewal at a
// time before it runs out, upgraded once per run when stored without a
// renewal record, taken over, forgotten, and marked lapsed when the service
// refuses the refresh token. A secret store that could not answer leaves the
// session unknown: nothing is renewed, lapsed or forgotten because of it.

#include "service/BrenvixDevice.h"
#include "model/records/BrenvixSession.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
class HttpClient;
} // namespace brx

namespace brx::service {

// Makes sure the stored session is fresh: renews it when fewer than 600
// seconds are left (or it ran out), upgrades a session without a renewal
// record once per run, and sets `brenvixLapsed` when the service refuses the
// refresh token (401). At most one renewal runs at a time: a caller that
// comes while one runs waits for that one, and a caller that goes away stops
// nothing. Never shows anything.
QCoro::Task<void> renewBrenvixSession(AppModel& model);

// Saves `renewal` as "brenvix_renewal" (saveSecret: the model holds it at
// once); the task answers false when it could not be stored.
QCoro::Task<bool> saveBrenvixRenewal(AppModel& model, BrenvixSession::Renewal renewal);

// Takes over a session the service has just given: the renewal record first
// (the sign-in addresses of the same account kept, the session's own added),
// then the access token; then the account id is used. All of it is done on
// the model before this returns; the task answers false when the keychain
// did not take a secret (what it held before stays there), and a caller that
// does not need to know may drop it.
QCoro::Task<bool> adoptBrenvixSession(AppModel& model, BrenvixSession session);

// Takes a session over only once both its secrets are stored, for a session
// that is given back to the service when it cannot be kept: the token is
// written once the keychain took the record. When the keychain does not take
// one, the session held before stays current, in memory and in the keychain,
// and false comes back; false too when a sign-out or another session changed
// the stored session while the keychain answered (that one then stays).
// Meanwhile the model holds the new record at once and the new token once
// the record is stored; the account id is used once both are.
QCoro::Task<bool> adoptStoredBrenvixSession(AppModel& model, BrenvixSession session);

// Makes the usage report and the graph sync belong to `accountID`: another
// account than the graph's resets the graph and connection sync states.
void useBrenvixAccountID(AppModel& model, const QString& accountID);

// Removes the stored session from this computer (both secrets).
void forgetBrenvixSession(AppModel& model);

// Has the service end the session of `token`, which was got for a sign-in,
// renewal or upgrade that a sign-out or another sign-in overtook; nobody
// waits for it.
void revokeUnkeptSession(AppModel& model, const QString& token);

// A Google ID token for the connected Google account of `email` (letter case
// aside), when it was connected with the service's own Google client; none
// otherwise, or when Google gave none.
QCoro::Task<std::optional<QString>> googleIDToken(AppModel& model, QString email);

// The service's own Google client is there, no account is known and no
// session is stored.
bool canSignInToBrenvix(const AppModel& model);
// A session is stored but the account has not been read.
bool brenvixSignedInWithoutAccount(const AppModel& model);

// This computer as a device of the account.
BrenvixDevice thisDevice(const AppModel& model);

// The stored access token; empty when none is stored.
QString storedSessionToken(const AppModel& model);

// The HTTP client the model's service calls go through.
HttpClient& serviceHttp(const AppModel& model);

// Deletes the user's account at the service, for the flow that deletes all
// of the user's data: renews the session first; when the service refuses the
// token (401), signs in again once without asking (a Google account
// connected here with the service's own client) and tries once more. None
// when the account is gone, and then the stored session and the account on
// the model are forgotten; else the sentence to show, and nothing on this
// computer may be deleted.
QCoro::Task<std::optional<QString>> deleteBrenvixAccount(AppModel& model);

} // namespace brx::service
