/*
 * Listens on a loopback port and answers HTTP/1.1 requests from a table of handlers keyed by
 * method and path. Bytes from a socket gather in buffers_ until onData finds a whole request
 * there, records it, asks the handler for a Reply and acts on its behaviour: write the answer, cut
 * it short, drop the connection, or park the socket in hung_ for answerHung. Connections and data
 * are taken up on signals, so the event loop must turn for a request to be answered.
 */
#include "FakeHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

namespace brx::test {

QByteArray FakeHttpServer::Request::header(QByteArrayView name) const {
    for (const auto& h : headers)
        if (QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

QJsonObject FakeHttpServer::Request::json() const { return QJsonDocument::fromJson(body).object(); }

FakeHttpServer::Reply FakeHttpServer::Reply::json(int status, const QByteArray& body) {
    Reply r;
    r.status = status;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::redirect(int status, const QByteArray& location) {
    Reply r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Location"), location));
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::hang() {
    Reply r;
    r.behaviour = Behaviour::hang;
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::close() {
    Reply r;
    r.behaviour = Behaviour::close;
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::cutShort(Reply reply) {
    reply.behaviour = Behaviour::cutShort;
    return reply;
}

FakeHttpServer::FakeHttpServer() {
    // Port 0 lets the system pick a free port, which baseUrl reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { onConnection(); });
}

FakeHttpServer::~FakeHttpServer() = default;

QUrl FakeHttpServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
}

QUrl FakeHttpServer::url(const QString& path) const {
    QUrl address = baseUrl();
    address.setPath(path);
    return address;
}

void FakeHttpServer::on(const QByteArray& method, const QString& path, Handler handler) {
    // A second registration for the same method and path takes over from the first. The path is
    // matched whole and percent-decoded, without the query.
    routes_.insert({method, path}, std::move(handler));
}

void FakeHttpServer::on(const QByteArray& method, const QString& path, Reply reply) {
    on(method, path, [reply](const Request&) { return reply; });
}

int FakeHttpServer::count(const QString& path) const {
    int n = 0;
    for (const auto& r : requests_)
        n += r.path == path;
    return n;
}

void FakeHttpServer::onConnection() {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        ++connectionsMade_;
        // Such a connection counts as made but not as open, and no signals are connected to it.
        if (closeUnread_) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++openConnections_;
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --openConnections_;
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeHttpServer::onData(QTcpSocket* socket) {
    // This reference dies when the socket's entry is removed, which is why the close and cutShort
    // paths return at once.
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    // One read may hold several requests or part of one; a part stays in the buffer for the next
    // readyRead.
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        const QByteArray target = first.value(1);
        // A target of /a%20b?x=1 gives the path "/a b" and the raw query x=1.
        const qsizetype q = target.indexOf('?');
        request.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
        request.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
        request.query = QUrlQuery(QString::fromLatin1(request.rawQuery));
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // With the head's end at 50 and a length of 10, 64 bytes are needed, 4 of them the blank
        // line; a shorter buffer is parsed again from its start when more arrives.
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);

        // Recorded before the route is looked up, so requests answered with 404 count too.
        requests_.push_back(request);
        const auto route = routes_.constFind({request.method, request.path});
        const Reply reply = route == routes_.cend() ? Reply::json(404, R"({"error":"not_found"})") : (*route)(request);
        switch (reply.behaviour) {
        case Reply::Behaviour::hang:
            // The loop goes on, so later requests on the same socket are still read and answered.
            hung_.emplace_back(socket);
            continue;
        case Reply::Behaviour::close:
            buffers_.remove(socket);
            socket->abort();
            return;
        case Reply::Behaviour::answer:
        case Reply::Behaviour::cutShort:
            break;
        }
        write(socket, reply);
        // A cut answer closes the connection: nothing more is read from it.
        if (reply.behaviour == Reply::Behaviour::cutShort)
            return;
    }
}

void FakeHttpServer::write(QTcpSocket* socket, const Reply& reply) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    if (reply.behaviour == Reply::Behaviour::cutShort) {
        // The header promises the full size but half is sent, 4 bytes of 9 for instance;
        // disconnectFromHost then closes once the written data is out.
        out += reply.body.left(reply.body.size() / 2);
        socket->write(out);
        socket->flush();
        buffers_.remove(socket);
        socket->disconnectFromHost();
        return;
    }
    out += reply.body;
    socket->write(out);
}

bool FakeHttpServer::answerHung(const Reply& reply) {
    // Oldest first; sockets that have gone or disconnected meanwhile are dropped from the queue on
    // the way.
    while (!hung_.empty()) {
        const QPointer<QTcpSocket> socket = hung_.front();
        hung_.erase(hung_.begin());
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            write(socket, reply);
            return true;
        }
    }
    return false;
}

QUrl unusedLocalUrl(const QString& path) {
    quint16 port = 0;
    {
        // The probe's end frees the port at the close of this block, so the address names a port
        // that was free a moment ago.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
}

} // namespace brx::test
