/*
 * Gets a GitHub token by device code: requestDeviceCode posts the client id and reads the code to
 * show, and waitForToken polls with that code until a token, a refusal, the deadline or a cancel
 * ends it. Both send through postForm, which turns failed requests and refused statuses into a
 * RequestError, so the two static readers see only the bodies of accepted answers. The object
 * holds plain pointers to the HTTP client and the clock, so both must outlive it and its running
 * coroutines. installationCount stands apart: it uses a finished token on the API base, not on the
 * web host.
 */
#include "trackers/GitHubSignIn.h"

#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "trackers/GitHubClient.h"

#include <algorithm>

namespace brx {

namespace {

const QString kGitHubService = QStringLiteral("GitHub");
const QString kGrantType = QStringLiteral("urn:ietf:params:oauth:grant-type:device_code");

APIError failure(APIError::Kind kind, const QString& text) { return APIError::of(kind, text); }

// "GitHub: " and the answer's text, cut to 160 characters.
APIError unreadable(const QByteArray& body) {
    return failure(APIError::Kind::badResponse,
                   QStringLiteral("GitHub: ") + cutText(QString::fromUtf8(body), 160));
}

// Clamps at both ends: 0 or a negative number becomes 1, so the poll loop can't run without a
// pause, and 900 becomes 60.
qint64 boundedInterval(qint64 seconds) {
    return std::clamp(seconds, GitHubSignIn::kShortestInterval, GitHubSignIn::kLongestInterval);
}

HttpError cancelled() { return HttpError{HttpError::Kind::cancelled, QStringLiteral("The GitHub sign-in was stopped.")}; }

QUrl onHost(const QUrl& host, const QString& path) {
    QString text = host.toString(QUrl::FullyEncoded);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return QUrl(text + path, QUrl::StrictMode);
}

} // namespace

GitHubSignIn::GitHubSignIn(HttpClient& http, Clock& clock, QUrl webHost, QString clientID)
    : http_(&http), clock_(&clock), webHost_(std::move(webHost)), clientID_(std::move(clientID)) {}

QUrl GitHubSignIn::installURL(const QUrl& webHost, const QString& slug) {
    const std::optional<QUrl> page =
        appendingPathSegments(onHost(webHost, QStringLiteral("/apps")), {slug, QStringLiteral("installations"),
                                                                         QStringLiteral("new")});
    // No page becomes an empty URL, so a caller has to check the result before opening it.
    return page.value_or(QUrl());
}

// Keys are written as they are, so they must be plain form names; only the values are encoded. For
// example client_id "a b" and grant_type "x:y" give "client_id=a%20b&grant_type=x%3Ay": a space
// becomes %20, not a plus sign.
QByteArray GitHubSignIn::formBody(const std::map<QString, QString>& fields) {
    QByteArray body;
    for (const auto& [key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += key.toUtf8() + '=' + value.toUtf8().toPercentEncoding("-._~");
    }
    return body;
}

// The arguments are taken by value because the coroutine's frame must own them across its
// suspension.
QCoro::Task<std::expected<HttpResponse, RequestError>>
GitHubSignIn::postForm(QString path, std::map<QString, QString> fields, CancelToken cancel) const {
    HttpRequest request;
    request.method = "POST";
    request.url = onHost(webHost_, path);
    request.timeoutSeconds = kTimeoutSeconds;
    // GitHub's sign-in endpoints answer form-encoded unless JSON is asked for, and the readers
    // parse only JSON.
    request.header("Accept", "application/json");
    request.header("Content-Type", "application/x-www-form-urlencoded");
    request.body = formBody(fields);
    HttpResult answer = co_await http_->send(std::move(request), cancel);
    if (!answer)
        co_return std::unexpected(RequestError(answer.error()));
    // GitHub reports a pending or slowed-down poll in the body of a successful answer, so those
    // pass here and are left to readPollAnswer.
    if (std::optional<APIError> refused = errorOfAnswer(kGitHubService, *answer))
        co_return std::unexpected(RequestError(*refused));
    co_return std::move(*answer);
}

std::expected<GitHubSignIn::DeviceCode, APIError> GitHubSignIn::readDeviceCode(const QByteArray& body,
                                                                              const QUrl& webHost) {
    const std::expected<JSONValue, DecodeError> value = JSONValue::parse(body);
    if (!value)
        return std::unexpected(unreadable(body));
    const std::optional<QString> deviceCode = github::stringMember(*value, QStringLiteral("device_code"));
    const std::optional<QString> userCode = github::stringMember(*value, QStringLiteral("user_code"));
    const std::optional<QString> page = github::stringMember(*value, QStringLiteral("verification_uri"));
    const std::optional<qint64> expiresIn = github::wholeNumberMember(*value, QStringLiteral("expires_in"));
    const std::optional<qint64> interval = github::wholeNumberMember(*value, QStringLiteral("interval"));
    if (!deviceCode || !userCode || !page || !expiresIn || !interval)
        return std::unexpected(unreadable(body));
    // Strict parsing refuses malformed text, so the checks below judge the page as it was sent.
    const QUrl verification(*page, QUrl::StrictMode);
    // The page is shown and opened: only GitHub's own, over https.
    if (!verification.isValid() || verification.scheme() != u"https" ||
        verification.host().compare(webHost.host(), Qt::CaseInsensitive) != 0 || !verification.userInfo().isEmpty())
        return std::unexpected(failure(APIError::Kind::badResponse,
                                       QStringLiteral("GitHub: the sign-in page isn't on GitHub (") +
                                           cutText(*page, 80) + QLatin1Char(')')));
    // The expiry is bounded only from above: 3600 becomes 1800, while 0 or less stays and makes
    // waitForToken time out before its first poll.
    return DeviceCode{*deviceCode, *userCode, verification, std::min(*expiresIn, kLongestExpiry),
                      boundedInterval(*interval)};
}

QCoro::Task<std::expected<GitHubSignIn::DeviceCode, RequestError>>
GitHubSignIn::requestDeviceCode(CancelToken cancel) const {
    std::map<QString, QString> fields;
    fields.emplace(QStringLiteral("client_id"), clientID_);
    std::expected<HttpResponse, RequestError> answer =
        co_await postForm(QStringLiteral("/login/device/code"), std::move(fields), cancel);
    if (!answer)
        co_return std::unexpected(answer.error());
    std::expected<DeviceCode, APIError> code = readDeviceCode(answer->body, webHost_);
    if (!code)
        co_return std::unexpected(RequestError(code.error()));
    co_return *code;
}

// Looks for a token first and for an error only after that. `interval` is the pause now in use: a
// pending answer hands it back unchanged, and a slow_down without a number builds on it.
GitHubSignIn::PollOutcome GitHubSignIn::readPollAnswer(const QByteArray& body, qint64 interval) {
    const std::expected<JSONValue, DecodeError> value = JSONValue::parse(body);
    if (!value)
        return RequestError(unreadable(body));
    const std::vector<JSONValue::Member>* members = value->asObject();
    const bool filled = members && !members->empty();
    if (filled) {
        // An empty token is no token: it would sign in to nothing.
        if (std::optional<QString> token = github::stringMember(*value, QStringLiteral("access_token"));
            token && !token->isEmpty())
            return *token;
        const std::optional<QString> error = github::stringMember(*value, QStringLiteral("error"));
        if (error == u"authorization_pending")
            return PollAgain{interval};
        if (error == u"slow_down") {
            // An interval that isn't a whole number counts as not given. Without one, a pause of 5
            // seconds becomes 10, and 58 becomes 60 because 63 is clamped.
            const JSONValue* named = value->find(QStringLiteral("interval"));
            const std::optional<qint64> given = named ? github::wholeNumber(*named) : std::nullopt;
            return PollAgain{boundedInterval(given ? *given : interval + kSlowDownStep)};
        }
        if (error == u"expired_token")
            return RequestError(failure(APIError::Kind::timedOut, kGitHubService));
        if (error == u"access_denied")
            return RequestError(failure(APIError::Kind::signInDeclined, kGitHubService));
    }
    // Everything else ends the polling: an unknown error, an empty object or a body that isn't an
    // object. The message prefers GitHub's description, then its error code, then "no token".
    QString said = QStringLiteral("no token");
    if (filled) {
        if (std::optional<QString> d = github::stringMember(*value, QStringLiteral("error_description")))
            said = *d;
        else if (std::optional<QString> e = github::stringMember(*value, QStringLiteral("error")))
            said = *e;
    }
    return RequestError(failure(APIError::Kind::badResponse, QStringLiteral("GitHub: ") + said));
}

QCoro::Task<std::expected<QString, RequestError>> GitHubSignIn::waitForToken(DeviceCode code,
                                                                            CancelToken cancel) const {
    // The limits are applied here again because a DeviceCode is a plain struct that a caller can
    // fill without readDeviceCode.
    const Timestamp deadline = clock_->now() + double(std::min(code.expiresIn, kLongestExpiry));
    qint64 interval = boundedInterval(code.interval);
    // A code with no life left ends here, before any pause or request.
    if (!(clock_->now() < deadline))
        co_return std::unexpected(RequestError(failure(APIError::Kind::timedOut, kGitHubService)));
    std::map<QString, QString> fields;
    fields.emplace(QStringLiteral("client_id"), clientID_);
    fields.emplace(QStringLiteral("device_code"), code.deviceCode);
    fields.emplace(QStringLiteral("grant_type"), kGrantType);
    for (;;) {
        // The pause comes before every poll, the first included, because GitHub answers slow_down
        // to polls that come too early.
        if (!co_await sleepFor(*clock_, double(interval), cancel))
            co_return std::unexpected(RequestError(cancelled()));
        // `fields` is copied into each call, not moved, since every poll sends the same form.
        std::expected<HttpResponse, RequestError> answer =
            co_await postForm(QStringLiteral("/login/oauth/access_token"), fields, cancel);
        if (!answer)
            co_return std::unexpected(answer.error());
        PollOutcome outcome = readPollAnswer(answer->body, interval);
        if (QString* token = std::get_if<QString>(&outcome))
            co_return std::move(*token);
        if (RequestError* error = std::get_if<RequestError>(&outcome))
            co_return std::unexpected(std::move(*error));
        // Checked after the answer is read, so a token from the last poll still counts even if the
        // deadline has passed. With an expiry of 12 and an interval of 5 the polls go at about 5,
        // 10 and 15 seconds, and the third one ends the wait.
        if (!(clock_->now() < deadline))
            co_return std::unexpected(RequestError(failure(APIError::Kind::timedOut, kGitHubService)));
        // The token and the error have returned above, so only PollAgain is left in the variant. A
        // longer pause from slow_down stays in force for the later polls.
        interval = std::get<PollAgain>(outcome).interval;
    }
}

QCoro::Task<std::expected<qint64, RequestError>> GitHubSignIn::installationCount(HttpClient& http, QUrl apiBase,
                                                                                 QString token) {
    // The client lives in this coroutine's frame and so lasts through the request; `http` is only
    // referred to and must outlive the task.
    const GitHubClient client(http, std::move(apiBase), std::move(token));
    std::expected<HttpResponse, RequestError> answer =
        co_await client.send(client.address(QStringLiteral("/user/installations")));
    if (!answer)
        co_return std::unexpected(answer.error());
    std::expected<JSONValue, RequestError> value = github::decodeBody(answer->body);
    if (!value)
        co_return std::unexpected(value.error());
    co_return github::wholeNumberMember(*value, QStringLiteral("total_count")).value_or(0);
}

} // namespace brx
