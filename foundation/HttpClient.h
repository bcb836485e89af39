#pragma once

// The one HTTP client of the app. Every call to Google, Slack, GitHub,
// Linear, the model APIs and the system's own service goes through it, so
// that these rules hold once for all of them:
// - an HTTP answer is an answer, whatever its status; only transport
//   failures are errors;
// - a request carrying a key or token goes only to https (or to this
//   machine), and a redirect is followed only to the same origin;
// - a time-out is told apart from a cancel, so "maybe sent" and "surely not
//   sent" are never confused;
// - no secret ends up in a URL, a log line or an error text;
// - every request but GET and HEAD reaches the server at most once: the
//   network layer never sends it again by itself, and a connection lost
//   after it went is "may have gone" (connectionLost), never "not sent";
//   nor is any failure after its answer sent it on to a GET (a 303, 301 or
//   302), an error answer to that GET included: only a success is handed
//   back then.

#include "foundation/Clock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace brx {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpResponse;

// Takes each piece of the final answer's body (redirects are followed
// first) with the answer's status and headers; true ends the exchange.
using HttpBodyReader = std::function<bool(const HttpResponse& head, QByteArrayView piece)>;

// What follows the end of an exchange, done a few pieces to a turn.
class AnswerTurns;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // The whole exchange, redirects included, must end within this time.
    double timeoutSeconds = 60;

    // Sets (or replaces) one header.
    HttpRequest& header(const QByteArray& name, const QByteArray& value);
    // A request carries a secret when it has an Authorization header or the
    // caller says so.
    bool carriesSecret = false;
    // When set, the final answer's body goes here piece by piece instead of
    // into the response (see foundation/HttpStreaming.h).
    HttpBodyReader readBody;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;

    // The first header of that name (case-insensitive), or empty.
    QByteArray header(QByteArrayView name) const;
    bool isSuccess() const { return status >= 200 && status < 300; }
};

struct HttpError {
    enum class Kind {
        timedOut,          // no answer in time: the request may have arrived
        cancelled,         // stopped by the app
        connectionLost,    // the connection broke during the exchange
        cannotConnect,     // no connection was made: nothing was sent
        badServerResponse, // the answer could not be read as HTTP
        refused,           // the client would not send it (unsafe address or redirect)
        outOfTime,         // the caller's time ran out before it was sent: nothing went
    };
    Kind kind = Kind::cannotConnect;
    // A sentence for logs and problems; names the host, never a secret.
    QString description;
};

using HttpResult = std::expected<HttpResponse, HttpError>;

class HttpClient {
public:
    explicit HttpClient(Clock& clock = Clock::system());
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends one request on the calling (main) thread's event loop. Cancelling
    // `cancel` aborts the exchange at once (the connection is closed) and ends
    // the request with `cancelled`; a request whose token is already cancelled
    // is not sent. Dropping the task does not stop the exchange: the token
    // does. An answer that came in before the cancel is still the answer.
    // The awaiting code goes on in a later turn of the event loop; when many
    // answers come at once, a few go on in each turn, in the order they came.
    QCoro::Task<HttpResult> send(HttpRequest request, CancelToken cancel = CancelToken());

    // The process's client on the system clock.
    static HttpClient& shared();

private:
    Clock& clock_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::shared_ptr<AnswerTurns> turns_;
};

// The failure of a request its caller's time ran out for before it went.
HttpError outOfTimeError();

// The failure of an exchange that Qt's network layer ended with
// `networkError` (a QNetworkReply::NetworkError), told as `kind`. A failure
// of the network itself is worded as the offline sentences of
// foundation/OfflineText.h: a host that can't be looked up or a network that
// isn't there says the Internet connection appears to be offline, and a
// connection the other side closed midway says the network connection was
// lost. Every other failure names the host.
HttpError transportFailure(HttpError::Kind kind, int networkError, const QUrl& url);

// True for https addresses and for http on this machine (tests' servers).
bool isSafeServiceAddress(const QUrl& url);

// `base` with each segment appended as one percent-encoded path segment.
// None when a segment is empty, "." or "..", or holds "/": an id from
// outside must never name another resource.
std::optional<QUrl> appendingPathSegments(const QUrl& base, const QStringList& segments);

// The query text of these items in their order, "name=value" joined by "&",
// names and values percent-encoded in full (a "+" stays a plus, never a
// space; "&" and "=" never split a pair).
QString percentEncodedQuery(const QList<QPair<QString, QString>>& items);

// `url` with these query items, encoded as percentEncodedQuery does.
QUrl withQuery(QUrl url, const QList<QPair<QString, QString>>& items);

} // namespace brx
