/*
 * Speaks to the Brenvix service over HTTP and turns its answers into typed values or errors. An
 * operation's path becomes a URL in endpoint(), then request() sends it, with the bearer token
 * when there is one, and turns transport failures and refused answers into a RequestError. call()
 * adds JSON both ways, and the sign-in and refresh calls share sessionCall on top, which reads a
 * session from the answer. Nothing here stores a session: tokens come in as arguments and go back
 * as results.
 */
#include "service/BrenvixServer.h"

#include "foundation/CodecImpl.h"
#include "foundation/HttpClient.h"
#include "model/records/BrenvixAccount.h"
#include "service/BrenvixDevice.h"
#include "model/records/BrenvixSession.h"
#include "service/BundleValues.h"

namespace brx {

namespace {

const QString kService = QStringLiteral("Brenvix");
// Idle or not, a call to the service ends within this time.
constexpr double kRequestSeconds = 30;

APIError noSession() { return APIError::of(APIError::Kind::badResponse, QStringLiteral("no session from Brenvix")); }

std::optional<QString> textMember(const JSONValue& v, const QString& key) {
    const JSONValue* m = v.find(key);
    return m ? m->asString() : std::nullopt;
}

} // namespace

QString BrenvixServer::builtInAddress() { return BrenvixServiceAddress::builtIn(); }

BrenvixServer BrenvixServer::configured() { return configured(infoString(QStringLiteral("BrenvixServer"))); }

BrenvixServer BrenvixServer::configured(const std::optional<QString>& setting) {
    return BrenvixServiceAddress::configured(setting);
}

QUrl BrenvixServer::endpoint(const QString& path) const {
    QUrl directory(base.text);
    QString basePath = directory.path(QUrl::FullyEncoded);
    // The slash matters because resolving a relative reference replaces whatever follows the last
    // slash. With a base path of /v1, api/me gives /v1/api/me; without the added slash it would
    // give /api/me.
    if (!basePath.endsWith(QLatin1Char('/')))
        basePath += QLatin1Char('/');
    directory.setPath(basePath, QUrl::StrictMode);
    // A relative reference keeps its query, so api/vault?all=true asks for api/vault with
    // all=true. A path such as a:b reads as having a scheme and takes the other way below.
    const QUrl relative(path, QUrl::StrictMode);
    if (relative.isValid() && relative.isRelative())
        return directory.resolved(relative);
    // Not a relative reference: the path goes below the base as it is, with
    // whatever a path may not hold ("?" included) percent-encoded.
    QUrl url = directory;
    url.setPath(directory.path(QUrl::FullyDecoded) + path, QUrl::DecodedMode);
    return url;
}

// Gives nullopt for ids that cannot stand as a path segment: an empty one leaves nothing between
// the slashes, and a dot segment is resolved away, so that card ".." with action "x" would end at
// api/x.
std::optional<QString> BrenvixServer::cardPath(const QString& card, const QString& action) {
    if (card.isEmpty() || card == u"." || card == u"..")
        return std::nullopt;
    return QStringLiteral("api/cards/") + pathSegment(card) + QLatin1Char('/') + action;
}

// The URL, method, body and token are taken by value because they must last until the coroutine
// ends; http and this object are only referred to, so both have to outlive the task.
QCoro::Task<BrenvixServer::Result<HttpResponse>> BrenvixServer::request(HttpClient& http, QUrl url, QByteArray method,
                                                                      std::optional<QByteArray> body,
                                                                      std::optional<QString> token) const {
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.timeoutSeconds = kRequestSeconds;
    // Every call to the service carries a credential, in a header or in the
    // body (a Google id token, a refresh token, a sign-in code): it goes only
    // to a safe address, and a redirect only to the same origin.
    r.carriesSecret = true;
    if (body) {
        r.header("Content-Type", "application/json");
        r.body = std::move(*body);
    }
    if (token)
        r.header("Authorization", "Bearer " + token->toUtf8());
    HttpResult answer = co_await http.send(std::move(r));
    if (!answer)
        co_return Result<HttpResponse>(std::unexpected(RequestError(answer.error())));
    // An answer that arrived can still be a refusal; it reaches the caller as a response only when
    // errorOfAnswer finds no error in it. The token is read for the header above, not moved, since
    // it is needed again here.
    if (std::optional<APIError> refused = errorOfAnswer(kService, *answer, token.value_or(QString())))
        co_return Result<HttpResponse>(std::unexpected(RequestError(std::move(*refused))));
    co_return Result<HttpResponse>(std::move(*answer));
}

// Encodes the body before anything is sent, so one that cannot be encoded costs no request. That
// failure and an answer that is not JSON both come back as badResponse, while errors from
// request() pass through unchanged.
QCoro::Task<BrenvixServer::Result<JSONValue>> BrenvixServer::call(HttpClient& http, QString path, QByteArray method,
                                                                  std::optional<JSONValue> body,
                                                                  std::optional<QString> token) const {
    std::optional<QByteArray> bytes;
    if (body) {
        auto encoded = encodeJson(*body);
        if (!encoded)
            co_return Result<JSONValue>(
                std::unexpected(RequestError(APIError::of(APIError::Kind::badResponse, encoded.error().message))));
        bytes = std::move(*encoded);
    }
    const QUrl url = endpoint(path);
    Result<HttpResponse> answer = co_await request(http, url, std::move(method), std::move(bytes), std::move(token));
    if (!answer)
        co_return Result<JSONValue>(std::unexpected(std::move(answer.error())));
    std::expected<JSONValue, DecodeError> value = JSONValue::parse(answer->body);
    if (!value)
        co_return Result<JSONValue>(std::unexpected(
            RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("Brenvix's answer is not JSON: ") +
                                                                       value.error().message()))));
    co_return Result<JSONValue>(std::move(*value));
}

