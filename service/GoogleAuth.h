#pragma once

// The live authorisation of one Google account: its tokens, the OAuth
// client it signs in with, the keychain item its tokens are kept under, and
// the account's request budgets and clock offset (google/GoogleAPI.h paces
// every request through them). One object per account, shared (shared_ptr)
// by everything that calls Google for that account, used on the main thread
// only: the event loop serialises its calls, and every operation that waits
// looks at the tokens again after the wait.

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/GoogleQuota.h"
#include "model/records/GoogleSignInResult.h"
#include "platform/SecretStore.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class HttpClient;
class SecretStore;
struct Endpoints;

// The scopes every Google sign-in for an inbox asks for: the account's
// identity and address, reading and sending mail, and calendar events.
const QStringList& googleScopes();

class GoogleAuth {
  public:
    // The tokens of a signed-in account, kept in the keychain as JSON
    // ("expiry" in seconds since 2001; "scopes" blank-separated as Google
    // gave them, left out when Google named none).
    struct Tokens {
#define BRX_GOOGLEAUTH_TOKENS_FIELDS(F)                                                                      \
    F(QString, accessToken)                                                                                  \
    F(std::optional<QString>, refreshToken)                                                                  \
    F(std::optional<Timestamp>, expiry)                                                                      \
    F(std::optional<QString>, scopes)
        BRX_FIELDS(BRX_GOOGLEAUTH_TOKENS_FIELDS)
    };

    // The token endpoint's answer: the access token and its lifetime are
    // required; an answer without them is unreadable.
    struct TokenResponse {
#define BRX_GOOGLEAUTH_TOKENRESPONSE_FIELDS(F)                                                               \
    F(QString, access_token)                                                                                 \
    F(qint64, expires_in)                                                                                    \
    F(std::optional<QString>, refresh_token)                                                                 \
    F(std::optional<QString>, id_token)                                                                      \
    F(std::optional<QString>, scope)
        BRX_FIELDS(BRX_GOOGLEAUTH_TOKENRESPONSE_FIELDS)
    };

    // What the authorisation works with. A default one reaches nothing: no
    // address is set (so no request leaves) and no keychain (tokens stay in
    // memory). The model hands out authorisations wired to its own.
    struct Services {
        // None: the process's client.
        HttpClient* http = nullptr;
        // The clock of the sign-in's time limit, of token expiry and of the
        // request pacing; none: the system's.
        Clock* clock = nullptr;
        // Google's authorisation page, token endpoint and revocation endpoint.
        QUrl authorizationPage;
        QUrl tokenEndpoint;
        QUrl revokeEndpoint;
        // The Google APIs the access token may be sent to: a request to any
        // other scheme, host or port is refused before it is paced. The Gmail
        // base also tells Gmail requests from the rest for their cost.
        QUrl gmailAPI;
        QUrl driveAPI;
        QUrl calendarAPI;
        // Where the tokens are kept; none keeps them in memory only.
        SecretStore* keychain = nullptr;

        // The addresses of `endpoints`, with no client, clock or keychain.
        static Services of(const Endpoints& endpoints);
    };

    // What is known of the tokens: none, some, or nothing known because the
    // Secret Service could not be read (locked, or not running). Unknown is
    // never "signed out": the item is read again at the next need.
    enum class TokenState { none, present, unknown };

    // The outcome of a sign-in (model/records/GoogleSignInResult.h).
    using SignInResult = GoogleSignInResult;
    using AccessResult = std::expected<QString, RequestError>;
    using TokenResult = std::expected<TokenResponse, RequestError>;

    // How long a token request and a revocation may take.
    static constexpr double kTokenTimeoutSeconds = 30;
    static constexpr double kRevokeTimeoutSeconds = 15;
    // An access token with this long or less to live is renewed first.
    static constexpr double kRenewWithinSeconds = 60;

    GoogleAuth() = default;
    // With `secretKey`, the tokens are those of that keychain item as
    // `stored` read it (the program's start reads the items of the accounts
    // together): a missing item or unreadable text gives no tokens; a
    // keychain that could not answer, or no read given, leaves them unknown,
    // and the item is read on the keyring's worker at the next need.
    explicit GoogleAuth(Services services, std::optional<QString> secretKey = std::nullopt,
                        std::optional<SecretRead> stored = std::nullopt);
    GoogleAuth(const GoogleAuth&) = delete;
    GoogleAuth& operator=(const GoogleAuth&) = delete;

    // The OAuth client the account signs in with.
    QString clientID;
    QString clientSecret;
    // A refresh token Google refused ("invalid_grant"): it is never sent
    // again; a sign-in that brings a new one ends the refusal.
    std::optional<QString> refusedRefreshToken;
    // The request budget of each API (made by the first request to it),
    // whether requests are paced at all, and how far this computer's clock
    // runs ahead of Google's (seconds; none when less than a minute).
    std::map<GoogleQuota::API, GoogleQuota::Budget> budgets;
    bool paced = true;
    std::optional<double> macClockAhead;

    const Services& services() const {
        return services_;
    }
    Clock& clock() const;
    HttpClient& http() const;

    const std::optional<Tokens>& tokens() const {
        return tokens_;
    }
    TokenState tokenState() const;
    // The access token held now, as it is (none without tokens), for tests.
    // Requests take theirs from accessToken(), which renews it first.
    std::optional<QString> currentAccessToken() const;
    // Whether the granted scopes hold `scope` exactly.
    bool hasScope(const QString& scope) const;

