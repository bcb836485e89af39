#pragma once

// The one way into Google's REST APIs (Gmail, Calendar, Drive) with an
// account's access token. Every request is
// - refused unless it goes to one of the configured Google API bases (the
//   bearer token goes nowhere else);
// - paced per account and per API (model/records/GoogleQuota.h), however many
//   readers run at once;
// - sent with a fresh bearer token of the account;
// - retried on rate limits (429, or 403 naming a rate limit) and, for GETs,
//   on 500 and 503: up to three times, after "Retry-After" (at most 30 s)
//   or 1, 2, 4 s, pausing that API of the account meanwhile; a rate limit
//   that outlasts the retries pauses the API for a minute;
// - never sent once cancelled, or when the caller's go-ahead test says no.
// Requests to Google's OAuth endpoints do not come here (GoogleAuth).

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"

#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class GoogleAuth;

struct GoogleAPI {
    // Asked just before each send; false: the request is not sent and fails
    // with `HttpError::Kind::outOfTime` ("This Mac paused before it began, so
    // nothing went.").
    using GoAhead = std::function<bool()>;
    // The 2xx answer (its body is what callers read).
    using Result = std::expected<HttpResponse, RequestError>;

    // The service name of its API errors.
    static inline const QString kService = QStringLiteral("Google");
    // Attempts after the first.
    static constexpr int kMostRetries = 3;
    // The longest wait before a retry, and the pause after a rate limit the
    // retries did not outlast.
    static constexpr double kLongestRetryWait = 30;
    static constexpr double kRateLimitPause = 60;

    std::shared_ptr<GoogleAuth> auth;

    // Sends `request` (copied; the caller's "Authorization" is replaced) and
    // gives the 2xx answer. Fails with `APIError::http` ("Google",
    // status, body) for any other status once retries are spent, with the
    // authorisation's failure when no access token can be had (told as not
    // sent, failedBeforeSending: the request never left), and with the
    // transport's failure (never retried). A request to an address outside
    // the configured Google APIs fails with `refused`, unsent; so does a
    // request whose token is cancelled (`cancelled`), even one waiting for
    // its turn.
    QCoro::Task<Result> data(HttpRequest request, GoAhead goAhead = {}, CancelToken cancel = CancelToken()) const;

    // The JSON requests of the Google clients: one send through `data` with
    // a time limit of kJSONTimeout seconds (told as a time-out, never as a
    // cancel), the 2xx answer decoded as `T` (an empty or misshapen answer
    // fails with `badResponse`). `patch` and `post` send `body` as
    // "application/json". Errors of `data` come through unchanged.
    static constexpr double kJSONTimeout = 30;
    template <class T> QCoro::Task<std::expected<T, RequestError>> get(QUrl url) const;
    template <class T> QCoro::Task<std::expected<T, RequestError>> patch(QUrl url, QByteArray body) const;
    template <class T> QCoro::Task<std::expected<T, RequestError>> post(QUrl url, QByteArray body) const;
    // The answer's body of one such request, undecoded; also the DELETE of
    // the calendar, which reads no answer.
    QCoro::Task<Result> send(QByteArray method, QUrl url, QByteArray body = {}) const;
    // The failure of an answer that is not the JSON record asked for.
    static RequestError badAnswer(const DecodeError& error);

    // Whether an answer is worth sending again: 429, 403 naming a rate
    // limit (any letter case), and for GET (also an empty method) 500 or 503.
    static bool shouldRetry(const QByteArray& method, int status, const QString& body);
    // The wait before retry number `attempt` (0, 1, 2): "Retry-After" in
    // seconds when it is a plain non-negative number, else 1, 2, 4 s; never
    // more than kLongestRetryWait.
    static double retryDelay(const QByteArray& retryAfter, int attempt);
    // Whether the authorisation may send its token to `url`.
    static bool isGoogleAPIAddress(const GoogleAuth& auth, const QUrl& url);

  private:
    template <class T> static std::expected<T, RequestError> decoded(const Result& answer);
    // The client is taken by value: a request outlives the caller's copy.
    template <class T>
    static QCoro::Task<std::expected<T, RequestError>> json(GoogleAPI api, QByteArray method, QUrl url, QByteArray body);
    static QCoro::Task<Result> sendJSON(GoogleAPI api, QByteArray method, QUrl url, QByteArray body);
};

template <class T> std::expected<T, RequestError> GoogleAPI::decoded(const Result& answer) {
    if (!answer)
        return std::unexpected(answer.error());
    std::expected<T, DecodeError> value = decodeJson<T>(answer->body);
    if (!value)
        return std::unexpected(badAnswer(value.error()));
    return std::move(*value);
}

template <class T>
QCoro::Task<std::expected<T, RequestError>> GoogleAPI::json(GoogleAPI api, QByteArray method, QUrl url,
                                                            QByteArray body) {
    QCoro::Task<Result> sending = sendJSON(std::move(api), std::move(method), std::move(url), std::move(body));
    const Result answer = co_await std::move(sending);
    co_return decoded<T>(answer);
}

template <class T> QCoro::Task<std::expected<T, RequestError>> GoogleAPI::get(QUrl url) const {
    return json<T>(*this, QByteArrayLiteral("GET"), std::move(url), {});
}
template <class T> QCoro::Task<std::expected<T, RequestError>> GoogleAPI::patch(QUrl url, QByteArray body) const {
    return json<T>(*this, QByteArrayLiteral("PATCH"), std::move(url), std::move(body));
}
template <class T> QCoro::Task<std::expected<T, RequestError>> GoogleAPI::post(QUrl url, QByteArray body) const {
    return json<T>(*this, QByteArrayLiteral("POST"), std::move(url), std::move(body));
}

} // namespace brx
