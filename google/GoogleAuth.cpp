/*
 * Signs a Google account in through the browser, renews its tokens and revokes them, keeping the
 * result in memory and, when an item is named, in the keychain. A sign-in runs in strict order:
 * listener started, page opened, code received, code exchanged, tokens stored. Sign-in and renewal
 * both end in setTokens, which hands over to keep for the keychain, so a failure on the way
 * returns before anything stored has changed. The token, exchange and revocation calls share one
 * form-encoded POST helper, and the HTTP client and clock fall back to process-wide ones when the
 * services name none.
 */
#include "google/GoogleAuth.h"

#include "foundation/Clock.h"
#include "foundation/CodecImpl.h"
#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "platform/SecretStore.h"
#include "service/LoopbackSignIn.h"

#include <QLoggingCategory>
#include <qcoro/qcorosignal.h>

namespace brx {

// Builds the JSON codec of the kept tokens from the header's field list. That list therefore also
// sets the layout of the keychain item: renaming a field there changes what earlier saved items
// are read against.
BRX_RECORD_IMPL(GoogleAuth::Tokens, BRX_GOOGLEAUTH_TOKENS_FIELDS)

namespace googlewire {

// The token endpoint's answer to a code exchange.
struct TokenAnswer {
// The field names are the JSON keys of Google's answer, so they keep its spelling. Only the access
// token is required; the callers decide what a missing optional field means. freshIDToken decodes
// the answer to a renewal with this record too.
#define BRX_GOOGLE_TOKENANSWER_FIELDS(F)                                                                     \
    F(QString, access_token)                                                                                 \
    F(std::optional<QString>, refresh_token)                                                                 \
    F(std::optional<double>, expires_in)                                                                     \
    F(std::optional<QString>, scope)                                                                         \
    F(std::optional<QString>, id_token)
    BRX_FIELDS(BRX_GOOGLE_TOKENANSWER_FIELDS)
};
BRX_RECORD(TokenAnswer)
BRX_RECORD_IMPL(TokenAnswer, BRX_GOOGLE_TOKENANSWER_FIELDS)

} // namespace googlewire

namespace {

Q_LOGGING_CATEGORY(lcAuth, "brenvix.google")

const QString kGoogle = QStringLiteral("Google");

// The line of the page the browser shows once the code is back: a sign-in
// for the inbox says it is being read; one for an ID token alone only sends
// the user back to the app.
QString signInClosingText(bool idTokenOnly) {
    return idTokenOnly
               ? QStringLiteral("You can return to Brenvix now.")
               : QStringLiteral("Brenvix is reading your inbox now. You can close this tab; Brenvix lives in "
                                "your menu bar.");
}

// Google gives access tokens for an hour; a longer lifetime is not believed.
constexpr double kLongestTokenLife = 24 * 3600;

// Lets each failing path return in one expression, whether it holds an APIError, an HttpError or
// the error of a failed request.
GoogleAuth::SignInResult failed(RequestError error) {
    return GoogleAuth::SignInResult(std::unexpected(std::move(error)));
}

// Joins the pairs as key=value with '&' between them, in the order given. Both sides are
// percent-encoded, so a separator inside a value can't split it: the pair scope, "a b&c" becomes
// scope=a%20b%26c. An empty value still leaves "key=", and no pairs give an empty body.
QByteArray formBody(const QList<QPair<QString, QString>>& fields) {
    QByteArray body;
    for (const auto& [key, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

HttpRequest formPost(const QUrl& url, const QList<QPair<QString, QString>>& fields) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.header("Content-Type", "application/x-www-form-urlencoded");
    request.body = formBody(fields);
    // The body holds the client secret, a code or a token in each use here, so the request is
    // marked as one that carries a secret.
    request.carriesSecret = true;
    return request;
}

} // namespace

const QStringList& googleScopes() {
    // Built once and shared by reference. signIn appends the extra scopes to its own copy, which
    // leaves this list unchanged.
    static const QStringList scopes = {
        QStringLiteral("openid"),
        QStringLiteral("https://www.googleapis.com/auth/userinfo.email"),
        QStringLiteral("https://www.googleapis.com/auth/gmail.readonly"),
        QStringLiteral("https://www.googleapis.com/auth/gmail.send"),
        QStringLiteral("https://www.googleapis.com/auth/gmail.modify"),
        QStringLiteral("https://www.googleapis.com/auth/calendar"),
    };
    return scopes;
}

GoogleAuth::GoogleAuth(Services services) : services_(std::move(services)) {}

// Gives the token as it is stored, without looking at its expiry.
std::optional<QString> GoogleAuth::accessToken() const {
    if (!tokens_) return std::nullopt;
    return tokens_->accessToken;
}

void GoogleAuth::keep() const {
    // Without an item name or a keychain the tokens stay in memory only, which is no error and
    // isn't logged.
    if (!secretKey_ || !services_.keychain) return;
    QString error;
    bool written = false;
    if (!tokens_) {
        written = services_.keychain->remove(*secretKey_, &error);
    } else if (const std::expected<QByteArray, EncodeError> json = encodeJson(*tokens_)) {
        // Tokens that can't be encoded never reach the keychain: the item keeps its earlier
        // content and the encoder's message goes to the log.
        written = services_.keychain->write(*secretKey_, *json, &error);
    } else {
        error = json.error().message;
    }
    // A failed write or removal is only logged. The caller isn't told, and the tokens in memory
    // stay in force.
    if (!written)
        qCWarning(lcAuth).noquote() << "Couldn't write the keychain item" << *secretKey_ << "-" << error;
}

void GoogleAuth::setTokens(std::optional<Tokens> tokens) {
    // Memory changes first, so the new tokens count even when the keychain can't take them.
    tokens_ = std::move(tokens);
    keep();
}

void GoogleAuth::setSecretKey(const QString& name) {
    // Giving the same name again deletes nothing. When the name differs, a failed removal is
    // logged and the renaming goes on.
    if (secretKey_ && *secretKey_ != name && services_.keychain) {
        QString error;
        if (!services_.keychain->remove(*secretKey_, &error))
            qCWarning(lcAuth).noquote() << "Couldn't delete the keychain item" << *secretKey_ << "-" << error;
    }
    secretKey_ = name;
    // With no tokens in memory keep would remove the item, so an item already stored under the new
    // name is left alone.
    if (tokens_) keep();
}

QCoro::Task<GoogleAuth::SignInResult> GoogleAuth::signIn(std::optional<QString> loginHint,
                                                         QStringList extraScopes, bool idTokenOnly) {
    // Checked before the listener starts and the browser opens, so a missing client costs the user
    // no trip to Google's page.
    if (clientID.isEmpty() || clientSecret.isEmpty())
        co_return failed(
            APIError::of(APIError::Kind::missingKey, QStringLiteral("Google OAuth client ID and secret")));
    // What the exchange needs is taken now: the client may change meanwhile.
    const QString client = clientID;
    const QString secret = clientSecret;
    // Copies the pointers, not what they point to: the HTTP client and the clock have to outlive
    // the sign-in.
    const Services services = services_;
    Clock& clock = services.clock ? *services.clock : Clock::system();

    // One pair serves the whole sign-in: the challenge goes out with the page's address, the
    // verifier only with the exchange. Google accepts the code only when the verifier hashes to
    // that challenge.
    const Pkce pkce = LoopbackSignIn::pkce();
    // Deleted through the event loop: the listener may be the one that
    // resumed this coroutine.
    const std::unique_ptr<LoopbackSignIn, void (*)(LoopbackSignIn*)> listener(
        new LoopbackSignIn(kGoogle, signInClosingText(idTokenOnly), clock), [](LoopbackSignIn* l) {
            // Stops listening at once on every way out of the coroutine, while the object itself
            // lives until the event loop deletes it.
            l->stop();
            l->deleteLater();
        });
    if (const std::expected<void, QString> listening = listener->start(); !listening)
        co_return failed(
            HttpError{HttpError::Kind::cannotConnect,
                      QStringLiteral("Brenvix couldn't wait for Google's answer on this computer: ") +
                          listening.error()});
    // Read once the listener has started and used twice, in the page's address and in the
    // exchange. OAuth requires both to be identical, or the code is refused.
    const QString redirectUri = listener->redirectURI();

    QStringList scopes = idTokenOnly ? QStringList{QStringLiteral("openid"), QStringLiteral("email")} : googleScopes();
    if (!idTokenOnly)
        for (const QString& s : extraScopes)
            if (!scopes.contains(s)) scopes.append(s);
    QList<QPair<QString, QString>> query = {
        {QStringLiteral("client_id"), client},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"), scopes.join(u' ')},
        {QStringLiteral("code_challenge"), pkce.challenge},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("state"), listener->state()},
        {QStringLiteral("include_granted_scopes"), idTokenOnly ? QStringLiteral("false") : QStringLiteral("true")},
        {QStringLiteral("access_type"), idTokenOnly ? QStringLiteral("online") : QStringLiteral("offline")},
        // Without the consent page Google sends no refresh token to a client
        // the account already allowed.
        {QStringLiteral("prompt"), QStringLiteral("select_account consent")},
    };
    // An empty hint counts as none and is left out of the address.
    if (loginHint && !loginHint->isEmpty()) query.append({QStringLiteral("login_hint"), *loginHint});
    QCoro::Task<std::expected<QString, APIError>> waiting =
        listener->waitForCode(withQuery(services.authorizationPage, query));
    const std::expected<QString, APIError> code = co_await std::move(waiting);
    // A refusal by the user or a timeout ends the sign-in here, before any request to the token
    // endpoint.
    if (!code) co_return failed(code.error());

    HttpClient& http = services.http ? *services.http : HttpClient::shared();
    const QList<QPair<QString, QString>> form = {
        {QStringLiteral("code"), *code},
        {QStringLiteral("client_id"), client},
        {QStringLiteral("client_secret"), secret},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("code_verifier"), pkce.verifier},
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
    };
    QCoro::Task<HttpResult> exchange = http.send(formPost(services.tokenEndpoint, form));
    const HttpResult answer = co_await std::move(exchange);
    if (!answer) co_return failed(answer.error());
    if (std::optional<APIError> refused = errorOfAnswer(kGoogle, *answer))
        co_return failed(std::move(*refused));
    const std::expected<googlewire::TokenAnswer, DecodeError> decoded =
        decodeJson<googlewire::TokenAnswer>(answer->body);
    // An answer that decodes but has an empty access token is refused like an unreadable one; the
    // message tells the two apart.
    if (!decoded || decoded->access_token.isEmpty())
        co_return failed(
            APIError::of(APIError::Kind::badResponse,
                         decoded ? QStringLiteral("Google sent no access token")
                                 : QStringLiteral("Google's token answer: ") + decoded.error().message()));

