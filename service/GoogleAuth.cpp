/*
 * Holds the OAuth tokens of one Google account: signs in through the browser, renews the access
 * token, keeps the tokens in the keyring and paces requests to Google's APIs. `tokens_` is the
 * copy in use, and `tokensUnknown_` says that the keyring has not yet told whether there are any,
 * so the methods that need them reread it first. Changes reach memory before the keyring, and a
 * failed write leaves the tokens in use. Much of the code awaits, so tokens may be replaced,
 * cleared or renamed meanwhile; after an await the state is compared with what was taken before
 * it.
 */
#include "service/GoogleAuth.h"

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/TaskHandle.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/Interaction.h"
#include "platform/SecretStore.h"
#include "service/LoopbackSignIn.h"

#include <QLoggingCategory>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

BRX_RECORD_IMPL(GoogleAuth::Tokens, BRX_GOOGLEAUTH_TOKENS_FIELDS)
BRX_RECORD_IMPL(GoogleAuth::TokenResponse, BRX_GOOGLEAUTH_TOKENRESPONSE_FIELDS)

// A renewal of the access token under way: every caller that needs the
// same refresh token renewed meanwhile waits for this one.
struct GoogleAuth::Renewal {
    // What a caller compares to decide whether it may join this renewal.
    QString refreshToken;
    TaskHandle done;
    // Set before `done` is marked finished, so a caller that has waited may read it without a
    // test.
    std::optional<TokenResult> result;
};

namespace {

Q_LOGGING_CATEGORY(lcGoogleAuth, "brenvix.google")

const QString kGoogleService = QStringLiteral("Google");
const QString kSignInService = QStringLiteral("Google sign-in");

// The line of the page the browser shows once the code is back: a sign-in
// for the inbox says it is being read; one for an ID token alone only sends
// the user back to the app.
QString signInClosingText(bool idTokenOnly) {
    return idTokenOnly
               ? QStringLiteral("You can return to Brenvix now.")
               : QStringLiteral("Brenvix is reading your inbox now. You can close this tab; Brenvix lives in "
                                "your system tray.");
}

// Google gives access tokens for an hour; a longer lifetime is not believed.
constexpr double kLongestTokenLife = 24 * 3600;

// Clamps what Google sent: 3600 gives an hour from now, 100000 is cut to 86400 (a day), and a
// negative number gives now, so the token counts as due for renewal at once.
Timestamp expiryAfter(const Clock& clock, qint64 expiresIn) {
    return clock.now() + std::clamp(double(expiresIn), 0.0, kLongestTokenLife);
}

GoogleAuth::SignInResult signInFailed(RequestError error) {
    return GoogleAuth::SignInResult(std::unexpected(std::move(error)));
}

APIError googleNotConnected() { return APIError::of(APIError::Kind::notConnected, kGoogleService); }

// What a refresh token Google refused answers, without asking again.
APIError refusedGrant() { return APIError::http(kSignInService, 400, QStringLiteral(R"({"error":"invalid_grant"})")); }

// Needs both the status 400 and the text invalid_grant, because other mistakes in a token request
// also answer 400 and say nothing about the refresh token. The error made by refusedGrant passes
// this test too.
bool isRefusedGrant(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    return api && api->kind == APIError::Kind::http && api->status == 400 &&
           api->body.contains(QStringLiteral("invalid_grant"));
}

// The keychain could not be read (locked, or no Secret Service): the
// account is not signed out, its tokens are only out of reach for now.
HttpError keychainUnreadable() {
    // A transport error rather than notConnected, so that a locked keyring doesn't look like an
    // account without a sign-in.
    return HttpError{HttpError::Kind::cannotConnect,
                     QStringLiteral("Brenvix couldn't read the Google sign-in from the keyring; it may be locked. "
                                    "It will try again.")};
}

QByteArray formBody(const QList<QPair<QString, QString>>& fields) {
    return percentEncodedQuery(fields).toLatin1();
}

HttpRequest formPost(const QUrl& url, const QList<QPair<QString, QString>>& fields, double timeoutSeconds) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.header("Content-Type", "application/x-www-form-urlencoded");
    request.body = formBody(fields);
    request.timeoutSeconds = timeoutSeconds;
    // Each form sent through here holds a secret: the client secret with a code or refresh token,
    // or the token to revoke.
    request.carriesSecret = true;
    return request;
}