// ---- sessions ----------------------------------------------------------------

std::expected<BrenvixSession, APIError> BrenvixServer::readSession(const JSONValue& answer) {
    BrenvixSession s;
    const std::optional<QString> access = textMember(answer, QStringLiteral("accessToken"));
    const std::optional<QString> refresh = textMember(answer, QStringLiteral("refreshToken"));
    const JSONValue* expires = answer.find(QStringLiteral("expiresAt"));
    const std::optional<double> expiresAt = expires ? expires->asNumber() : std::nullopt;
    const JSONValue* account = answer.find(QStringLiteral("account"));
    const std::optional<QString> id = account ? textMember(*account, QStringLiteral("id")) : std::nullopt;
    // Both tokens, the expiry and the account id are required; if one is lacking, the whole answer
    // is refused rather than a partial session returned.
    if (!access || !refresh || !expiresAt || !id)
        return std::unexpected(noSession());
    s.accessToken = *access;
    s.refreshToken = *refresh;
    s.expiresAt = Timestamp::fromUnixSeconds(*expiresAt);
    s.accountID = *id;
    // The email may be absent and is then empty. account cannot be null here, since the id was
    // read from it.
    s.email = textMember(*account, QStringLiteral("email")).value_or(QString()).toLower();
    return s;
}

namespace {

// Shared by the two sign-ins and the refresh, which differ only in path and body. No bearer token
// is sent, as the credential is in the body. The server is held by reference across the wait, so
// it has to stay alive until the task has finished.
QCoro::Task<BrenvixServer::Result<BrenvixSession>> sessionCall(const BrenvixServer& server, HttpClient& http,
                                                                QString path, JSONValue body) {
    BrenvixServer::Result<JSONValue> answer =
        co_await server.call(http, std::move(path), QByteArray(BrenvixServer::kPost), std::move(body), std::nullopt);
    if (!answer)
        co_return BrenvixServer::Result<BrenvixSession>(std::unexpected(std::move(answer.error())));
    std::expected<BrenvixSession, APIError> session = BrenvixServer::readSession(*answer);
    if (!session)
        co_return BrenvixServer::Result<BrenvixSession>(std::unexpected(RequestError(session.error())));
    co_return BrenvixServer::Result<BrenvixSession>(std::move(*session));
}

} // namespace

