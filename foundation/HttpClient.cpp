#include "foundation/HttpClient.h"
#include "foundation/HttpStreaming.h"

#include "foundation/OfflineText.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QIODevice>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <cstring>
#include <deque>
#include <functional>

namespace brx {

// Each request's line is for debugging a session: off unless asked for
// (QT_LOGGING_RULES="brenvix.http.debug=true").
Q_LOGGING_CATEGORY(lcHttp, "brenvix.http", QtInfoMsg)

namespace {

constexpr int kMostRedirects = 5;
// How long one turn of the event loop goes on after ended exchanges.
constexpr qint64 kTurnMs = 5;

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == u"https" ? 443 : 80) == b.port(b.scheme() == u"https" ? 443 : 80);
}

bool isWebScheme(const QUrl& url) { return url.scheme() == u"https" || url.scheme() == u"http"; }

QString hostOf(const QUrl& url) { return url.host().isEmpty() ? QStringLiteral("the server") : url.host(); }

HttpError failure(HttpError::Kind kind, const QUrl& url) {
    const QString host = hostOf(url);
    QString text;
    switch (kind) {
    case HttpError::Kind::timedOut:
        text = QStringLiteral("The request to %1 timed out.").arg(host);
        break;
    case HttpError::Kind::cancelled:
        text = QStringLiteral("The request to %1 was stopped.").arg(host);
        break;
    case HttpError::Kind::connectionLost:
        text = QStringLiteral("The connection to %1 was lost.").arg(host);
        break;
    case HttpError::Kind::cannotConnect:
        text = QStringLiteral("Couldn't connect to %1.").arg(host);
        break;
    case HttpError::Kind::badServerResponse:
        text = QStringLiteral("%1 sent an answer that couldn't be read.").arg(host);
        break;
    case HttpError::Kind::refused:
        text = QStringLiteral("Refused to send a request to %1.").arg(host);
        break;
    case HttpError::Kind::outOfTime:
        text = outOfTimeError().description;
        break;
    }
    return HttpError{kind, text};
}

// What a transport error says; an abort of ours is told by its reason.
HttpError::Kind kindOf(QNetworkReply::NetworkError e) {
    switch (e) {
    case QNetworkReply::OperationCanceledError:
        return HttpError::Kind::cancelled;
    case QNetworkReply::TimeoutError:
        return HttpError::Kind::timedOut;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProtocolUnknownError:
        return HttpError::Kind::cannotConnect;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolInvalidOperationError:
        return HttpError::Kind::badServerResponse;
    default:
        // Anything else that broke the exchange midway: the request may
        // have arrived.
        return HttpError::Kind::connectionLost;
    }
}

// Stops one exchange when its time-out runs out on the clock or when its
// token is cancelled, whichever comes first, and remembers which it was.
class ExchangeStop {
  public:
    ExchangeStop(Clock& clock, double timeoutSeconds, CancelToken cancel)
        : state_(std::make_shared<State>()), cancel_(std::move(cancel)) {
        clock.callAfter(timeoutSeconds, &guard_, [state = state_] { state->stop(HttpError::Kind::timedOut); });
        cancelWait_ = cancel_.onCancel([state = state_] { state->stop(HttpError::Kind::cancelled); });
    }
    ~ExchangeStop() { cancel_.forget(cancelWait_); }
    ExchangeStop(const ExchangeStop&) = delete;
    ExchangeStop& operator=(const ExchangeStop&) = delete;

    // The reply now under way; aborted at once when the exchange was stopped.
    void watch(QNetworkReply* reply) {
        state_->reply = reply;
        if (state_->stopped)
            reply->abort();
    }
    // Why the exchange was stopped; none while it was not.
    std::optional<HttpError::Kind> why() const { return state_->stopped; }

