#include "service/LoopbackSignIn.h"

#include "foundation/Clock.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "platform/LinkOpener.h"

#include <QCryptographicHash>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QUuid>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <qcoro/qcorosignal.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcSignIn, "brenvix.signin")

// What a connection's socket takes from the system at a time.
constexpr qint64 kChunkBytes = 16 * 1024;

// The end of the failure of a sign-in that a newer one replaced.
const QString kStartedAgain = QStringLiteral(" sign-in was started again");

const QString kUnreserved = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");

// The sign-ins listening now, to find the one a newer sign-in to the same
// party abandons.
QList<QPointer<LoopbackSignIn>>& listening() {
    static QList<QPointer<LoopbackSignIn>> signIns;
    return signIns;
}

} // namespace

LoopbackSignIn::LoopbackSignIn(QString service, QString message, Clock& clock)
    : service_(std::move(service)), message_(std::move(message)), clock_(clock),
      state_(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()),
      gate_(clock, kLimits), server_(std::make_unique<QTcpServer>()) {
    connect(server_.get(), &QTcpServer::newConnection, this, &LoopbackSignIn::onConnection);
}

LoopbackSignIn::~LoopbackSignIn() = default;

std::expected<void, QString> LoopbackSignIn::start() {
    // Only this machine can reach it; port 0 lets the system pick a free one.
    if (!listenOnLoopback(*server_, 0)) return std::unexpected(server_->errorString());
    port_ = server_->serverPort();
    // The user can follow one sign-in to a party at a time: an earlier one
    // still waiting was left in its tab.
    QList<QPointer<LoopbackSignIn>>& others = listening();
    others.removeAll(nullptr);
    for (const QPointer<LoopbackSignIn>& other : QList(others))
        if (other && other != this && other->service_ == service_) other->abandon();
    others.append(this);
    return {};
}

QString LoopbackSignIn::redirectURI() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(port_);
}

void LoopbackSignIn::stop() {
    server_->close();
    listening().removeAll(this);
    // A page being written has left this object already (see onData).
    for (QTcpSocket* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) {
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackSignIn::abandon() {
    finish(std::unexpected(startedAgain(service_)));
    stop();
}

APIError LoopbackSignIn::startedAgain(const QString& service) {
    return APIError::of(APIError::Kind::badResponse, service + kStartedAgain);
}

bool LoopbackSignIn::wasStartedAgain(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    return api && api->kind == APIError::Kind::badResponse && api->text.endsWith(kStartedAgain);
}

QCoro::Task<std::expected<QString, APIError>> LoopbackSignIn::waitForCode(QUrl page) {
    // The time limit runs from before the browser is asked, so a browser
    // that takes its time opening still counts against it.
    if (!timing_) {
        timing_ = true;
        clock_.callAfter(kWaitSeconds, this,
                         [this] { finish(std::unexpected(APIError::of(APIError::Kind::timedOut, service_))); });
    }
    // A browser that does not open leaves the wait to run out.
    if (!openLink(Url(page.toString(QUrl::FullyEncoded))))
        qCWarning(lcSignIn).noquote() << "couldn't open the" << service_ << "sign-in page in the browser";
    if (!result_) {
        auto cameBack = qCoro(this, &LoopbackSignIn::finished);
        co_await cameBack;
    }
    co_return *result_;
}

void LoopbackSignIn::onConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        auto request = std::make_shared<LocalRequest>(gate_.limits(), port_);
        if (!gate_.admit(socket, [request] { return request->finished(); })) continue;
        socket->setParent(this);
        socket->setReadBufferSize(kChunkBytes);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] { onData(socket, *request); });
    }
}

