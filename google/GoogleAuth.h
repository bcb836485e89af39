#pragma once

// The live authorisation of one Google account: its tokens, the OAuth
// client it signs in with and the keychain item its tokens are kept under.
// One object per account, shared (shared_ptr) by everything that calls
// Google for that account, used on the main thread only.

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class Clock;
class HttpClient;
class SecretStore;

// The scopes every Google sign-in asks for: reading, sending and changing
// mail, the calendar, and the account's address.
const QStringList& googleScopes();

// Still missing: token refresh (with the refresh token Google refused),
// the quota budgets per Google API with their pacing, and the offset of this
// computer's clock from Google's.
class GoogleAuth {
  public:
    // The tokens of a signed-in account, kept in the keychain as JSON.
    struct Tokens {
#define BRX_GOOGLEAUTH_TOKENS_FIELDS(F)                                                                      \
    F(QString, accessToken)                                                                                  \
    F(std::optional<QString>, refreshToken)                                                                  \
    F(std::optional<Timestamp>, expiry)                                                                      \
    F(TextList, scopes)
        BRX_FIELDS(BRX_GOOGLEAUTH_TOKENS_FIELDS)
    };

    // What the authorisation works with. A default one reaches nothing: no
    // address is set (so no request leaves) and no keychain (tokens stay in
    // memory). The model hands out authorisations wired to its own.
    struct Services {
        // None: the process's client.
        HttpClient* http = nullptr;
        // The clock of the sign-in's time limit; none: the system's.
        Clock* clock = nullptr;
        // Google's authorisation page, token endpoint and revocation endpoint.
        QUrl authorizationPage;
        QUrl tokenEndpoint;
        QUrl revokeEndpoint;
        // Where the tokens are kept; none keeps them in memory only.
        SecretStore* keychain = nullptr;
    };

    // The outcome of a sign-in: Google's ID token, when it sent one.
    using SignInResult = std::expected<std::optional<QString>, RequestError>;

    // How long a revocation may take.
    static constexpr double kRevokeTimeoutSeconds = 15;

    GoogleAuth() = default;
    explicit GoogleAuth(Services services);
    GoogleAuth(const GoogleAuth&) = delete;
    GoogleAuth& operator=(const GoogleAuth&) = delete;

    // The OAuth client the account signs in with.
    QString clientID;
    QString clientSecret;

    const Services& services() const {
        return services_;
    }

    const std::optional<Tokens>& tokens() const {
        return tokens_;
    }
    // The current access token; none while the account holds no tokens. It
    // goes only into an Authorization header.
    // Still missing: refresh of an expired token before a call.
    std::optional<QString> accessToken() const;
    // Replaces the tokens and, when an item name is set, keeps them there
    // (none removes the item).
    void setTokens(std::optional<Tokens> tokens);

    // The name of the keychain item the tokens are kept under, if any.
    const std::optional<QString>& secretKey() const {
        return secretKey_;
    }
    // Names the keychain item: an item of a different earlier name is
    // deleted, and tokens already held are saved under the new one.
    void setSecretKey(const QString& name);

    // The browser sign-in: PKCE, a random state, a one-shot listener on
    // 127.0.0.1, Google's authorisation page opened in the browser (with
    // `loginHint` as the suggested account), then the code exchanged for
    // tokens, which the authorisation keeps. With `idTokenOnly` it asks only
    // for "openid" and "email", online, for the ID token of a sign-in to the
    // service (no refresh token needed, the extra scopes not asked, and the
    // browser's page only sends the user back to the app); otherwise for the
    // reading scopes and `extraScopes`, offline. Fails with `missingKey`
    // when the client identifier or secret is empty, `signInDeclined` when
    // the user refused, `timedOut` when the browser did not come back in
    // time, `badResponse` when Google's answer carries no refresh token (and
    // one was needed). A failed sign-in leaves the tokens as they were. The
    // caller keeps the authorisation alive until it ends.
    QCoro::Task<SignInResult> signIn(std::optional<QString> loginHint, QStringList extraScopes,
                                     bool idTokenOnly);

    // Fresh tokens from Google's token endpoint with the stored refresh token
    // (kept as the account's tokens); gives the answer's ID token, none when
    // it has none. Fails with `notConnected` when the account holds no
    // refresh token, else with Google's refusal.
    QCoro::Task<SignInResult> freshIDToken();

    // Takes the account's access back at Google. True when there is nothing
    // to revoke or Google answered 200 or 400 (the token is no longer good);
    // false for any other answer or a failed request.
    QCoro::Task<bool> revoke();

  private:
    // Writes the tokens to the named item (or removes it for none).
    void keep() const;

    Services services_;
    std::optional<Tokens> tokens_;
    std::optional<QString> secretKey_;
};
BRX_RECORD(GoogleAuth::Tokens)

} // namespace brx
