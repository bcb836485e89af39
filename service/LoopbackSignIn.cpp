#include "service/LoopbackSignIn.h"

#include "foundation/Clock.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "platform/LinkOpener.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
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

// A browser's request head is far smaller; anything longer is not one.
constexpr qsizetype kMostHeadBytes = 16 * 1024;

const QString kUnreserved = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");

QByteArray answer(int status, const QByteArray& reason, const QByteArray& contentType,
                  const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

LoopbackSignIn::LoopbackSignIn(QString service, QString message, Clock& clock)
    : service_(std::move(service)), message_(std::move(message)), clock_(clock),
      state_(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()),
      server_(std::make_unique<QTcpServer>()) {
    connect(server_.get(), &QTcpServer::newConnection, this, &LoopbackSignIn::onConnection);
}

LoopbackSignIn::~LoopbackSignIn() = default;

std::expected<void, QString> LoopbackSignIn::start() {
    // Only this machine can reach it; port 0 lets the system pick a free one.
    if (!server_->listen(QHostAddress::LocalHost, 0)) return std::unexpected(server_->errorString());
    port_ = server_->serverPort();
    return {};
}

QString LoopbackSignIn::redirectURI() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(port_);
}

void LoopbackSignIn::stop() {
    server_->close();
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
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
    }
}

void LoopbackSignIn::onData(QTcpSocket* socket) {
    const QByteArray seen = socket->peek(kMostHeadBytes + 1);
    if (!seen.contains("\r\n\r\n")) {
        if (seen.size() > kMostHeadBytes) socket->abort();
        return;
    }
    socket->readAll();
    const auto reply = [socket](const QByteArray& bytes) {
        socket->write(bytes);
        socket->disconnectFromHost();
    };

    // Only the query counts ("GET /any/path?code=…&state=… HTTP/1.1"). The
    // target carries the code: it is never logged.
    const QList<QByteArray> requestLine = seen.left(seen.indexOf("\r\n")).split(' ');
    const QByteArray target = requestLine.size() == 3 ? requestLine[1] : QByteArray();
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
        reply(answer(404, "Not Found", "application/json", {}));
        return;
    }
    // The page must reach the browser even when the listener is gone by
    // the time the socket has written it: the socket goes on its own.
    socket->setParent(nullptr);
    connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    if (code) {
        reply(answer(200, "OK", "text/html; charset=utf-8",
                     page(QStringLiteral("You're connected"), message_).toUtf8()));
        finish(*code);
        return;
    }
    reply(answer(200, "OK", "text/html; charset=utf-8",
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
