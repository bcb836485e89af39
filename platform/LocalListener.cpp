#include "platform/LocalListener.h"

#include "foundation/Clock.h"

#include <QHostAddress>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <optional>
#include <sys/resource.h>

namespace brx {

bool listenOnLoopback(QTcpServer& server, quint16 port) {
    server.setListenBacklogSize(1024);
    return server.listen(QHostAddress::LocalHost, port);
}

bool descriptorsRunLow(qintptr descriptor) {
    rlimit limit{};
    if (descriptor < 0 || ::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    return rlim_t(descriptor) + kSpareDescriptors >= limit.rlim_cur;
}

ConnectionGate::ConnectionGate(Clock& clock, ListenerLimits limits) : clock_(clock), limits_(limits) {}

bool ConnectionGate::admit(QTcpSocket* socket, std::function<bool()> finished) {
    return admit(socket, socket->socketDescriptor(), [socket] { socket->abort(); }, std::move(finished));
}

bool ConnectionGate::admit(QLocalSocket* socket, std::function<bool()> finished) {
    return admit(socket, socket->socketDescriptor(), [socket] { socket->abort(); }, std::move(finished));
}

bool ConnectionGate::admit(QIODevice* socket, qintptr descriptor, const std::function<void()>& abort,
                           std::function<bool()> finished) {
    if (*open_ >= limits_.connections || descriptorsRunLow(descriptor)) {
        abort();
        socket->deleteLater();
        return false;
    }
    ++*open_;
    QObject::connect(socket, &QObject::destroyed, [open = open_] { --*open; });
    clock_.callAfter(limits_.readSeconds, socket, [socket, abort, finished = std::move(finished)] {
        if (finished()) return;
        abort();
        socket->deleteLater();
    });
    return true;
}

LocalRequest::LocalRequest(const ListenerLimits& limits, quint16 port)
    : headBytes_(limits.headBytes), bodyBytes_(limits.bodyBytes), host_(QByteArray::number(port)) {}

qint64 LocalRequest::wanted() const {
    return headEnd_ < 0 ? headBytes_ + 1 - bytes_.size() : headEnd_ + bodyLength_ - bytes_.size();
}

LocalRequest::Verdict LocalRequest::take(const QByteArray& chunk) {
    if (verdict_ != Verdict::more) return verdict_;
    bytes_.append(chunk);
    if (headEnd_ < 0) {
        const qsizetype end = bytes_.indexOf("\r\n\r\n", std::max<qsizetype>(0, searched_ - 3));
        if (end < 0) {
            searched_ = bytes_.size();
            if (bytes_.size() > headBytes_) verdict_ = Verdict::headTooLarge;
            return verdict_;
        }
        headEnd_ = end + 4;
        verdict_ = headEnd_ > headBytes_ ? Verdict::headTooLarge : readHead();
        if (verdict_ != Verdict::more) return verdict_;
    }
    if (bytes_.size() - headEnd_ >= bodyLength_) verdict_ = Verdict::whole;
    return verdict_;
}

LocalRequest::Verdict LocalRequest::takeFrom(QIODevice& socket) {
    Verdict verdict = verdict_;
    while (verdict == Verdict::more && socket.bytesAvailable() > 0) verdict = take(socket.read(wanted()));
    return verdict;
}

// The request line needs a method and a target, the head one Host of ours;
// the body's length is the last Content-Length (0 when it is not a number),
// never negative.
LocalRequest::Verdict LocalRequest::readHead() {
    const QByteArray head = bytes_.first(headEnd_ - 4);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(head);
    if (utf8.hasError() || decoded.isEmpty()) return Verdict::malformed;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.first().simplified().split(' ');
    if (requestLine.size() < 2) return Verdict::malformed;
    qint64 length = 0;
    std::optional<QByteArray> host;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = lines[i].first(colon).trimmed().toLower();
        const QByteArray value = lines[i].sliced(colon + 1).trimmed();
        if (name == "host") {
            if (host) return Verdict::malformed;
            host = value.toLower();
        } else if (name == "content-length") {
            bool number = false;
            length = value.toLongLong(&number);
            if (!number) length = 0;
        }
    }
    if (!host) return Verdict::malformed;
    if (*host != "127.0.0.1:" + host_ && *host != "localhost:" + host_) return Verdict::wrongHost;
    if (length < 0) return Verdict::malformed;
    if (length > bodyBytes_) return Verdict::bodyTooLarge;
    target_ = requestLine[1];
    bodyLength_ = length;
    return Verdict::more;
}

int LocalRequest::refusal(Verdict verdict) {
    switch (verdict) {
    case Verdict::wrongHost: return 403;
    case Verdict::headTooLarge: return 431;
    case Verdict::bodyTooLarge: return 413;
    default: return 400;
    }
}

QByteArray localAnswer(int status, const QByteArray& contentType, const QByteArray& body) {
    // Phrases as HTTP clients know them; a status without one says "Status".
    const char* reason = status == 200   ? "OK"
                         : status == 400 ? "Bad Request"
                         : status == 403 ? "Forbidden"
                         : status == 404 ? "Not Found"
                                         : "Status";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

} // namespace brx
