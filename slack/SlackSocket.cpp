#include "slack/SlackSocket.h"

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/HttpDate.h"
#include "foundation/JSONValue.h"
#include "foundation/JsonReader.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/SlackJson.h"

#include <QDateTime>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimeZone>
#include <QUrl>
#include <QWebSocket>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

Q_LOGGING_CATEGORY(lcSlackSocket, "brenvix.slack.socket")

namespace {

const QString kLost = QStringLiteral("The connection to Slack was lost.");
const QString kUnanswered = QStringLiteral("Slack stopped answering.");
const QString kOpenFailed = QStringLiteral("apps.connections.open failed");
// Qt reads a whole message before it hands it on: beyond this it closes the
// connection instead of holding the message.
constexpr quint64 kMostMessageBytes = 16 << 20;

// Slack's socket addresses are wss; a test's server on this machine may
// speak plain ws.
bool isSocketAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"wss")
        return true;
    const QHostAddress host(url.host());
    return url.scheme() == u"ws" && (url.host() == u"localhost" || (!host.isNull() && host.isLoopback()));
}

void deleteSocketLater(QWebSocket* socket) { socket->deleteLater(); }

// How much of a frame too large to read is searched for its envelope id.
// Slack writes the id first; a payload comes after it.
constexpr qsizetype kEnvelopeIdPrefixBytes = 64 << 10;

// The top-level "envelope_id" text of a frame, read from its first bytes
// only; none when it is not there or the prefix ends before it does.
std::optional<QString> envelopeIdInPrefix(const QByteArray& frame) {
    JsonReader r(QByteArrayView(frame).first(std::min(frame.size(), kEnvelopeIdPrefixBytes)));
    DecodeContext c;
    if (!r.beginObject(c))
        return std::nullopt;
    QByteArrayView raw;
    QString key;
    bool escaped = false;
    while (r.nextMember(raw, key, escaped, c)) {
        if (escaped ? key == u"envelope_id" : raw == "envelope_id") {
            QString id;
            if (r.peek() != JsonReader::Kind::String || !r.readString(id, c))
                return std::nullopt;
            return id;
        }
        if (!r.skipValue(c))
            return std::nullopt;
    }
    return std::nullopt;
}

// One connection's web socket and what its handlers share. Handlers and waits
// hang on `guard`, which goes first, so nothing runs for a connection that
// ended; the socket itself is deleted through the event loop.
struct SocketConnection {
    std::unique_ptr<QWebSocket, void (*)(QWebSocket*)> socket{new QWebSocket(), &deleteSocketLater};
    QObject guard;
    CancelToken ended;
    bool finished = false;
    bool connected = false;
    bool pongSeen = false;
    std::optional<QString> failure;
    std::function<void()> nextPing;

    void end(std::optional<QString> why) {
        if (finished)
            return;
        finished = true;
        failure = std::move(why);
        ended.cancel();
    }
};

} // namespace

SlackSocket::SlackSocket(HttpClient& http, Clock& clock, QUrl base, QString appToken)
    : http_(&http), clock_(&clock), base_(std::move(base)), appToken_(std::move(appToken)) {}

SlackSocket SlackSocket::of(const AppModel& model, QString appToken) {
    const AppModelEnv& env = envOf(model);
    return SlackSocket(env.http ? *env.http : HttpClient::shared(), *env.clock, env.endpoints.slack,
                       std::move(appToken));
}

