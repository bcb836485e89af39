#pragma once

// The live authorisation of one Google account: its tokens, the OAuth
// client it signs in with, the keychain item its tokens are kept under and
// its per-API quota budgets. One object per account, shared by everything
// that calls Google for that account; it serialises its own work.

namespace brx {

// Still missing: the browser sign-in with PKCE and a loopback redirect,
// token refresh and revocation, keeping the tokens in the keychain, and the
// quota budgets with their pacing.
class GoogleAuth {
public:
    GoogleAuth() = default;
    GoogleAuth(const GoogleAuth&) = delete;
    GoogleAuth& operator=(const GoogleAuth&) = delete;
};

} // namespace brx
