#include "agents/LocalHTTPServer.h"

#include "foundation/Clock.h"

#include <QLoggingCategory>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcHookServer, "brenvix.hooks")

// What a connection's socket takes from the system at a time, and so the
// most a client can make us hold beyond the caps.
constexpr qint64 kChunkBytes = 64 * 1024;

// The bytes of an answer without a body; every answer closes its connection.
QByteArray answer(int status) {
    // Phrases as hook clients know them; a status without one says "Status".
    const char* reason = status == 400 ? "Bad Request" : "Status";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// Reads one request as its bytes come, looking at each byte once: the end of
// the head is searched for only in what came since the last search, and the
// head is read once, when it is whole.
class RequestReader {
  public:
    enum class Verdict { more, whole, malformed, headTooLarge, bodyTooLarge };

    explicit RequestReader(const LocalHTTPServer::Limits& limits) : limits_(limits) {}

    // How many bytes to read next: no more than the caps can still take.
    qint64 wanted() const {
        return headEnd_ < 0 ? limits_.headBytes + 1 - bytes_.size() : headEnd_ + bodyLength_ - bytes_.size();
    }
    // Takes the next bytes (at most `wanted()`) and tells what the request is
    // now; once it is anything but `more` it stays so.
    Verdict take(const QByteArray& chunk) {
        if (verdict_ != Verdict::more)
            return verdict_;
        bytes_.append(chunk);
        if (headEnd_ < 0) {
            const qsizetype end = bytes_.indexOf("\r\n\r\n", std::max<qsizetype>(0, searched_ - 3));
            if (end < 0) {
                searched_ = bytes_.size();
                if (bytes_.size() > limits_.headBytes)
                    verdict_ = Verdict::headTooLarge;
                return verdict_;
            }
            headEnd_ = end + 4;
            verdict_ = headEnd_ > limits_.headBytes ? Verdict::headTooLarge : readHead();
            if (verdict_ != Verdict::more)
                return verdict_;
        }
        if (bytes_.size() - headEnd_ >= bodyLength_)
            verdict_ = Verdict::whole;
        return verdict_;
    }
    bool finished() const { return verdict_ != Verdict::more; }

  private:
    // The request line needs a method and a target; the body's length is the
    // last Content-Length (0 when it is not a number), never negative.
    Verdict readHead() {
        const QByteArray head = bytes_.first(headEnd_ - 4);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(head);
        if (utf8.hasError() || decoded.isEmpty())
            return Verdict::malformed;
        const QList<QByteArray> lines = head.split('\n');
        if (lines.first().trimmed().simplified().split(' ').size() < 2)
            return Verdict::malformed;
        qint64 length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0 || lines[i].first(colon).trimmed().toLower() != "content-length")
                continue;
            bool number = false;
            length = lines[i].sliced(colon + 1).trimmed().toLongLong(&number);
            if (!number)
                length = 0;
        }
        if (length < 0)
            return Verdict::malformed;
        if (length > limits_.bodyBytes)
            return Verdict::bodyTooLarge;
        bodyLength_ = length;
        return Verdict::more;
    }

    const LocalHTTPServer::Limits limits_;
    QByteArray bytes_;
    qsizetype searched_ = 0;
    qsizetype headEnd_ = -1;
    qint64 bodyLength_ = 0;
    Verdict verdict_ = Verdict::more;
};

} // namespace

LocalHTTPServer::LocalHTTPServer(Clock& clock) : LocalHTTPServer(clock, Limits{}) {}

LocalHTTPServer::LocalHTTPServer(Clock& clock, Limits limits)
    : clock_(clock), limits_(limits), server_(std::make_unique<QTcpServer>()) {
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { onConnections(); });
    // Out of file descriptors, the server stops accepting; it tries again a
    // little later rather than leave the hooks without a server for the run.
    QObject::connect(server_.get(), &QTcpServer::acceptError, server_.get(),
                     [this](QAbstractSocket::SocketError error) {
                         qCWarning(lcHookServer) << "couldn't accept a connection:" << error;
                         clock_.callAfter(1, server_.get(), [server = server_.get()] { server->resumeAccepting(); });
                     });
}

LocalHTTPServer::~LocalHTTPServer() = default;

std::expected<void, QString> LocalHTTPServer::start(quint16 port) {
    if (!server_->listen(QHostAddress::LocalHost, port))
        return std::unexpected(server_->errorString());
    return {};
}

quint16 LocalHTTPServer::port() const { return server_->serverPort(); }

void LocalHTTPServer::onConnections() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        if (open_ >= limits_.connections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void LocalHTTPServer::serve(QTcpSocket* socket) {
    ++open_;
    // The server's own destruction disconnects this before its sockets go.
    QObject::connect(socket, &QObject::destroyed, server_.get(), [this] { --open_; });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->setReadBufferSize(kChunkBytes);

    auto reader = std::make_shared<RequestReader>(limits_);
    clock_.callAfter(limits_.readSeconds, socket, [socket, reader] {
        if (reader->finished())
            return;
        socket->abort();
        socket->deleteLater();
    });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, reader] {
        using Verdict = RequestReader::Verdict;
        if (reader->finished())
            return; // one request per connection: nothing after it is read
        Verdict verdict = Verdict::more;
        while (verdict == Verdict::more && socket->bytesAvailable() > 0)
            verdict = reader->take(socket->read(reader->wanted()));
        if (verdict == Verdict::more)
            return;
        // Until hook requests are handled, a whole one is answered with 503.
        const int status = verdict == Verdict::whole          ? 503
                           : verdict == Verdict::malformed    ? 400
                           : verdict == Verdict::headTooLarge ? 431
                                                              : 413;
        socket->write(answer(status));
        socket->disconnectFromHost();
    });
}

} // namespace brx