QList<QPair<QString, QString>> refreshForm(const GoogleAuth& auth, const QString& refreshToken) {
    return {
        {QStringLiteral("client_id"), auth.clientID},
        {QStringLiteral("client_secret"), auth.clientSecret},
        {QStringLiteral("refresh_token"), refreshToken},
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
    };
}

} // namespace

// The scopes of a full sign-in, to which signIn adds the caller's extra ones. A sign-in for an ID
// token alone asks only for the first two.
const QStringList& googleScopes() {
    static const QStringList scopes = {
        QStringLiteral("openid"),
        QStringLiteral("email"),
        QStringLiteral("https://www.googleapis.com/auth/gmail.readonly"),
        QStringLiteral("https://www.googleapis.com/auth/gmail.send"),
        QStringLiteral("https://www.googleapis.com/auth/calendar.events"),
    };
    return scopes;
}

// Fills in the addresses only; the caller sets `http`, `clock` and `keychain`. Without the first
// two the shared client and the system clock are used, and without a keychain the tokens live in
// memory only.
GoogleAuth::Services GoogleAuth::Services::of(const Endpoints& endpoints) {
    Services s;
    s.authorizationPage = endpoints.googleAuthorization;
    s.tokenEndpoint = endpoints.googleToken;
    s.revokeEndpoint = endpoints.googleRevoke;
    s.gmailAPI = endpoints.gmail;
    s.driveAPI = endpoints.googleDrive;
    s.calendarAPI = endpoints.googleCalendar;
    return s;
}

// The tokens are unknown only when there is both a name and a keyring to look in; otherwise their
// absence is certain. A read made beforehand is passed as `stored` and spares the first caller the
// wait.
GoogleAuth::GoogleAuth(Services services, std::optional<QString> secretKey, std::optional<SecretRead> stored)
    : services_(std::move(services)), secretKey_(std::move(secretKey)) {
    tokensUnknown_ = secretKey_ && services_.keychain;
    if (tokensUnknown_ && stored)
        takeRead(*stored);
}

Clock& GoogleAuth::clock() const { return services_.clock ? *services_.clock : Clock::system(); }

HttpClient& GoogleAuth::http() const { return services_.http ? *services_.http : HttpClient::shared(); }

void GoogleAuth::takeRead(const SecretRead& read) {
    switch (read.outcome) {
    case SecretRead::Outcome::unavailable:
        qCInfo(lcGoogleAuth).noquote() << "The keyring couldn't be read for" << *secretKey_ << "-" << read.error;
        // Returns with `tokensUnknown_` still true, so the next call that needs the tokens reads
        // the keyring again.
        return;
    case SecretRead::Outcome::missing:
        break;
    case SecretRead::Outcome::found:
        // Text that does not decode counts as no tokens.
        if (std::expected<Tokens, DecodeError> decoded = decodeJson<Tokens>(read.value))
            tokens_ = std::move(*decoded);
        else
            qCWarning(lcGoogleAuth).noquote() << "The keychain item" << *secretKey_ << "holds no tokens";
        break;
    }
    // Reached for a missing item and for one that doesn't decode as well: both settle that there
    // are no tokens, and the keyring isn't asked again.
    tokensUnknown_ = false;
}

QCoro::Task<> GoogleAuth::rereadIfUnknown() {
    if (!tokensUnknown_ || !secretKey_ || !services_.keychain)
        co_return;
    // Tells after the await whether this object still exists. It has to be tested before any
    // member is read.
    const std::weak_ptr<int> alive = life_;
    const QString name = *secretKey_;
    QCoro::Task<SecretRead> reading = services_.keychain->readLater(name);
    const SecretRead read = co_await std::move(reading);
    // Tokens stored, cleared or moved meanwhile are newer than the read.
    if (alive.expired() || !tokensUnknown_ || secretKey_ != name)
        co_return;
    // Of two reads under way at once, the first that settles the matter wins; the second finds
    // `tokensUnknown_` false and is dropped.
    takeRead(read);
}