QCoro::Task<std::expected<SlackSocket::Opened, RequestError>> SlackSocket::openConnection(CancelToken stop) const {
    const QString method = QStringLiteral("apps.connections.open");
    const std::optional<QUrl> address = appendingPathSegments(base_, {method});
    HttpRequest request;
    request.method = "POST";
    request.url = address.value_or(base_);
    request.timeoutSeconds = 30;
    request.header("Authorization", "Bearer " + appToken_.toUtf8());
    request.carriesSecret = true;

    const HttpResult result = co_await http_->send(std::move(request), stop);
    if (!result)
        co_return std::unexpected(RequestError(result.error()));
    const Timestamp here = clock_->now();

    const std::expected<JSONValue, DecodeError> answer = JSONValue::parse(result->body);
    if (!answer)
        co_return std::unexpected(RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("Slack"))));
    const JSONValue* ok = answer->find(QStringLiteral("ok"));
    const std::optional<QString> url = slackjson::text(*answer, QStringLiteral("url"));
    if (!ok || ok->asBool() != true || !url || !isSocketAddress(QUrl(*url, QUrl::StrictMode))) {
        const std::optional<QString> error = slackjson::text(*answer, QStringLiteral("error"));
        co_return std::unexpected(RequestError(APIError::http(QStringLiteral("Slack"), 200, error.value_or(kOpenFailed))));
    }
    Opened opened;
    opened.url = QUrl(*url, QUrl::StrictMode);
    if (const std::optional<Timestamp> slackTime = parseHTTPDate(result->header("Date")))
        opened.clock = std::make_pair(*slackTime, here);
    co_return opened;
}

QCoro::Task<> SlackSocket::run(Notices notices, CancelToken stop) {
    // A notice the owner does not take is dropped.
    if (!notices.onStatus)
        notices.onStatus = [](std::optional<QString>) {};
    if (!notices.onAlive)
        notices.onAlive = [] {};
    if (!notices.onClock)
        notices.onClock = [](Timestamp, Timestamp) {};
    if (!notices.onEvent)
        notices.onEvent = [](const SlackMessageEvent&) {};
    while (!stop.isCancelled()) {
        auto opened = co_await openConnection(stop);
        if (stop.isCancelled())
            break;
        if (!opened) {
            const QString why = describe(opened.error());
            qCInfo(lcSlackSocket).noquote() << "couldn't open a Slack socket:" << why;
            notices.onStatus(why);
        } else {
            if (opened->clock)
                notices.onClock(opened->clock->first, opened->clock->second);
            const std::optional<QString> failure = co_await receiveFrames(opened->url, notices, stop);
            if (stop.isCancelled())
                break;
            if (failure)
                notices.onStatus(*failure);
        }
        qCInfo(lcSlackSocket) << "reconnecting to Slack in" << backoff_ << "s";
        if (!co_await sleepFor(*clock_, backoff_, stop))
            break;
        backoff_ = std::min(backoff_ * 2, kLongestBackoff);
    }
    qCInfo(lcSlackSocket) << "the Slack socket stopped";
}