  private:
    struct State {
        QPointer<QNetworkReply> reply;
        std::optional<HttpError::Kind> stopped;
        void stop(HttpError::Kind kind) {
            if (stopped)
                return;
            stopped = kind;
            if (reply)
                reply->abort();
        }
    };
    std::shared_ptr<State> state_;
    // The time-out's context: the clock's wait goes with it.
    QObject guard_;
    CancelToken cancel_;
    quint64 cancelWait_ = 0;
};

// The body of a request that goes at most once. It can be read through only
// once: when a connection drops after the request was written, the network
// layer's own resend finds it cannot start the body again and fails with
// ContentReSendError instead of sending a second copy. While no byte of it
// has been taken it may start over, as nothing of the request can have
// reached the server whole; an empty body never starts over, as the head
// alone is the whole request.
class OnceBody final : public QIODevice {
  public:
    explicit OnceBody(QByteArray data) : data_(std::move(data)) { open(QIODevice::ReadOnly); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return data_.size() - taken_ + QIODevice::bytesAvailable(); }
    // Starting over (the network layer's resend) only before anything went.
    bool seek(qint64 pos) override { return pos == 0 && taken_ == 0 && !data_.isEmpty(); }
    bool reset() override { return seek(0); }
    bool atEnd() const override { return taken_ == data_.size() && QIODevice::bytesAvailable() == 0; }
    // Whether any of the body has left for the connection.
    bool taken() const { return taken_ > 0; }
    qsizetype size() const { return data_.size(); }