// Keeps "unknown" apart from "none", so a caller can tell a keyring not yet read from an account
// that is signed out.
GoogleAuth::TokenState GoogleAuth::tokenState() const {
    if (tokens_)
        return TokenState::present;
    return tokensUnknown_ ? TokenState::unknown : TokenState::none;
}

std::optional<QString> GoogleAuth::currentAccessToken() const {
    if (!tokens_)
        return std::nullopt;
    return tokens_->accessToken;
}

// Compares whole scopes, not parts of the text: with "openid email" held, "email" is found and
// "mail" is not. Tokens stored without a scope list answer false.
bool GoogleAuth::hasScope(const QString& scope) const {
    if (!tokens_ || !tokens_->scopes)
        return false;
    return tokens_->scopes->split(u' ').contains(scope);
}

// False means only that the keyring doesn't hold the tokens; they are in use from the first line
// on, before anything is awaited.
QCoro::Task<bool> GoogleAuth::store(Tokens tokens) {
    tokens_ = std::move(tokens);
    tokensUnknown_ = false;
    if (!secretKey_ || !services_.keychain)
        co_return true;
    // Taken now: the authorisation may be gone once the keyring answers.
    const QString name = *secretKey_;
    // Encoded before the await as well, so the write doesn't depend on `tokens_`, which may have
    // changed by then.
    const std::expected<QByteArray, EncodeError> json = encodeJson(*tokens_);
    if (!json) {
        qCWarning(lcGoogleAuth).noquote() << "Couldn't write the keychain item" << name << "-" << json.error().message;
        co_return false;
    }
    QCoro::Task<SecretChange> writing = services_.keychain->writeLater(name, *json);
    const SecretChange written = co_await std::move(writing);
    if (!written)
        qCWarning(lcGoogleAuth).noquote() << "Couldn't write the keychain item" << name << "-" << written.error();
    co_return written.has_value();
}

// None clears the tokens and removes the keyring item. False then means that the removal failed
// and the item may still be there, though memory no longer has the tokens.
QCoro::Task<bool> GoogleAuth::setTokens(std::optional<Tokens> tokens) {
    if (tokens) {
        QCoro::Task<bool> storing = store(std::move(*tokens));
        co_return co_await std::move(storing);
    }
    tokens_.reset();
    // Also makes a read still under way drop its result, which would otherwise bring the cleared
    // tokens back.
    tokensUnknown_ = false;
    if (!secretKey_ || !services_.keychain)
        co_return true;
    const QString name = *secretKey_;
    QCoro::Task<SecretChange> removing = services_.keychain->removeLater(name);
    const SecretChange removed = co_await std::move(removing);
    if (!removed)
        qCWarning(lcGoogleAuth).noquote() << "Couldn't delete the keychain item" << name << "-" << removed.error();
    co_return removed.has_value();
}

// Moves the tokens to another keyring name: read, write under the new name, then remove the old
// item. In that order a failure at any step leaves them stored under at least one of the names.
QCoro::Task<bool> GoogleAuth::rekey(QString name) {
    co_await rereadIfUnknown();
    // Going on without having read them would delete the old item with the tokens still in it.
    if (tokensUnknown_)
        co_return false;
    const std::optional<QString> old = secretKey_;
    SecretStore* const keychain = services_.keychain;
    const std::weak_ptr<int> alive = life_;
    // Set before store(), which takes the name to write under from `secretKey_`.
    secretKey_ = name;
    if (tokens_ && keychain) {
        QCoro::Task<bool> storing = store(*tokens_);
        const bool stored = co_await std::move(storing);
        if (alive.expired())
            co_return false;
        if (!stored) {
            // The old name comes back only if no other rekey has set a newer one during the write.
            if (secretKey_ == name)
                secretKey_ = old;
            co_return false;
        }
    }
    // When the name stays the same, removing "the old item" would delete what was just written.
    // From here on only locals are used, as the object may go during the removal.
    if (old && *old != name && keychain) {
        QCoro::Task<SecretChange> removing = keychain->removeLater(*old);
        const SecretChange removed = co_await std::move(removing);
        if (!removed)
            qCWarning(lcGoogleAuth).noquote() << "Couldn't delete the keychain item" << *old << "-" << removed.error();
    }
    co_return true;
}

