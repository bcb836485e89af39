/*
 * Takes a Google request through one loop: check the address, wait for a turn, get a token, ask
 * the go-ahead, send, then return, retry or fail. The JSON calls only fill in a request and go
 * through that same loop. Pacing and pauses are kept by the shared `GoogleAuth`, not here, so all
 * copies of `GoogleAPI` with the same authorisation wait together.
 */
#include "google/GoogleAPI.h"

#include "foundation/HttpDate.h"
#include "service/GoogleAuth.h"
#include "model/records/GoogleQuota.h"

#include <QLoggingCategory>
#include <charconv>
#include <cmath>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcGoogleAPI, "brenvix.google")

bool isRateLimit(int status, const QString& body) {
    // A 403 counts only when its body names the limit: "userRateLimitExceeded" matches, a plain
    // permission refusal doesn't and fails at once.
    return status == 429 || (status == 403 && body.contains(QStringLiteral("ratelimitexceeded"), Qt::CaseInsensitive));
}

GoogleAPI::Result refusedAddress(const QUrl& url) {
    return GoogleAPI::Result(std::unexpected(
        HttpError{HttpError::Kind::refused,
                  QStringLiteral("Refused to send a Google request to %1.")
                      .arg(url.host().isEmpty() ? QStringLiteral("an address that isn't Google's") : url.host())}));
}

GoogleAPI::Result cancelledRequest(const QUrl& url) {
    return GoogleAPI::Result(std::unexpected(
        HttpError{HttpError::Kind::cancelled, QStringLiteral("The request to %1 was stopped.").arg(url.host())}));
}

} // namespace

bool GoogleAPI::isGoogleAPIAddress(const GoogleAuth& auth, const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !isSafeServiceAddress(url))
        return false;
    const GoogleAuth::Services& s = auth.services();
        using GoogleQuota::onOriginOf;
    return onOriginOf(url, s.gmailAPI) || onOriginOf(url, s.driveAPI) || onOriginOf(url, s.calendarAPI);
}

bool GoogleAPI::shouldRetry(const QByteArray& method, int status, const QString& body) {
    if (isRateLimit(status, body))
        return true;
    // A 500 or 503 doesn't tell whether a write took effect, so repeating a POST or PATCH could do
    // it twice. A rate limit is turned away before any work, so it is retried above for every
    // method.
    if (!method.isEmpty() && method != "GET")
        return false;
    return status == 500 || status == 503;
}

double GoogleAPI::retryDelay(const QByteArray& retryAfter, int attempt) {
    double seconds = std::ldexp(1.0, attempt);
    // The whole value must be a number: no blanks, no date.
    double given = 0;
    const char* begin = retryAfter.constData();
    const char* end = begin + retryAfter.size();
    const auto [at, error] = std::from_chars(begin, end, given, std::chars_format::fixed);
    // "12x" stops before `end` and an HTTP date gives no number, so both keep the doubled wait.
    // "inf" and "nan" do parse, hence the finite test. "120" is taken and then cut to 30 below.
    if (!retryAfter.isEmpty() && error == std::errc() && at == end && std::isfinite(given) && given >= 0)
        seconds = given;
    return std::min(seconds, kLongestRetryWait);
}

QCoro::Task<GoogleAPI::Result> GoogleAPI::data(HttpRequest request, GoAhead goAhead, CancelToken cancel) const {
    // Held for the whole exchange: the account may be removed meanwhile.
    const std::shared_ptr<GoogleAuth> account = auth;
    if (!account || !isGoogleAPIAddress(*account, request.url)) {
        qCWarning(lcGoogleAPI).noquote() << "refused a Google request to" << request.url.host();
        co_return refusedAddress(request.url);
    }
    // Worked out once, since every attempt costs the same and belongs to the same API.
    const GoogleQuota::Charge charge = GoogleQuota::classify(request, account->services().gmailAPI);

    for (int attempt = 0;; ++attempt) {
        // Each attempt waits for its turn here, retries included: the pause set after a failed
        // answer is served by this call.
        QCoro::Task<void> pacing = account->pace(charge.api, charge.cost, cancel);
        co_await std::move(pacing);
        if (cancel.isCancelled())
            co_return cancelledRequest(request.url);

        // Asked for after the wait and anew on each attempt, as a token fetched before a long
        // pause could have expired.
        QCoro::Task<GoogleAuth::AccessResult> asking = account->accessToken();
        const GoogleAuth::AccessResult token = co_await std::move(asking);
        // The token step comes before the request: its failure, even a lost
        // answer of the token endpoint, leaves the request unsent.
        if (!token)
            co_return Result(std::unexpected(failedBeforeSending(token.error())));
        // A copy, because `send` consumes it and a retry needs the request without the old token.
        HttpRequest sending = request;
        sending.header("Authorization", "Bearer " + token->toUtf8());

        // Asked last, after both waits, so that the answer still holds when the request goes out.
        if (goAhead && !goAhead())
            co_return Result(std::unexpected(outOfTimeError()));
        if (cancel.isCancelled())
            co_return cancelledRequest(request.url);

        QCoro::Task<HttpResult> exchange = account->http().send(std::move(sending), cancel);
        const HttpResult answer = co_await std::move(exchange);
        // Ends the loop without a retry: after a transport failure Google may already have acted
        // on the request.
        if (!answer)
            co_return Result(std::unexpected(answer.error()));

        // Done before the status is looked at, so refusals and errors supply the server's time
        // too.
        if (const std::optional<Timestamp> serverDate = parseHTTPDate(answer->header("Date")))
            account->noteServerDate(*serverDate);
        if (answer->isSuccess())
            co_return Result(*answer);

        const QString body = QString::fromUtf8(answer->body);
        // With a 429 every time, attempts 0, 1 and 2 retry; the fourth answer, at attempt 3, falls
        // through to the one-minute pause and the failure.
        if (attempt < kMostRetries && shouldRetry(request.method, answer->status, body)) {
            const double wait = retryDelay(answer->header("Retry-After"), attempt);
            qCInfo(lcGoogleAPI).noquote() << request.method << request.url.host() << "answered" << answer->status
                                          << "- trying again in" << wait << "s";
            account->pause(charge.api, wait);
            continue;
        }
        if (isRateLimit(answer->status, body))
            account->pause(charge.api, kRateLimitPause);
        // The token never travels on in an error's text.
        co_return Result(std::unexpected(*errorOfAnswer(kService, *answer, *token)));
    }
}

QCoro::Task<GoogleAPI::Result> GoogleAPI::send(QByteArray method, QUrl url, QByteArray body) const {
    return sendJSON(*this, std::move(method), std::move(url), std::move(body));
}

// Static, with every argument by value, because a coroutine that used `this` would break if the
// caller's `GoogleAPI` went away during a wait.
QCoro::Task<GoogleAPI::Result> GoogleAPI::sendJSON(GoogleAPI api, QByteArray method, QUrl url, QByteArray body) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = kJSONTimeout;
    // Settled before `method` is moved from. For other methods a given body is dropped.
    const bool sendsBody = method == "PATCH" || method == "POST";
    request.method = std::move(method);
    if (sendsBody) {
        request.header("Content-Type", "application/json");
        request.body = std::move(body);
    }
    QCoro::Task<Result> sending = api.data(std::move(request));
    co_return co_await std::move(sending);
}

RequestError GoogleAPI::badAnswer(const DecodeError& error) {
    return APIError::of(APIError::Kind::badResponse, QStringLiteral("Google's answer: ") + error.message());
}

} // namespace brx
