#pragma once

// The live authorisation of one Google account: its tokens, the OAuth
// client it signs in with, the keychain item its tokens are kept under and
// its per-API quota budgets. One object per account, shared by everything
// that calls Google for that account; it serialises its own work.

#include <QString>
#include <optional>

namespace brx {

// Still missing: the browser sign-in with PKCE and a loopback redirect,
// token refresh and revocation, keeping the tokens in the keychain, and the
// quota budgets with their pacing.
class GoogleAuth {
public:
    GoogleAuth() = default;
    GoogleAuth(const GoogleAuth&) = delete;
    GoogleAuth& operator=(const GoogleAuth&) = delete;

    // The account's current access token, set by the sign-in; none while the
    // account is not signed in. It goes only into an Authorization header.
    // Still missing: refresh of an expired token before a call.
    std::optional<QString> accessToken;
};

} // namespace brx