// The one way to the token endpoint, for renewals and for the exchange of a sign-in code. A
// transport failure is passed on as it is, a refusal becomes an APIError, and success is sure to
// carry an access token.
QCoro::Task<GoogleAuth::TokenResult> GoogleAuth::tokenRequest(QList<QPair<QString, QString>> form) const {
    HttpRequest request = formPost(services_.tokenEndpoint, form, kTokenTimeoutSeconds);
    QCoro::Task<HttpResult> sent = http().send(std::move(request));
    const HttpResult answer = co_await std::move(sent);
    if (!answer)
        co_return TokenResult(std::unexpected(answer.error()));
    if (std::optional<APIError> refused = errorOfAnswer(kSignInService, *answer)) {
        // Should Google echo what it was sent, no secret goes on in the error.
        for (const auto& [name, value] : form)
            if (name != u"grant_type" && name != u"client_id" && name != u"redirect_uri" && !value.isEmpty())
                refused->body.replace(value, QStringLiteral("…"));
        co_return TokenResult(std::unexpected(std::move(*refused)));
    }
    std::expected<TokenResponse, DecodeError> decoded = decodeJson<TokenResponse>(answer->body);
    if (!decoded)
        co_return TokenResult(std::unexpected(APIError::of(
            APIError::Kind::badResponse, QStringLiteral("Google's token answer: ") + decoded.error().message())));
    // A success without a token is turned into an error here, so callers don't have to test for an
    // empty one.
    if (decoded->access_token.isEmpty())
        co_return TokenResult(
            std::unexpected(APIError::of(APIError::Kind::badResponse, QStringLiteral("Google sent no access token"))));
    co_return TokenResult(std::move(*decoded));
}

// Puts a renewal's answer in place of the held tokens, unless they no longer carry the refresh
// token that was sent. Then it changes nothing and gives false.
bool GoogleAuth::applyRefresh(const QString& sentRefreshToken, const TokenResponse& answer) {
    // Tokens a sign-in replaced meanwhile are not the ones renewed.
    if (!tokens_ || tokens_->refreshToken.value_or(QString()) != sentRefreshToken)
        return false;
    // Starts from a copy of the held tokens, so whatever the answer leaves out stays.
    Tokens renewed = *tokens_;
    renewed.accessToken = answer.access_token;
    renewed.expiry = expiryAfter(clock(), answer.expires_in);
    // An answer without a refresh token or scopes keeps the ones held.
    if (answer.refresh_token && !answer.refresh_token->isEmpty())
        renewed.refreshToken = answer.refresh_token;
    if (answer.scope)
        renewed.scopes = answer.scope;
    // Not awaited: a QCoro task runs at once up to its first wait, so `tokens_` is already
    // replaced when this returns, and the keyring write finishes on its own.
    store(std::move(renewed));
    return true;
}