// Not a coroutine itself: it hands back sessionCall's task. The device is turned into JSON before
// that call, so its reference need not outlive this function.
QCoro::Task<BrenvixServer::Result<BrenvixSession>> BrenvixServer::signIn(HttpClient& http, QString idToken,
                                                                         const BrenvixDevice& device) const {
    return sessionCall(*this, http, QStringLiteral("api/session"),
                       JSONValue::object({{QStringLiteral("idToken"), JSONValue::string(std::move(idToken))},
                                          {QStringLiteral("device"), device.jsonObject()}}));
}

QCoro::Task<BrenvixServer::Result<BrenvixSession>>
BrenvixServer::signInWithCode(HttpClient& http, QString code, const BrenvixDevice& device) const {
    return sessionCall(*this, http, QStringLiteral("api/session/code"),
                       JSONValue::object({{QStringLiteral("code"), JSONValue::string(std::move(code))},
                                          {QStringLiteral("device"), device.jsonObject()}}));
}

// The answer has to hold a complete session, so the caller gets a refresh token from it as well as
// an access token.
QCoro::Task<BrenvixServer::Result<BrenvixSession>> BrenvixServer::refresh(HttpClient& http, QString refreshToken,
                                                                          QString deviceId) const {
    return sessionCall(*this, http, QStringLiteral("api/session/refresh"),
                       JSONValue::object({{QStringLiteral("refreshToken"), JSONValue::string(std::move(refreshToken))},
                                          {QStringLiteral("deviceId"), JSONValue::string(std::move(deviceId))}}));
}

// Posts to the same path as signIn but without a device, and expects a single token member instead
// of a full session.
QCoro::Task<BrenvixServer::Result<QString>> BrenvixServer::sessionToken(HttpClient& http, QString idToken) const {
    JSONValue body = JSONValue::object({{QStringLiteral("idToken"), JSONValue::string(std::move(idToken))}});
    const QString path = QStringLiteral("api/session");
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kPost), std::move(body), std::nullopt);
    if (!answer)
        co_return Result<QString>(std::unexpected(std::move(answer.error())));
    if (std::optional<QString> token = textMember(*answer, QStringLiteral("token")))
        co_return Result<QString>(std::move(*token));
    co_return Result<QString>(std::unexpected(RequestError(noSession())));
}

QCoro::Task<void> BrenvixServer::revokeSession(HttpClient& http, QString token) const {
    // The outcome is nobody's concern: a token the service no longer knows
    // is as good as revoked.
    const QString path = QStringLiteral("api/session");
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kDelete), std::nullopt, token);
    Q_UNUSED(answer);
}

// ---- the account ---------------------------------------------------------------

QCoro::Task<BrenvixServer::Result<BrenvixAccount>> BrenvixServer::account(HttpClient& http, QString token) const {
    // Goes through request() instead of call(), as the account record is decoded straight from the
    // bytes; a body that does not fit it becomes a badResponse carrying the decoder's message.
    const QUrl url = endpoint(QStringLiteral("api/me"));
    Result<HttpResponse> answer = co_await request(http, url, QByteArray(kGet), std::nullopt, std::move(token));
    if (!answer)
        co_return Result<BrenvixAccount>(std::unexpected(std::move(answer.error())));
    std::expected<BrenvixAccount, DecodeError> account = decodeJson<BrenvixAccount>(answer->body);
    if (!account)
        co_return Result<BrenvixAccount>(std::unexpected(RequestError(APIError::of(
            APIError::Kind::badResponse, QStringLiteral("Brenvix's account: ") + account.error().message()))));
    co_return Result<BrenvixAccount>(std::move(*account));
}

// The answer's value is dropped, but it still has to be JSON, because call() reports any other
// body as an error.
QCoro::Task<BrenvixServer::Result<void>> BrenvixServer::deleteAccount(HttpClient& http, QString token) const {
    const QString path = QStringLiteral("api/me");
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kDelete), std::nullopt, std::move(token));
    if (!answer)
        co_return Result<void>(std::unexpected(std::move(answer.error())));
    co_return Result<void>();
}

} // namespace brx
