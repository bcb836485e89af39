/*
 * Carries one browser sign-in from fresh random values to a single result. The PKCE pair and the
 * state come from the system's generator, and LoopbackRedirect is given the state to expect;
 * listen must succeed before redirectUri names a usable port. Each accepted socket gathers its
 * request in onData, which answers it and, for a matching redirect, calls finish. The time limit
 * ends in the same finish, so outcome_ decides between them: the first to arrive sets it, and
 * later calls change nothing.
 */
#include "google/GoogleSignIn.h"

#include "foundation/Clock.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcSignIn, "brenvix.google")

// A browser's request head is far smaller; anything longer is not one.
constexpr qsizetype kMostHeadBytes = 16 * 1024;

// The URL-safe alphabet without padding can stand in a query unescaped; 24 bytes give 32
// characters.
QString base64Url(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// `count` bytes from the system's cryptographically secure generator.
QByteArray randomBytes(qsizetype count) {
    QByteArray bytes(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        bytes[i] = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

// `body` must already be encoded, because Content-Length counts its bytes, not characters.
QByteArray answer(int status, const QByteArray& reason, const QByteArray& contentType,
                  const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

QByteArray page(const QString& text) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Brenvix</title></head><body><p>" +
           text.toHtmlEscaped().toUtf8() + "</p></body></html>";
}

} // namespace

QString pkceChallenge(const QString& verifier) {
    // The hash covers the verifier's text, not the 32 bytes behind it, since the text is what the
    // token exchange presents.
    return base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

Pkce makePkce() {
    Pkce pkce;
    pkce.verifier = base64Url(randomBytes(32));
    pkce.challenge = pkceChallenge(pkce.verifier);
    return pkce;
}

QString makeOAuthState() {
    return base64Url(randomBytes(24));
}

QString signInClosingText(bool returnPage) {
    return returnPage
               ? QStringLiteral("You can return to Brenvix now.")
               : QStringLiteral("Brenvix is reading your inbox now. You can close this tab; Brenvix lives in "
                                "your menu bar.");
}

LoopbackRedirect::LoopbackRedirect(QString state, QString closingText, Clock& clock, double limitSeconds)
    : state_(std::move(state)), closingText_(std::move(closingText)), clock_(clock),
      limitSeconds_(limitSeconds), server_(std::make_unique<QTcpServer>()) {
    connect(server_.get(), &QTcpServer::newConnection, this, &LoopbackRedirect::onConnection);
}

LoopbackRedirect::~LoopbackRedirect() = default;

bool LoopbackRedirect::listen(QString* error) {
    // Only this machine can reach it; port 0 lets the system pick a free one.
    if (!server_->listen(QHostAddress::LocalHost, 0)) {
        if (error) *error = server_->errorString();
        return false;
    }
    port_ = server_->serverPort();
    // A timeout that fires after a good redirect finds outcome_ set and is ignored by finish.
    clock_.callAfter(limitSeconds_, this, [this] { finish(Outcome{Outcome::Kind::timedOut, {}}); });
    return true;
}

QUrl LoopbackRedirect::redirectUri() const {
    return QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(port_));
}

void LoopbackRedirect::onConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // A pending socket is the server's child by default; this moves its ownership to the
        // listener.
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
    }
}

void LoopbackRedirect::onData(QTcpSocket* socket) {
    // Peeking leaves the bytes in place, so a head that arrives in pieces is seen from its start
    // each time. The extra byte tells a head over the limit from one exactly at it.
    const QByteArray seen = socket->peek(kMostHeadBytes + 1);
    if (!seen.contains("\r\n\r\n")) {
        if (seen.size() > kMostHeadBytes) socket->abort();
        return;
    }
    socket->readAll();
    // disconnectFromHost sends what is still buffered before it closes; the disconnected signal
    // then deletes the socket.
    const auto reply = [socket](const QByteArray& bytes) {
        socket->write(bytes);
        socket->disconnectFromHost();
    };

    // "GET /?code=…&state=… HTTP/1.1"
    const QList<QByteArray> requestLine = seen.left(seen.indexOf("\r\n")).split(' ');
    // For "GET /?code=a&state=s HTTP/1.1" the target is "/?code=a&state=s", the mark is at 1 and
    // the path is "/". A line without exactly three parts leaves the path empty and gets the 404.
    const QByteArray target = requestLine.size() == 3 ? requestLine[1] : QByteArray();
    const qsizetype mark = target.indexOf('?');
    const QByteArray path = mark < 0 ? target : target.left(mark);
    // Connections accepted before the server closed can still deliver requests, so a set outcome_
    // turns them away too.
    if (outcome_ || requestLine.value(0) != "GET" || path != "/") {
        reply(answer(404, "Not Found", "text/plain; charset=utf-8", {}));
        return;
    }
    const QUrlQuery query(QString::fromLatin1(mark < 0 ? QByteArray() : target.mid(mark + 1)));
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    // An empty state is refused even if state_ itself were empty.
    if (state.isEmpty() || state != state_ || (code.isEmpty() && error.isEmpty())) {
        qCWarning(lcSignIn) << "refused a sign-in redirect that this sign-in did not start";
        reply(answer(400, "Bad Request", "text/plain; charset=utf-8", "Brenvix didn't start this sign-in."));
        return;
    }
    // The page must reach the browser even when the listener is gone by
    // the time the socket has written it: the socket goes on its own.
    socket->setParent(nullptr);
    connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    reply(answer(200, "OK", "text/html; charset=utf-8",
                 page(error.isEmpty() ? closingText_ : signInClosingText(true))));
    // If both fields are present, the error wins over the code.
    finish(error.isEmpty() ? Outcome{Outcome::Kind::code, code} : Outcome{Outcome::Kind::error, error});
}

void LoopbackRedirect::finish(Outcome outcome) {
    if (outcome_) return;
    // The outcome is stored before the signal, so a receiver of finished can read it at once.
    outcome_ = std::move(outcome);
    server_->close();
    emit finished();
}

} // namespace brx
