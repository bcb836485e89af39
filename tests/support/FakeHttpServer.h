#pragma once

// A small HTTP/1.1 server on 127.0.0.1 that stands in for Google, Slack, the
// model APIs and the system's own service in tests. Each route answers from
// a handler; every request is recorded.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <vector>

namespace brx::test {

class FakeHttpServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QString path;  // decoded
        QUrlQuery query; // values fully decoded with `value(key, QUrl::FullyDecoded)`
        QByteArray rawQuery;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(QByteArrayView name) const;
        // The body read as a JSON object (empty when it is none).
        QJsonObject json() const;
    };

    struct Reply {
        enum class Behaviour {
            answer,   // send the reply
            hang,     // no answer unless answerHung gives one (else the client's time-out decides)
            close,    // close the connection without answering (the request was read whole)
            cutShort, // begin the answer (its head and half its body), then close
        };
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        Behaviour behaviour = Behaviour::answer;

        static Reply json(int status, const QByteArray& body);
        // A redirect with status `status` (301, 302, 303, 307, 308) to `location`.
        static Reply redirect(int status, const QByteArray& location);
        static Reply hang();
        static Reply close();
        // `reply` cut off after its head and half its body.
        static Reply cutShort(Reply reply);
    };

    using Handler = std::function<Reply(const Request&)>;

    FakeHttpServer();
    ~FakeHttpServer() override;

    // "http://127.0.0.1:<port>" with no path.
    QUrl baseUrl() const;
    // The address of `path` on this server.
    QUrl url(const QString& path) const;
    // Answers `method` + `path` (exact path); a later route of the same key
    // replaces the earlier one. Anything without a route gets 404.
    void on(const QByteArray& method, const QString& path, Handler handler);
    void on(const QByteArray& method, const QString& path, Reply reply);

    const std::vector<Request>& requests() const { return requests_; }
    int count(const QString& path) const;
    void clearRequests() { requests_.clear(); }
    // The client connections not closed yet.
    int openConnections() const { return openConnections_; }
    // While true, every new connection is closed before anything is read from
    // it: no request arrives.
    void closeConnectionsUnread(bool close) { closeUnread_ = close; }
    // Connections accepted so far.
    int connectionsMade() const { return connectionsMade_; }
    // From now on no connection is taken (the port refuses it); those open
    // go on.
    void stopListening() { server_.close(); }
    // Answers the oldest request that hung (Reply::hang) and is still open
    // with `reply`, late; false when none waits.
    bool answerHung(const Reply& reply);

private:
    void onConnection();
    void onData(QTcpSocket* socket);
    void write(QTcpSocket* socket, const Reply& reply);

    QTcpServer server_;
    QMap<QPair<QByteArray, QString>, Handler> routes_;
    std::vector<Request> requests_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    int openConnections_ = 0;
    int connectionsMade_ = 0;
    bool closeUnread_ = false;
    std::vector<QPointer<QTcpSocket>> hung_;
};

// An address on 127.0.0.1 where nothing listens: a port that was free a
// moment ago, for a request that must find no server.
QUrl unusedLocalUrl(const QString& path = QStringLiteral("/x"));

} // namespace brx::test