    // Tokens without a refresh token stop working within the hour: they never
    // take the place of tokens that may hold one. A sign-in for the ID token
    // alone asks for none.
    if (!idTokenOnly && (!decoded->refresh_token || decoded->refresh_token->isEmpty()))
        co_return failed(
            APIError::of(APIError::Kind::badResponse, QStringLiteral("Google didn't return a refresh token")));

    // Starts from nothing: no refresh token, expiry or scope of the earlier tokens is carried
    // over.
    Tokens tokens;
    tokens.accessToken = decoded->access_token;
    tokens.refreshToken = decoded->refresh_token;
    // A lifetime of 3599 gives an expiry 3599 seconds from now, and 200000 is cut to 86400. A
    // missing or negative one leaves the expiry unset.
    if (const std::optional<double> life = decoded->expires_in; life && *life >= 0)
        tokens.expiry = clock.now() + std::min(*life, kLongestTokenLife);
    // When Google doesn't name the granted scopes, those asked for are taken as granted. Empty
    // parts are skipped, so a doubled space adds no empty scope.
    const QString granted = decoded->scope.value_or(scopes.join(u' '));
    for (const QString& s : granted.split(u' ', Qt::SkipEmptyParts))
        tokens.scopes.push_back(s);
    // The first change to the stored tokens; each failure above has already returned.
    setTokens(std::move(tokens));
    co_return SignInResult(decoded->id_token);
}

QCoro::Task<GoogleAuth::SignInResult> GoogleAuth::freshIDToken() {
    if (!tokens_ || !tokens_->refreshToken || tokens_->refreshToken->isEmpty())
        co_return failed(APIError::of(APIError::Kind::notConnected, kGoogle));
    // The form takes its own copies of the client and the refresh token before the wait.
    const QList<QPair<QString, QString>> form = {
        {QStringLiteral("client_id"), clientID},
        {QStringLiteral("client_secret"), clientSecret},
        {QStringLiteral("refresh_token"), *tokens_->refreshToken},
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
    };
    HttpClient& http = services_.http ? *services_.http : HttpClient::shared();
    Clock& clock = services_.clock ? *services_.clock : Clock::system();
    QCoro::Task<HttpResult> sent = http.send(formPost(services_.tokenEndpoint, form));
    const HttpResult answer = co_await std::move(sent);
    if (!answer) co_return failed(answer.error());
    if (std::optional<APIError> refused = errorOfAnswer(kGoogle, *answer, *tokens_->refreshToken))
        co_return failed(std::move(*refused));
    const std::expected<googlewire::TokenAnswer, DecodeError> decoded =
        decodeJson<googlewire::TokenAnswer>(answer->body);
    if (!decoded || decoded->access_token.isEmpty())
        co_return failed(APIError::of(APIError::Kind::badResponse, QStringLiteral("Google sent no access token")));
    // The refresh token stays unless Google sent a new one.
    Tokens tokens = *tokens_;
    tokens.accessToken = decoded->access_token;
    if (decoded->refresh_token && !decoded->refresh_token->isEmpty()) tokens.refreshToken = decoded->refresh_token;
    // The earlier expiry belonged to the replaced access token, so it is cleared before the new
    // lifetime is read. The scopes stay as they were.
    tokens.expiry = std::nullopt;
    if (const std::optional<double> life = decoded->expires_in; life && *life >= 0)
        tokens.expiry = clock.now() + std::min(*life, kLongestTokenLife);
    setTokens(std::move(tokens));
    co_return SignInResult(decoded->id_token);
}

QCoro::Task<bool> GoogleAuth::revoke() {
    // Nothing held means nothing to revoke, so no request is sent.
    if (!tokens_) co_return true;
    // The refresh token takes the whole grant with it; without one the
    // access token is what there is to revoke.
    const QString token = tokens_->refreshToken && !tokens_->refreshToken->isEmpty() ? *tokens_->refreshToken
                                                                                     : tokens_->accessToken;
    HttpRequest request = formPost(services_.revokeEndpoint, {{QStringLiteral("token"), token}});
    request.timeoutSeconds = kRevokeTimeoutSeconds;
    HttpClient& http = services_.http ? *services_.http : HttpClient::shared();
    QCoro::Task<HttpResult> sent = http.send(std::move(request));
    const HttpResult answer = co_await std::move(sent);
    // A request that got no answer gives false, as does a status such as 503. The tokens stay in
    // memory and in the keychain whatever the outcome; clearing them takes a separate setTokens
    // call.
    co_return answer && (answer->status == 200 || answer->status == 400);
}

} // namespace brx
