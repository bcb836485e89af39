#pragma once

// A signed-in session with the system's own service.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// `accessToken`: the bearer token of every call that needs a session;
// `refreshToken`: renews it; `expiresAt`: when the access token stops being
// accepted; `accountID`: the service's id of the account; `email`: the
// account's address, lower-case, empty when the service gave none.
//
// Still missing: the session calls build it from the service's answers, and
// session keeping stores the access token and the renewal record apart (a
// session is never stored whole).
struct BrenvixSession {
#define BRX_BRENVIXSESSION_FIELDS(F)                                                                         \
    F(QString, accessToken)                                                                                  \
    F(QString, refreshToken)                                                                                 \
    F(Timestamp, expiresAt)                                                                                  \
    F(QString, accountID)                                                                                    \
    F(QString, email)
    BRX_FIELDS(BRX_BRENVIXSESSION_FIELDS)
};
BRX_RECORD(BrenvixSession)

} // namespace brx