  protected:
    qint64 readData(char* out, qint64 most) override {
        const qint64 n = std::min<qint64>(most, data_.size() - taken_);
        std::memcpy(out, data_.constData() + taken_, size_t(n));
        taken_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray data_;
    qint64 taken_ = 0;
};

// GET and HEAD only read: Qt may send them again on a fresh connection.
bool isReadOnly(const QByteArray& method) {
    return method.compare("GET", Qt::CaseInsensitive) == 0 || method.compare("HEAD", Qt::CaseInsensitive) == 0;
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The failure of what follows a write that was answered by a redirect to a
// GET (a 303, or a 301 or 302): the server had the write whole and answered
// it, so nothing that goes wrong afterwards (no connection to the next
// address, a lost answer, a refused or endless redirect, an error answer to
// the GET) says whether it was done. Its outcome is unknown, as after a
// connection lost once it went; told as "nothing was sent", the write would be
// sent again. A time-out and a cancel already say no more than that.
HttpError afterWriteRedirected(HttpError failed, const QUrl& written) {
    if (failed.kind == HttpError::Kind::timedOut || failed.kind == HttpError::Kind::cancelled)
        return failed;
    return HttpError{HttpError::Kind::connectionLost,
                     QStringLiteral("%1 may have done what was asked, but its answer couldn't be fetched.")
                         .arg(hostOf(written))};
}

} // namespace

HttpRequest& HttpRequest::header(const QByteArray& name, const QByteArray& value) {
    for (auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return *this;
        }
    headers.append({name, value});
    return *this;
}

QByteArray HttpResponse::header(QByteArrayView name) const {
    for (const auto& h : headers)
        if (QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

HttpError transportFailure(HttpError::Kind kind, int networkError, const QUrl& url) {
    HttpError error = failure(kind, url);
    switch (QNetworkReply::NetworkError(networkError)) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        // No name lookup and no route: on this system that is how being
        // offline shows.
        error.description = offlineSentence();
        break;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
        // Closed after the request went (a request that surely never went is
        // told as "couldn't connect").
        if (kind == HttpError::Kind::connectionLost)
            error.description = connectionLostSentence();
        break;
    default:
        break;
    }
    return error;
}

HttpError outOfTimeError() {
    return HttpError{HttpError::Kind::outOfTime, QStringLiteral("This computer paused before it began, so nothing went.")};
}

bool isSafeServiceAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    const QString host = url.host();
    if (host == u"localhost")
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::optional<QUrl> appendingPathSegments(const QUrl& base, const QStringList& segments) {
    QString path = base.path(QUrl::FullyDecoded);
    for (const QString& s : segments) {
        if (s.isEmpty() || s == u"." || s == u".." || s.contains(u'/'))
            return std::nullopt;
        if (!path.endsWith(u'/'))
            path += u'/';
        path += s;
    }
    QUrl url = base;
    // Decoded mode: QUrl encodes "?", "#", "%" and the like itself, so each
    // segment stays one segment.
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

QString percentEncodedQuery(const QList<QPair<QString, QString>>& items) {
    QByteArray query;
    for (const auto& [key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return QString::fromLatin1(query);
}

QUrl withQuery(QUrl url, const QList<QPair<QString, QString>>& items) {
    url.setQuery(percentEncodedQuery(items), QUrl::StrictMode);
    return url;
}

namespace {

std::unique_ptr<QNetworkAccessManager> newManager() {
    auto manager = std::make_unique<QNetworkAccessManager>();
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return manager;
}

} // namespace

// What follows the end of an exchange, done a few pieces to a turn of the
// event loop: the code awaiting the answer, and letting a write's own manager go
// (which waits for its network thread to end, a quarter of a millisecond or
// more). A burst of answers ends many exchanges in one turn; done there and
// then, the loop would not turn again before all of them had gone on. Here
// each turn goes on with as many as its time allows (one at least), in the
// order the answers came.
class AnswerTurns : public std::enable_shared_from_this<AnswerTurns> {
  public:
    AnswerTurns() {
        turns_.setInterval(0);
        QObject::connect(&turns_, &QTimer::timeout, [this] { work(); });
    }
    void add(std::function<void()> piece) {
        pieces_.push_back(std::move(piece));
        if (!turns_.isActive())
            turns_.start();
    }

  private:
    void work() {
        // A piece may end the client itself.
        const std::shared_ptr<AnswerTurns> keep = shared_from_this();
        QElapsedTimer turn;
        turn.start();
        while (!pieces_.empty()) {
            const std::function<void()> piece = std::move(pieces_.front());
            pieces_.pop_front();
            piece();
            if (turn.elapsed() >= kTurnMs)
                break;
        }
        if (pieces_.empty())
            turns_.stop();
    }
    std::deque<std::function<void()>> pieces_;
    QTimer turns_;
};

namespace {

// Waits for the reply to finish; the awaiting code goes on in a turn of the
// answers (at once when the client has gone meanwhile).
class Answered {
  public:
    Answered(QNetworkReply* reply, std::weak_ptr<AnswerTurns> turns) : reply_(reply), turns_(std::move(turns)) {}
    bool await_ready() const { return reply_->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        QObject::connect(
            reply_, &QNetworkReply::finished, reply_,
            [waiting, turns = turns_] {
                if (const std::shared_ptr<AnswerTurns> later = turns.lock())
                    later->add([waiting] { waiting.resume(); });
                else
                    waiting.resume();
            },
            Qt::SingleShotConnection);
    }
    void await_resume() const {}

  private:
    QNetworkReply* reply_;
    std::weak_ptr<AnswerTurns> turns_;
};

// A write's own manager, let go in a turn of the answers when the exchange
// ends or a redirect needs a new one (at once when the client has gone
// meanwhile).
class OwnManager {
  public:
    explicit OwnManager(std::weak_ptr<AnswerTurns> turns) : turns_(std::move(turns)) {}
    ~OwnManager() { letGo(); }
    OwnManager(const OwnManager&) = delete;
    OwnManager& operator=(const OwnManager&) = delete;

    QNetworkAccessManager& fresh() {
        letGo();
        manager_ = newManager();
        return *manager_;
    }

  private:
    void letGo() {
        if (!manager_)
            return;
        if (const std::shared_ptr<AnswerTurns> later = turns_.lock()) {
            std::shared_ptr<QNetworkAccessManager> spent(std::move(manager_));
            later->add([spent]() mutable { spent.reset(); });
        }
        manager_.reset();
    }
    std::weak_ptr<AnswerTurns> turns_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};

} // namespace

HttpClient::HttpClient(Clock& clock)
    : clock_(clock), manager_(newManager()), turns_(std::make_shared<AnswerTurns>()) {}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

QCoro::Task<HttpResult> sendReadingBody(HttpClient& client, HttpRequest request, HttpBodyReader reader,
                                        CancelToken cancel) {
    request.readBody = std::move(reader);
    co_return co_await client.send(std::move(request), std::move(cancel));
}

QCoro::Task<HttpResult> HttpClient::send(HttpRequest request, CancelToken cancel) {
    const HttpBodyReader onBody = std::exchange(request.readBody, HttpBodyReader());
    bool secret = request.carriesSecret;
    for (const auto& h : request.headers)
        if (h.first.compare("Authorization", Qt::CaseInsensitive) == 0)
            secret = true;
    QUrl url = request.url;
    if (!isWebScheme(url) || url.host().isEmpty() || (secret && !isSafeServiceAddress(url))) {
        qCWarning(lcHttp).noquote() << "refused a request to" << hostOf(url) << "over" << url.scheme();
        co_return HttpResult(std::unexpected(failure(HttpError::Kind::refused, url)));
    }

    if (cancel.isCancelled())
        co_return HttpResult(std::unexpected(failure(HttpError::Kind::cancelled, url)));

    // Lives as long as this request: the time-out and the cancel do nothing
    // once it is gone.
    ExchangeStop stop(clock_, request.timeoutSeconds, cancel);

    QByteArray method = request.method;
    QByteArray body = request.body;
    // Every request but a GET or a HEAD creates or changes something on the
    // other side (a message, a post, a claim, an answer to an invitation, a
    // moved or deleted event): it reaches the server at most once. It gets a
    // manager, and so a connection, of its own: no connection kept alive
    // from earlier requests (which the server may have closed meanwhile)
    // carries it, and its body cannot be sent twice (OnceBody). A connection
    // lost after it went is "may have gone" (connectionLost); one lost before
    // any of it left is "nothing was sent" (cannotConnect).
    OwnManager ownManager(turns_);
    const bool once = !isReadOnly(request.method);
    // Set once a write's answer was a redirect to a GET: from then on no
    // failure may say it was not sent. The GETs that follow keep the write's
    // own connection and once-only body all the same.
    bool writeRedirected = false;
    const auto fail = [&](HttpError failed) {
        return HttpResult(std::unexpected(writeRedirected ? afterWriteRedirected(std::move(failed), request.url)
                                                          : std::move(failed)));
    };
    for (int hop = 0;; ++hop) {
        QNetworkRequest nr(url);
        nr.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        for (const auto& [name, value] : request.headers)
            nr.setRawHeader(name, value);
        qCDebug(lcHttp).noquote() << method << url.host() << url.path();
        QNetworkReply* reply = nullptr;
        OnceBody* onceBody = nullptr;
        if (once) {
            // HTTP/1.1 only, the length known up front so that the body is
            // streamed from OnceBody rather than copied into a buffer the
            // network layer could send again.
            nr.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
            nr.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            nr.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
            nr.setRawHeader("Connection", "close");
            onceBody = new OnceBody(body);
            reply = ownManager.fresh().sendCustomRequest(nr, method, onceBody);
            onceBody->setParent(reply);
        } else {
            reply = manager_->sendCustomRequest(nr, method, body);
        }
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply,
                                                                     [](QNetworkReply* r) { r->deleteLater(); });
        stop.watch(reply);
        // The caller reads the final answer's body as it comes and may end
        // the exchange once it has what it wanted. After a write's redirect
        // only a success is its answer (an error answer is a failure, below).
        auto readerDone = std::make_shared<bool>(false);
        const auto feed = [reply, readerDone, onBody, successOnly = writeRedirected] {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (*readerDone || !status.isValid() || isRedirect(status.toInt()))
                return;
            if (successOnly && (status.toInt() < 200 || status.toInt() >= 300))
                return;
            const QByteArray piece = reply->readAll();
            if (piece.isEmpty())
                return;
            HttpResponse head;
            head.status = status.toInt();
            for (const auto& pair : reply->rawHeaderPairs())
                head.headers.append(pair);
            if (onBody(head, piece)) {
                *readerDone = true;
                reply->abort();
            }
        };
        if (onBody)
            QObject::connect(reply, &QIODevice::readyRead, reply, feed);
        co_await Answered(reply, turns_);
        if (onBody && !*readerDone)
            feed();

        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        // Errors below 200 are the transport's; above, Qt only labels an
        // HTTP status, which is an answer like any other. The one exception:
        // the network layer wanted to send a write again, either after its
        // connection dropped (so it had gone out) or to follow a 307 or 308
        // itself (an answer: the redirect is followed below).
        const bool redirected = statusAttribute.isValid() && isRedirect(statusAttribute.toInt());
        const bool transportFailed =
            !*readerDone && error != QNetworkReply::NoError &&
            (int(error) < 200 || (error == QNetworkReply::ContentReSendError && !redirected));
        if (transportFailed || !statusAttribute.isValid()) {
            HttpError::Kind kind = HttpError::Kind::badServerResponse;
            if (transportFailed)
                kind = stop.why() && error == QNetworkReply::OperationCanceledError ? *stop.why() : kindOf(error);
            // A body that never left means the server never had the whole
            // request: surely not sent.
            if (onceBody && onceBody->size() > 0 && !onceBody->taken() &&
                (kind == HttpError::Kind::connectionLost || kind == HttpError::Kind::timedOut))
                kind = HttpError::Kind::cannotConnect;
            HttpResult failed = fail(transportFailed ? transportFailure(kind, int(error), url) : failure(kind, url));
            qCInfo(lcHttp).noquote() << method << url.host() << url.path() << "failed:" << failed.error().description;
            co_return failed;
        }

        HttpResponse response;
        response.status = statusAttribute.toInt();
        for (const auto& pair : reply->rawHeaderPairs())
            response.headers.append(pair);
        if (!onBody)
            response.body = reply->readAll();

        if (!isRedirect(response.status) || response.header("Location").isEmpty()) {
            // An error answer to the GET after a write's redirect is not the
            // write's refusal: taken for one, it would read as "not done".
            if (writeRedirected && !response.isSuccess()) {
                qCInfo(lcHttp).noquote() << method << url.host() << url.path() << "answered" << response.status
                                         << "after a redirected write";
                co_return fail(failure(HttpError::Kind::badServerResponse, url));
            }
            co_return HttpResult(std::move(response));
        }

        const QUrl next = url.resolved(QUrl::fromEncoded(response.header("Location")));
        if (hop + 1 >= kMostRedirects || !isWebScheme(next)) {
            qCWarning(lcHttp).noquote() << "gave up following redirects from" << url.host();
            co_return fail(failure(HttpError::Kind::badServerResponse, url));
        }
        if (secret && !sameOrigin(url, next)) {
            // The key would go along to another host.
            qCWarning(lcHttp).noquote() << "refused a redirect from" << url.host() << "to" << next.host();
            co_return fail(failure(HttpError::Kind::refused, next));
        }
        // A 303 (and, as browsers do, a 301 or 302 to anything but a GET or
        // a HEAD) is followed with a GET. A 307 or 308 instead says the
        // request was not taken there: it goes again, whole and once, to the
        // next address, and what befalls it there is told as for the first.
        if (response.status == 303 || ((response.status == 301 || response.status == 302) && method != "GET" &&
                                       method != "HEAD")) {
            writeRedirected = writeRedirected || !isReadOnly(method);
            method = "GET";
            body.clear();
        }
        url = next;
    }
}

} // namespace brx