// Gives a token fit for use now: the held one while it has enough time left, else a renewed one.
// Callers that need the same renewal share a single request to Google.
QCoro::Task<GoogleAuth::AccessResult> GoogleAuth::accessToken() {
    // Goes round again only when the tokens were replaced during a renewal; each other path
    // returns.
    for (;;) {
        co_await rereadIfUnknown();
        if (!tokens_) {
            if (tokensUnknown_)
                co_return AccessResult(std::unexpected(keychainUnreadable()));
            co_return AccessResult(std::unexpected(googleNotConnected()));
        }
        const QString sent = tokens_->refreshToken.value_or(QString());
        // An empty access token is never sent: renewed when it can be, else
        // the account is not connected.
        if (tokens_->accessToken.isEmpty() && sent.isEmpty())
            co_return AccessResult(std::unexpected(googleNotConnected()));
        // Tokens of unknown lifetime are used as they are; Google's answer
        // tells when they no longer work.
        if (!tokens_->accessToken.isEmpty() &&
            (!tokens_->expiry || *tokens_->expiry - clock().now() > kRenewWithinSeconds))
            co_return AccessResult(tokens_->accessToken);
        // A refresh token refused once is not sent again. A new sign-in brings a different one,
        // which no longer equals `refusedRefreshToken`, so no reset is needed.
        if (sent.isEmpty() || refusedRefreshToken == sent)
            co_return AccessResult(std::unexpected(refusedGrant()));

        // This copy keeps the renewal and its result alive after `renewal_` has been reset.
        std::shared_ptr<Renewal> renewal = renewal_;
        // Joined only for the same refresh token. If the tokens were replaced while an older
        // renewal runs, its answer would be for the wrong sign-in, so a new one is started and
        // takes its place in `renewal_`.
        if (renewal && renewal->refreshToken == sent) {
            co_await renewal->done.finished();
        } else {
            renewal = std::make_shared<Renewal>();
            renewal->refreshToken = sent;
            renewal_ = renewal;
            // Whatever ends this renewal (even the task going away), the
            // callers waiting for it go on.
            struct Finish {
                GoogleAuth* auth;
                std::shared_ptr<Renewal> renewal;
                ~Finish() {
                    // No result at this point means the coroutine was ended before Google's answer
                    // was handled. Waiting callers then get a cancelled error instead of an empty
                    // optional.
                    if (!renewal->result)
                        renewal->result = TokenResult(std::unexpected(
                            HttpError{HttpError::Kind::cancelled, QStringLiteral("The sign-in renewal was stopped.")}));
                    // A later renewal for another refresh token may stand here by now and must not
                    // be cleared.
                    if (auth->renewal_ == renewal)
                        auth->renewal_.reset();
                    renewal->done.markFinished();
                }
            } finish{this, renewal};
            QCoro::Task<TokenResult> asking = tokenRequest(refreshForm(*this, sent));
            TokenResult answer = co_await std::move(asking);
            if (!answer && isRefusedGrant(answer.error()))
                refusedRefreshToken = sent;
            // The tokens are replaced before `finish` wakes the waiting callers at the end of this
            // block. Otherwise they would find the old access token below and go round the loop
            // once more.
            if (answer)
                applyRefresh(sent, *answer);
            renewal->result = std::move(answer);
        }

        const TokenResult& result = *renewal->result;
        if (!result)
            co_return AccessResult(std::unexpected(result.error()));
        // The account was disconnected during the renewal, so the token just received is not
        // handed out.
        if (!tokens_)
            co_return AccessResult(std::unexpected(googleNotConnected()));
        if (tokens_->accessToken == result->access_token)
            co_return AccessResult(result->access_token);
        // Another sign-in replaced the tokens meanwhile: theirs are the ones
        // to use.
    }
}

// Asks Google whatever time the access token has left, because the caller wants the ID token that
// comes with the answer, and accessToken() doesn't give that.
QCoro::Task<GoogleAuth::SignInResult> GoogleAuth::refresh() {
    co_await rereadIfUnknown();
    if (!tokens_)
        co_return signInFailed(tokensUnknown_ ? RequestError(keychainUnreadable()) : RequestError(googleNotConnected()));
    const QString sent = tokens_->refreshToken.value_or(QString());
    if (sent.isEmpty())
        co_return signInFailed(googleNotConnected());
    QCoro::Task<TokenResult> asking = tokenRequest(refreshForm(*this, sent));
    const TokenResult answer = co_await std::move(asking);
    if (!answer)
        co_return signInFailed(answer.error());
    applyRefresh(sent, *answer);
    co_return SignInResult(answer->id_token);
}

