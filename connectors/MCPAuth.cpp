/*
 * Keeps one server's sign-in in memory and in the keyring, and hands out an access token that is
 * renewed shortly before it runs out. accessToken() first loads the stored credentials, then
 * returns the token or goes through refresh(). Callers that overlap share one keyring read and one
 * renewal through task handles. Because the credentials can change during any wait, load()
 * compares a change counter and renew() checks them again before storing its result.
 */
#include "connectors/MCPAuth.h"

#include "foundation/Keychain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

namespace brx {

Q_LOGGING_CATEGORY(lcMcpAuth, "brenvix.connectors.auth", QtInfoMsg)

namespace {

// A token lifetime longer than this is read as this (ten years).
constexpr double kLongestLifetime = 10.0 * 365 * 86400;
// A token running out within this many seconds is renewed before it is used.
constexpr double kRenewAhead = 60;

// Missing and null both mean no value. The flag is only ever set, not cleared, so one flag can
// serve several fields and be checked once at the end.
std::optional<QString> optionalText(const QJsonObject& o, QLatin1StringView key, bool* wrong) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        *wrong = true;
    return v.toString();
}

// The keyring could not be read: the server is not signed out, its tokens
// are only out of reach for now.
RequestError keyringUnreadable(const QString& service) {
    return HttpError{HttpError::Kind::cannotConnect,
                     QStringLiteral("Brenvix couldn't read the %1 sign-in from the keyring; it may be locked. "
                                    "It will try again.")
                         .arg(service)};
}

RequestError notConnected(const QString& service) {
    return APIError::of(APIError::Kind::notConnected, service);
}

} // namespace

MCPAuth::MCPAuth(QString server, QString service, QString secretKey, HttpClient& http, Clock& clock)
    : server_(std::move(server)), service_(std::move(service)), secretKey_(std::move(secretKey)), http_(http),
      clock_(clock) {}

QCoro::Task<> MCPAuth::load() {
    // Holds a shared object alive across the waits below, since members are used after them.
    const std::shared_ptr<MCPAuth> keep = weak_from_this().lock();
    if (reading_ && reading_->isRunning()) {
        const TaskHandle running = *reading_;
        co_await running.finished();
        co_return;
    }
    // A finished read is not repeated, even if it found nothing. Only an unreadable keyring with
    // no credentials in memory is tried again.
    if (loaded_ && (credentials_ || !unavailable_))
        co_return;
    TaskHandle mine;
    reading_ = mine;
    // A save() or signOut() during the read raises the counter; the older keyring content is then
    // ignored and cannot overwrite the newer state.
    const int changes = changes_;
    const Keychain::ReadResult read = co_await Keychain::readLater(secretKey_);
    if (changes_ == changes) {
        loaded_ = true;
        unavailable_ = read.outcome == Keychain::ReadResult::Outcome::unreadable;
        if (unavailable_)
            qCInfo(lcMcpAuth).noquote() << "the keyring could not give the" << service_ << "sign-in:" << read.error;
        credentials_ = read.isFound() ? decode(read.text.toUtf8()) : std::nullopt;
    }
    if (reading_ && *reading_ == mine)
        reading_.reset();
    // Waiting callers are released last, when the credentials are already in place.
    mine.markFinished();
}

// Neither change touches the object once the keyring has answered: a caller
// may drop the task and the object before that.
QCoro::Task<bool> MCPAuth::signOut() {
    // Memory is cleared before the keyring is asked, so other callers see the signed-out state at
    // once, even if the removal fails later.
    ++changes_;
    loaded_ = true;
    credentials_.reset();
    unavailable_ = false;
    // Copied because the log line after the wait must not read a member.
    const QString service = service_;
    QCoro::Task<bool> removing = Keychain::writeLater(std::nullopt, secretKey_);
    const bool removed = co_await std::move(removing);
    if (!removed)
        qCWarning(lcMcpAuth).noquote() << "the keyring did not remove the" << service << "sign-in";
    co_return removed;
}

QCoro::Task<bool> MCPAuth::save(Credentials credentials) {
    ++changes_;
    loaded_ = true;
    credentials_ = std::move(credentials);
    unavailable_ = false;
    const QByteArray json = encode(*credentials_);
    // encode() gives nothing for an expiry that is not finite. The new sign-in then holds in
    // memory only, and the keyring keeps its earlier content.
    if (json.isEmpty())
        co_return false;
    const QString service = service_;
    QCoro::Task<bool> writing = Keychain::writeLater(QString::fromUtf8(json), secretKey_);
    const bool stored = co_await std::move(writing);
    if (!stored)
        qCWarning(lcMcpAuth).noquote() << "the keyring did not take the" << service << "sign-in";
    co_return stored;
}