    // A usable access token: the held one while it has more than a minute
    // to live, else one renewed with the refresh token (and kept). Callers
    // that ask while a renewal is under way wait for that one: one token
    // request serves them all. Fails with `notConnected` without tokens,
    // with Google's refusal (a refresh token refused once fails at once,
    // without asking again), or with the failure of the way there; while the
    // keychain could not be read, with a failure that says so (never "not
    // connected").
    QCoro::Task<AccessResult> accessToken();

    // Renews the access token whatever its expiry and gives the answer's ID
    // token (the service's session is renewed with it).
    QCoro::Task<SignInResult> refresh();

    // One request to Google's token endpoint with these form fields: not
    // paced, never retried, `kTokenTimeoutSeconds`. A status outside 2xx
    // fails as an API error of "Google sign-in".
    QCoro::Task<TokenResult> tokenRequest(QList<QPair<QString, QString>> form) const;

    // Replaces the tokens at once and, when an item name is set, hands them
    // to the keyring's worker, after the changes handed to it before: the
    // main thread does not wait for the keyring. The task answers whether the
    // keyring took them: false (and logged) when it did not, the tokens held
    // all the same and the old item still there. A caller that reports
    // nothing may let the task go; the write lands all the same.
    QCoro::Task<bool> store(Tokens tokens);
    // Replaces the tokens the same way (none clears them and removes the
    // item).
    QCoro::Task<bool> setTokens(std::optional<Tokens> tokens);

    // The name of the keychain item the tokens are kept under, if any.
    const std::optional<QString>& secretKey() const {
        return secretKey_;
    }
    // Moves the tokens to the item `name`: the new item is written first and
    // the old one removed only once it is, so a failed write leaves the old
    // name and item as they were (and answers false). From the call on, the
    // tokens are kept under the new name (a write meanwhile goes there).
    // Tokens that are unknown (keychain unreadable) are not moved. An
    // authorisation gone meanwhile answers false.
    QCoro::Task<bool> rekey(QString name);

    // The browser sign-in: PKCE, a random state, a one-shot listener on
    // 127.0.0.1, Google's authorisation page opened in the browser (with
    // `loginHint` as the suggested account, even an empty one), then the
    // code exchanged for tokens, which the authorisation keeps. With
    // `idTokenOnly` it asks only for "openid" and "email", online, for the ID
    // token of a sign-in to the service (no refresh token needed, the extra
    // scopes not asked, tokens and keychain untouched); otherwise for
    // googleScopes() and `extraScopes`, offline. Fails with `missingKey` when
    // the client identifier or secret is empty, `signInDeclined` when the
    // user refused, `timedOut` when the browser did not come back in time,
    // `badResponse` when Google's answer carries no refresh token (and one
    // was needed). A failed sign-in leaves the tokens as they were. The
    // caller keeps the authorisation alive until it ends.
    QCoro::Task<SignInResult> signIn(std::optional<QString> loginHint, QStringList extraScopes,
                                     bool idTokenOnly);

    // How taking the access back ended: done when there was nothing to
    // revoke or Google answered 200 or 400 (the token is no longer good);
    // failed for any other answer or a request that never went; unanswered
    // when the request went and no answer came (it may have been done).
    enum class Revoked { done, failed, unanswered };
    // Takes the account's access back at Google. The tokens stay.
    QCoro::Task<Revoked> revoke();

    // Reads the item again, on the keyring's worker, while the tokens are
    // unknown (each request does first; the keyring's return asks too); a
    // change of the tokens meanwhile wins.
    QCoro::Task<> rereadIfUnknown();

    // Request pacing (google/GoogleAPI.h): waits until a request of `cost`
    // may go to `api`, queued behind every earlier reservation and any pause
    // of that API. A cancelled token ends the wait at once.
    QCoro::Task<void> pace(GoogleQuota::API api, double cost, CancelToken cancel = CancelToken());
    // Holds every request of `api` back for `seconds` from now (never
    // shortening a pause already running).
    void pause(GoogleQuota::API api, double seconds);
    // Learns the clock offset from an answer's "Date".
    void noteServerDate(Timestamp serverDate);

  private:
    struct Renewal;
    // The tokens renewed by `answer` to a refresh with `sentRefreshToken`,
    // kept when the tokens still hold that refresh token.
    bool applyRefresh(const QString& sentRefreshToken, const TokenResponse& answer);
    // Takes the tokens of a read of the item, unless it could not answer.
    void takeRead(const SecretRead& read);
    GoogleQuota::Budget& budget(GoogleQuota::API api);

    Services services_;
    std::optional<Tokens> tokens_;
    std::optional<QString> secretKey_;
    bool tokensUnknown_ = false;
    std::shared_ptr<Renewal> renewal_;
    // Lives as long as the authorisation: a task that waited for the keyring
    // looks at it before it touches the authorisation again.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
BRX_RECORD(GoogleAuth::Tokens)
BRX_RECORD(GoogleAuth::TokenResponse)

} // namespace brx

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// A new authorisation with no tokens, wired to the model's HTTP client,
// clock, Google addresses and keychain.
std::shared_ptr<GoogleAuth> makeGoogleAuth(const AppModel& model);

} // namespace brx::google