QCoro::Task<std::optional<QString>> SlackSocket::receiveFrames(QUrl url, const Notices& notices, CancelToken stop) {
    // Shared with the stop's handler, which may run after the connection
    // ended another way.
    const auto c = std::make_shared<SocketConnection>();
    SocketConnection* conn = c.get();
    QWebSocket* socket = conn->socket.get();
    socket->setMaxAllowedIncomingMessageSize(kMostMessageBytes);
    Clock& clock = *clock_;

    // Sends the acknowledgement of an envelope; false when the connection
    // could not take it, which ends the connection.
    const auto acknowledge = [conn, socket, &notices](const QString& envelopeId) {
        const QJsonObject ack{{QStringLiteral("envelope_id"), envelopeId}};
        if (socket->sendTextMessage(QString::fromUtf8(QJsonDocument(ack).toJson(QJsonDocument::Compact))) <= 0) {
            qCInfo(lcSlackSocket) << "couldn't acknowledge a Slack envelope";
            conn->end(kLost);
            return false;
        }
        notices.onAlive();
        return true;
    };
    const auto onFrame = [this, conn, &notices, stop, acknowledge](const QByteArray& bytes) {
        if (conn->finished || stop.isCancelled())
            return;
        if (bytes.size() > kMostFrameBytes) {
            // Acknowledged all the same, or Slack sends it again and again.
            const std::optional<QString> envelopeId = envelopeIdInPrefix(bytes);
            if (envelopeId && !acknowledge(*envelopeId))
                return;
            qCWarning(lcSlackSocket).noquote() << "dropped a Slack frame of" << bytes.size() << "bytes"
                                              << (envelopeId ? "after acknowledging its envelope"
                                                             : "with no envelope id to acknowledge");
            return;
        }
        const SocketMessage m = SocketMessage::parse(bytes);
        switch (m.kind) {
        case SocketMessage::Case::hello:
            backoff_ = kFirstBackoff;
            notices.onStatus(std::nullopt);
            return;
        case SocketMessage::Case::disconnect:
            qCInfo(lcSlackSocket).noquote() << "Slack asked to reconnect:" << m.reason.left(64);
            conn->end(std::nullopt);
            return;
        case SocketMessage::Case::other:
            qCInfo(lcSlackSocket) << "dropped a Slack frame that is no envelope (" << bytes.size() << "bytes)";
            return;
        case SocketMessage::Case::event:
            if (acknowledge(m.envelopeId) && m.message)
                notices.onEvent(*m.message);
            return;
        }
    };
    QObject::connect(socket, &QWebSocket::textMessageReceived, &conn->guard,
                     [onFrame](const QString& text) { onFrame(text.toUtf8()); });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, &conn->guard, onFrame);
    QObject::connect(socket, &QWebSocket::pong, &conn->guard, [conn] { conn->pongSeen = true; });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &conn->guard, [conn](QAbstractSocket::SocketError e) {
        // The error's own text may name the address, which holds a ticket.
        qCInfo(lcSlackSocket) << "the Slack socket failed with error" << int(e);
        conn->end(conn->connected ? kLost : QStringLiteral("Couldn't connect to Slack."));
    });
    QObject::connect(socket, &QWebSocket::disconnected, &conn->guard, [conn] {
        qCInfo(lcSlackSocket) << "the Slack socket closed";
        conn->end(kLost);
    });
    // The keep-alive: a ping after a while; no pong in time ends the
    // connection as a failure.
    conn->nextPing = [this, conn, socket, &clock, &notices, stop] {
        clock.callAfter(kPingAfter, &conn->guard, [this, conn, socket, &clock, &notices, stop] {
            if (conn->finished)
                return;
            conn->pongSeen = false;
            socket->ping();
            clock.callAfter(kPongWithin, &conn->guard, [conn, socket, &notices, stop] {
                if (conn->finished || stop.isCancelled())
                    return;
                if (!conn->pongSeen) {
                    qCInfo(lcSlackSocket) << "Slack didn't answer a ping";
                    conn->end(kUnanswered);
                    socket->abort();
                    return;
                }
                notices.onAlive();
                conn->nextPing();
            });
        });
    };
    QObject::connect(socket, &QWebSocket::connected, &conn->guard, [conn] {
        conn->connected = true;
        conn->nextPing();
    });
    // A handshake that never finishes counts as a failed attempt.
    clock.callAfter(kPingAfter, &conn->guard, [conn, socket] {
        if (conn->connected || conn->finished)
            return;
        qCInfo(lcSlackSocket) << "the Slack socket did not open in time";
        conn->end(QStringLiteral("Couldn't connect to Slack."));
        socket->abort();
    });
    const quint64 stopping = stop.onCancel([c] { c->end(std::nullopt); });

    qCInfo(lcSlackSocket) << "opening a Slack socket";
    socket->open(url);
    if (stop.isCancelled())
        conn->end(std::nullopt);
    // Waits until the connection ends, whichever way.
    while (!conn->finished)
        co_await sleepFor(clock, 1e9, conn->ended);
    stop.forget(stopping);

    socket->disconnect(&conn->guard);
    socket->close(QWebSocketProtocol::CloseCodeGoingAway);
    co_return conn->failure;
}

} // namespace brx