void LoopbackSignIn::onData(QTcpSocket* socket, LocalRequest& request) {
    if (request.finished()) return; // one request per connection
    const LocalRequest::Verdict verdict = request.takeFrom(*socket);
    if (verdict == LocalRequest::Verdict::more) return;
    const auto reply = [socket](const QByteArray& bytes) {
        socket->write(bytes);
        socket->disconnectFromHost();
    };
    // Another host (a page that made its name point here), an oversized or a
    // broken request: refused before its query is looked at.
    if (verdict != LocalRequest::Verdict::whole) {
        reply(localAnswer(LocalRequest::refusal(verdict)));
        return;
    }

    // Only the query counts ("GET /any/path?code=…&state=… HTTP/1.1"). The
    // target carries the code: it is never logged.
    const QByteArray& target = request.target();
    const qsizetype mark = target.indexOf('?');
    const QUrlQuery query(QString::fromLatin1(mark < 0 ? QByteArray() : target.mid(mark + 1)));
    const auto item = [&query](const char* name) -> std::optional<QString> {
        const QString key = QString::fromLatin1(name);
        if (!query.hasQueryItem(key)) return std::nullopt;
        return query.queryItemValue(key, QUrl::FullyDecoded);
    };
    const std::optional<QString> state = item("state");
    const std::optional<QString> code = item("code");
    const std::optional<QString> error = item("error");
    if (result_ || !state || *state != state_ || (!code && !error)) {
        reply(localAnswer(404, "application/json"));
        return;
    }
    // The page must reach the browser even when the listener is gone by
    // the time the socket has written it: the socket goes on its own.
    socket->setParent(nullptr);
    connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    if (code) {
        reply(localAnswer(200, "text/html; charset=utf-8",
                     page(QStringLiteral("You're connected"), message_).toUtf8()));
        finish(*code);
        return;
    }
    reply(localAnswer(200, "text/html; charset=utf-8",
                 page(QStringLiteral("Sign-in didn't finish"),
                      QStringLiteral("Nothing was connected. You can close this tab and try again from "
                                     "Brenvix's Settings."))
                     .toUtf8()));
    finish(std::unexpected(*error == u"access_denied"
                               ? APIError::of(APIError::Kind::signInDeclined, service_)
                               : APIError::of(APIError::Kind::badResponse,
                                              service_ + QStringLiteral(" sign-in failed: ") +
                                                  cutText(*error, 64))));
}

void LoopbackSignIn::finish(std::expected<QString, APIError> result) {
    if (result_) return;
    result_ = std::move(result);
    stop();
    emit finished();
}

QString LoopbackSignIn::pkceChallenge(const QString& verifier) {
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

Pkce LoopbackSignIn::pkce() {
    Pkce pkce;
    pkce.verifier = randomString(64);
    pkce.challenge = pkceChallenge(pkce.verifier);
    return pkce;
}

QString LoopbackSignIn::randomString(int length) {
    QString text;
    text.reserve(qMax(length, 0));
    // Bytes from the system's secure generator; those past the last whole
    // run of the 66 characters are drawn again, so no character is likelier.
    const quint32 whole = 256 - 256 % quint32(kUnreserved.size());
    while (text.size() < length) {
        const quint32 byte = QRandomGenerator::system()->generate() & 0xFF;
        if (byte < whole) text.append(kUnreserved.at(qsizetype(byte % quint32(kUnreserved.size()))));
    }
    return text;
}

QString LoopbackSignIn::page(const QString& title, const QString& text) {
    return QStringLiteral(
               "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
               "<title>Brenvix</title>\n<style>\n"
               ":root { color-scheme: light dark; --ink: #16233A; --muted: #5B6578; --bg: #F8F4EE; "
               "--vesk: #1F6E8C; }\n"
               "@media (prefers-color-scheme: dark) { :root { --ink: #F4EFE8; --muted: #A9B2C2; --bg: "
               "#0F1830; --vesk: #6EC1DB; } }\n"
               "body { margin: 0; min-height: 100vh; display: grid; place-items: center; background: "
               "var(--bg); color: var(--ink); font: 16px/1.5 -apple-system, BlinkMacSystemFont, sans-serif; }\n"
               "main { max-width: 420px; padding: 40px 24px; text-align: center; }\n"
               "svg { width: 56px; height: 56px; color: var(--vesk); }\n"
               "h1 { font-size: 26px; font-weight: 600; margin: 16px 0 8px; letter-spacing: -0.01em; }\n"
               "p { margin: 0; color: var(--muted); }\n"
               "</style>\n</head>\n<body>\n<main>\n"
               "<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.6\" "
               "stroke-linecap=\"round\" aria-hidden=\"true\"><path d=\"M5 13a7 7 0 0 1 14 0\"/>"
               "<path d=\"M2.5 13h19M6 16.5h12M9 20h6\"/></svg>\n"
               "<h1>") +
           title.toHtmlEscaped() + QStringLiteral("</h1>\n<p>") + text.toHtmlEscaped() +
           QStringLiteral("</p>\n</main>\n</body>\n</html>\n");
}

} // namespace brx