QCoro::Task<MCPAuth::TokenAnswer> MCPAuth::accessToken() {
    const std::shared_ptr<MCPAuth> keep = weak_from_this().lock();
    co_await load();
    if (!credentials_)
        co_return std::unexpected(unavailable_ ? keyringUnreadable(service_) : notConnected(service_));
    // With an expiry of 1000, the token is still used at 940, where exactly 60 seconds remain, and
    // renewed at 941. A token without an expiry is handed out as it is.
    if (credentials_->expiry && *credentials_->expiry - clock_.now() < kRenewAhead)
        co_return co_await refresh();
    co_return QString(credentials_->accessToken); // a copy: the stored token stays
}

// Callers that come during a renewal wait for it and get the same answer, token or error. Sending
// the refresh token twice could fail, since an OAuth server may replace it at its first use.
QCoro::Task<MCPAuth::TokenAnswer> MCPAuth::refresh() {
    const std::shared_ptr<MCPAuth> keep = weak_from_this().lock();
    if (renewal_ && renewal_->isRunning()) {
        const TaskHandleOf<TokenAnswer> running = *renewal_;
        co_await running.finished();
        co_return *running.result();
    }
    TaskHandleOf<TokenAnswer> mine;
    renewal_ = mine;
    TokenAnswer answer = co_await renew();
    // Cleared before the waiters wake, so a caller that asks again then starts a new renewal
    // instead of finding this one.
    if (renewal_ && *renewal_ == mine)
        renewal_.reset();
    mine.finish(answer);
    co_return answer;
}