// Runs the whole browser sign-in: listen on this computer, send the user to Google's page, wait
// for the code and exchange it for tokens. With `idTokenOnly` the held tokens stay untouched and
// only the ID token is given back.
QCoro::Task<GoogleAuth::SignInResult> GoogleAuth::signIn(std::optional<QString> loginHint,
                                                         QStringList extraScopes, bool idTokenOnly) {
    if (clientID.isEmpty() || clientSecret.isEmpty())
        co_return signInFailed(
            APIError::of(APIError::Kind::missingKey, QStringLiteral("Google OAuth client ID and secret")));
    // What the exchange needs is taken now: the client may change meanwhile.
    const QString client = clientID;
    const QString secret = clientSecret;

    // The challenge goes out with the page and the verifier only with the exchange. Google
    // compares the two, so a code is of no use without the verifier held here.
    const Pkce pkce = LoopbackSignIn::pkce();
    // Stopped on every way out, and deleted through the event loop: the
    // listener may be the one that resumed this coroutine.
    const std::unique_ptr<LoopbackSignIn, void (*)(LoopbackSignIn*)> listener(
        new LoopbackSignIn(kGoogleService, signInClosingText(idTokenOnly), clock()), [](LoopbackSignIn* l) {
            l->stop();
            l->deleteLater();
        });
    if (const std::expected<void, QString> listening = listener->start(); !listening)
        co_return signInFailed(
            HttpError{HttpError::Kind::cannotConnect,
                      QStringLiteral("Brenvix couldn't wait for Google's answer on this computer: ") +
                          listening.error()});
    // The same address has to go into the page's query and into the exchange, as Google refuses a
    // code whose redirect address differs.
    const QString redirectUri = listener->redirectURI();

    QStringList scopes = {QStringLiteral("openid"), QStringLiteral("email")};
    if (!idTokenOnly)
        scopes = googleScopes() + extraScopes;
    QList<QPair<QString, QString>> query = {
        {QStringLiteral("client_id"), client},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"), scopes.join(u' ')},
        {QStringLiteral("include_granted_scopes"), idTokenOnly ? QStringLiteral("false") : QStringLiteral("true")},
        {QStringLiteral("code_challenge"), pkce.challenge},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("access_type"), idTokenOnly ? QStringLiteral("online") : QStringLiteral("offline")},
        // Without the consent page Google sends no refresh token to a client
        // the account already allowed.
        {QStringLiteral("prompt"), QStringLiteral("select_account consent")},
        {QStringLiteral("state"), listener->state()},
    };
    if (loginHint)
        query.append({QStringLiteral("login_hint"), *loginHint});
    // Tested before the wait: with a page that can't be opened, no code would ever come back.
    const QUrl page = withQuery(services_.authorizationPage, query);
    if (!page.isValid() || page.host().isEmpty())
        co_return signInFailed(APIError::of(APIError::Kind::badResponse, QStringLiteral("bad auth URL")));
    QCoro::Task<std::expected<QString, APIError>> waiting = listener->waitForCode(page);
    const std::expected<QString, APIError> code = co_await std::move(waiting);
    if (!code)
        co_return signInFailed(code.error());

    QCoro::Task<TokenResult> exchanging = tokenRequest({
        {QStringLiteral("code"), *code},
        {QStringLiteral("client_id"), client},
        {QStringLiteral("client_secret"), secret},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("code_verifier"), pkce.verifier},
    });
    const TokenResult answer = co_await std::move(exchanging);
    if (!answer)
        co_return signInFailed(answer.error());
    // Leaves before the check for a refresh token, which an "online" sign-in doesn't bring, and
    // before store().
    if (idTokenOnly)
        co_return SignInResult(answer->id_token);

    // Tokens without a refresh token stop working within the hour: they never
    // take the place of tokens that may hold one.
    if (!answer->refresh_token || answer->refresh_token->isEmpty())
        co_return signInFailed(
            APIError::of(APIError::Kind::badResponse, QStringLiteral("Google didn't return a refresh token")));
    // Not awaited, as in applyRefresh: the new tokens are in use when this returns, and a failed
    // keyring write is only logged.
    store(Tokens{answer->access_token, answer->refresh_token, expiryAfter(clock(), answer->expires_in),
                 answer->scope});
    co_return SignInResult(answer->id_token);
}

