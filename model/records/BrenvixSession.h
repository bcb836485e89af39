#pragma once

// A signed-in session with the system's own service.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

class AppModel;

// `accessToken`: the bearer token of every call that needs a session;
// `refreshToken`: renews it; `expiresAt`: when the access token stops being
// accepted; `accountID`: the service's id of the account; `email`: the
// account's address, lower-case, empty when the service gave none.
//
// The session calls build it from the service's answers; session keeping
// stores the access token and the renewal record apart (a session is never
// stored whole).
struct BrenvixSession {
    // What is kept to renew the session, as JSON text in the keychain item
    // "brenvix_renewal": the refresh token, the access token's expiry, the
    // account's id, and the addresses that signed in to that account from
    // this computer (lower-case, sorted, each once).
    struct Renewal {
#define BRX_BRENVIXSESSION_RENEWAL_FIELDS(F)                                                                 \
    F(QString, refreshToken)                                                                                 \
    F(Timestamp, expiresAt)                                                                                  \
    F(QString, accountID)                                                                                    \
    F(TextList, signInEmails)
        BRX_FIELDS(BRX_BRENVIXSESSION_RENEWAL_FIELDS)

        // The stored record, as the model's secrets hold it: none when the
        // item is missing or empty, or when its text is not a whole record
        // (all four keys, "expiresAt" a number of seconds since 2001).
        static std::optional<Renewal> loadStored(const AppModel& model);
        // The record stored as `text`.
        static std::optional<Renewal> fromStoredText(QByteArrayView text);
    };

#define BRX_BRENVIXSESSION_FIELDS(F)                                                                         \
    F(QString, accessToken)                                                                                  \
    F(QString, refreshToken)                                                                                 \
    F(Timestamp, expiresAt)                                                                                  \
    F(QString, accountID)                                                                                    \
    F(QString, email)
    BRX_FIELDS(BRX_BRENVIXSESSION_FIELDS)
};
BRX_RECORD(BrenvixSession)
BRX_RECORD(BrenvixSession::Renewal)

} // namespace brx