QCoro::Task<MCPAuth::TokenAnswer> MCPAuth::renew() {
    co_await load();
    if (!credentials_)
        co_return std::unexpected(notConnected(service_));
    // A copy, because credentials_ may be replaced or cleared while the request is under way; it
    // also shows afterwards whether the refresh token changed.
    const Credentials sent = *credentials_;
    // With nothing to renew with, no request is sent; callers get the same kind of error as when
    // the server refuses a refresh token.
    if (!sent.refreshToken)
        co_return std::unexpected(
            APIError::http(service_ + QStringLiteral(" sign-in"), 400, QStringLiteral(R"({"error":"invalid_grant"})")));
    QList<QPair<QString, QString>> form{{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                        {QStringLiteral("refresh_token"), *sent.refreshToken},
                                        {QStringLiteral("client_id"), sent.clientID},
                                        {QStringLiteral("resource"), sent.resource}};
    if (sent.clientSecret)
        form.append({QStringLiteral("client_secret"), *sent.clientSecret});
    const auto answer = co_await requestToken(http_, QUrl(sent.tokenEndpoint), std::move(form), service_);
    if (!answer)
        co_return std::unexpected(answer.error());
    // A sign-out during the request wins: the new token is dropped, not stored.
    if (!credentials_)
        co_return std::unexpected(notConnected(service_));
    // Another renewal or a new sign-in replaced the refresh token meanwhile:
    // this answer is stale.
    if (credentials_->refreshToken != sent.refreshToken)
        co_return QString(credentials_->accessToken); // a copy: the stored token stays
    Credentials renewed = sent;
    renewed.accessToken = answer->accessToken;
    // An answer at 1000 with a lifetime of 3600 expires at 4600. Without a lifetime the old expiry
    // is cleared, as it belonged to the old token.
    renewed.expiry = answer->expiresIn ? std::optional<Timestamp>(clock_.now() + *answer->expiresIn) : std::nullopt;
    // A server may leave the refresh token out; the one copied from the sent credentials then
    // stays in use.
    if (answer->refreshToken)
        renewed.refreshToken = answer->refreshToken;
    // Not awaited: a QCoro task runs at once up to its first suspension, so memory holds the new
    // credentials already and the keyring write does not delay the token. A failed write is only
    // logged.
    save(renewed);
    co_return renewed.accessToken;
}

QByteArray MCPAuth::formBody(QList<QPair<QString, QString>> form) {
    // Sorting by name makes the body independent of the order in which callers add fields; fields
    // of the same name keep theirs. A value "a+b c" is sent as "a%2Bb%20c".
    std::stable_sort(form.begin(), form.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray body;
    for (const auto& [name, value] : form) {
        if (!body.isEmpty())
            body += '&';
        // Everything but the unreserved characters is encoded, "+" too.
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QCoro::Task<std::expected<MCPAuth::TokenResponse, RequestError>>
MCPAuth::requestToken(HttpClient& http, QUrl endpoint, QList<QPair<QString, QString>> form, QString service) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(endpoint);
    request.timeoutSeconds = 30;
    request.carriesSecret = true;
    request.header("Content-Type", "application/x-www-form-urlencoded").header("Accept", "application/json");
    // The secrets of the form never come back in an error text, should the
    // server echo them.
    QStringList secrets;
    // Collected before the form is moved into formBody() below.
    for (const auto& [name, value] : form)
        if (name == u"refresh_token" || name == u"client_secret" || name == u"code" || name == u"code_verifier")
            secrets.append(value);
    request.body = formBody(std::move(form));
    const HttpResult result = co_await http.send(std::move(request));
    if (!result)
        co_return std::unexpected(RequestError{result.error()});
    const QString signIn = service + QStringLiteral(" sign-in");
    if (!result->isSuccess()) {
        APIError refused = *errorOfAnswer(signIn, *result);
        // Empty secrets are skipped because replacing an empty string would put the mark between
        // all characters of the text.
        for (const QString& secret : secrets)
            if (!secret.isEmpty())
                refused.body.replace(secret, QStringLiteral("…"));
        co_return std::unexpected(RequestError{std::move(refused)});
    }
    std::optional<TokenResponse> decoded = decodeTokenResponse(result->body);
    if (!decoded)
        co_return std::unexpected(RequestError{
            APIError::of(APIError::Kind::badResponse, signIn + QStringLiteral(": the token answer couldn't be read"))});
    co_return *decoded;
}

// Absent optional fields are left out, which decode() reads back as no value. The key names of the
// two must stay the same, or stored sign-ins can no longer be read.
QByteArray MCPAuth::encode(const Credentials& c) {
    QJsonObject o;
    o.insert(QLatin1StringView("clientID"), c.clientID);
    if (c.clientSecret)
        o.insert(QLatin1StringView("clientSecret"), *c.clientSecret);
    o.insert(QLatin1StringView("tokenEndpoint"), c.tokenEndpoint);
    o.insert(QLatin1StringView("resource"), c.resource);
    o.insert(QLatin1StringView("accessToken"), c.accessToken);
    if (c.refreshToken)
        o.insert(QLatin1StringView("refreshToken"), *c.refreshToken);
    if (c.expiry) {
        // JSON has no infinity or NaN; Qt would write null, and decode() would take that for a
        // token without an expiry.
        if (!std::isfinite(c.expiry->seconds))
            return {};
        o.insert(QLatin1StringView("expiry"), c.expiry->seconds);
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// All or nothing: a missing required field or one field of the wrong type rejects the whole
// record, and load() then ends without credentials. Unknown fields are ignored.
std::optional<MCPAuth::Credentials> MCPAuth::decode(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    for (const char* required : {"clientID", "tokenEndpoint", "resource", "accessToken"})
        if (!o.value(QLatin1StringView(required)).isString())
            return std::nullopt;
    bool wrong = false;
    Credentials c;
    c.clientID = o.value(QLatin1StringView("clientID")).toString();
    c.clientSecret = optionalText(o, QLatin1StringView("clientSecret"), &wrong);
    c.tokenEndpoint = o.value(QLatin1StringView("tokenEndpoint")).toString();
    c.resource = o.value(QLatin1StringView("resource")).toString();
    c.accessToken = o.value(QLatin1StringView("accessToken")).toString();
    c.refreshToken = optionalText(o, QLatin1StringView("refreshToken"), &wrong);
    const QJsonValue expiry = o.value(QLatin1StringView("expiry"));
    if (expiry.isDouble())
        c.expiry = Timestamp{expiry.toDouble()};
    else if (!expiry.isUndefined() && !expiry.isNull())
        wrong = true;
    if (wrong)
        return std::nullopt;
    return c;
}

std::optional<MCPAuth::TokenResponse> MCPAuth::decodeTokenResponse(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    if (!o.value(QLatin1StringView("access_token")).isString())
        return std::nullopt;
    bool wrong = false;
    TokenResponse r;
    r.accessToken = o.value(QLatin1StringView("access_token")).toString();
    r.refreshToken = optionalText(o, QLatin1StringView("refresh_token"), &wrong);
    const QJsonValue lifetime = o.value(QLatin1StringView("expires_in"));
    // A lifetime of -5 becomes 0, so the token counts as due at its next use; the upper limit is
    // 315360000 seconds. A lifetime sent as a string makes the whole answer unreadable.
    if (lifetime.isDouble())
        r.expiresIn = std::clamp(lifetime.toDouble(), 0.0, kLongestLifetime);
    else if (!lifetime.isUndefined() && !lifetime.isNull())
        wrong = true;
    if (wrong)
        return std::nullopt;
    return r;
}

} // namespace brx