// Only tells Google; the tokens held here and in the keyring stay until setTokens() clears them.
QCoro::Task<GoogleAuth::Revoked> GoogleAuth::revoke() {
    if (!tokens_)
        co_return Revoked::done;
    // The refresh token takes the whole grant with it; without one the
    // access token is what there is to revoke.
    const QString token = tokens_->refreshToken && !tokens_->refreshToken->isEmpty() ? *tokens_->refreshToken
                                                                                     : tokens_->accessToken;
    QCoro::Task<HttpResult> sent = http().send(
        formPost(services_.revokeEndpoint, {{QStringLiteral("token"), token}}, kRevokeTimeoutSeconds));
    const HttpResult answer = co_await std::move(sent);
    // Keeps apart a request that got no answer, which Google may still have carried out, from one
    // that failed otherwise.
    if (!answer)
        co_return answerNeverCame(answer.error()) ? Revoked::unanswered : Revoked::failed;
    // Google answers 400 for a token that is already invalid or revoked, so there is nothing left
    // to take back and it counts as done.
    co_return answer->status == 200 || answer->status == 400 ? Revoked::done : Revoked::failed;
}

// Made at the first use of each API, so a budget starts with the standard allowance of that
// moment.
GoogleQuota::Budget& GoogleAuth::budget(GoogleQuota::API api) {
    auto it = budgets.find(api);
    if (it == budgets.end())
        it = budgets.emplace(api, GoogleQuota::Budget::standard(api, clock().continuousNow())).first;
    return it->second;
}

// Waits until a request of this cost may go out. Two limits count: the slot reserved in the
// budget, and `resumesAt`, set by pause(). It also returns when cancelled, so the caller has to
// test its token itself.
QCoro::Task<void> GoogleAuth::pace(GoogleQuota::API api, double cost, CancelToken cancel) {
    if (!paced)
        co_return;
    Clock& c = clock();
    // Reserved before any wait, so requests queue in the order they asked.
    GoogleQuota::Budget& b = budget(api);
    const double slot = b.reserve(c.continuousNow(), cost);
    // The later of the two limits counts: at 100, with a slot at 105 and a pause until 110, the
    // wait is 10 seconds. If the pause has moved to 130 by then, the loop waits 20 more.
    double until = std::max(b.resumesAt, slot);
    for (;;) {
        const double wait = until - c.continuousNow();
        if (wait > 0) {
            QCoro::Task<bool> sleeping = sleepFor(c, wait, cancel);
            if (!co_await std::move(sleeping))
                co_return;
        }
        // Another request may have paused the API meanwhile.
        const double resumesAt = budget(api).resumesAt;
        if (resumesAt <= c.continuousNow() || cancel.isCancelled())
            co_return;
        until = std::max(resumesAt, slot);
    }
}

// Holds back all requests to one API, which pace() notices after its wait. A pause is only ever
// lengthened: at 100, with one running until 130, a call for 10 seconds (until 110) changes
// nothing.
void GoogleAuth::pause(GoogleQuota::API api, double seconds) {
    GoogleQuota::Budget& b = budget(api);
    const double until = clock().continuousNow() + seconds;
    if (until > b.resumesAt) {
        // Takes away what was saved up, so the requests don't go out in a burst when the pause
        // ends; a debt already reserved stays.
        b.balance = std::min(b.balance, 0.0);
        b.resumesAt = until;
    }
}

// Notes only a clock that runs ahead by more than a minute: 90 seconds ahead is kept as 90, while
// 60 seconds or less, or a clock that is behind, clears the note.
void GoogleAuth::noteServerDate(Timestamp serverDate) {
    const double ahead = clock().now() - serverDate;
    if (ahead > 60)
        macClockAhead = ahead;
    else
        macClockAhead.reset();
}

// No keyring name is given, so the object starts with no tokens, known as such, and stores nothing
// until rekey() names an item.
std::shared_ptr<GoogleAuth> google::makeGoogleAuth(const AppModel& model) {
    GoogleAuth::Services services = GoogleAuth::Services::of(envOf(model).endpoints);
    services.http = envOf(model).http;
    services.clock = envOf(model).clock;
    services.keychain = envOf(model).secrets;
    return std::make_shared<GoogleAuth>(std::move(services));
}

} // namespace brx
