#pragma once

// Reads an MCP server's answer to one JSON-RPC request as its bytes arrive:
// a JSON body (one message or a batch) or a stream of server-sent events
// whose "data:" lines carry the messages. Reading ends at the first message
// that answers our request, so a stream the server keeps open afterwards
// costs nothing. Linear in the bytes read; the body is capped.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace brx {

class MCPAnswerReader {
  public:
    // The most bytes of one answer that are read.
    static constexpr qsizetype kBodyCap = 16 * 1024 * 1024;

    // Reads the answer to request `id`; `eventStream` when the answer's
    // Content-Type names "text/event-stream". With no id (an error answer or
    // a notification's) the bytes are only kept, up to the cap. A stream the
    // server ended before the answer may go on in another: the same reader
    // takes it after finish().
    MCPAnswerReader(std::optional<qint64> id, bool eventStream, qsizetype cap = kBodyCap);

    // Takes the next piece of the body; true once reading can stop (the
    // answer was found, a JSON body is complete, or the cap was passed).
    bool add(QByteArrayView piece);
    // Ends the body (a last event needs no closing empty line).
    void finish();

    // The message answering our id: an object with a "result" or "error".
    const std::optional<QJsonObject>& answer() const { return answer_; }
    // Why no answer could be read, when a JSON body did not parse.
    const QString& parseError() const { return parseError_; }
    bool overCap() const { return overCap_; }
    // What was read of a body kept whole (no id), as text.
    QString text() const { return QString::fromUtf8(kept_); }

    // The server's own requests read so far (objects with a "method" and an
    // id), each given once: the server waits for their answers.
    QList<QJsonObject> takeRequests() { return std::exchange(requests_, {}); }
    // The last event id of the stream, and the wait in seconds the server
    // asked for before a stream is taken up again.
    const std::optional<QByteArray>& lastEventID() const { return lastEventID_; }
    const std::optional<double>& retrySeconds() const { return retrySeconds_; }

    // The payloads of a whole event stream, in order (for tests and the
    // fuzzer: the program reads a stream as it comes).
    static QStringList eventStreamData(QByteArrayView text);

  private:
    void line(QByteArrayView line);
    void endEvent();
    void look(const QByteArray& json);
    bool scanJson(qsizetype from);

    std::optional<qint64> id_;
    bool eventStream_;
    qsizetype cap_;
    qsizetype total_ = 0;
    bool overCap_ = false;
    bool done_ = false;
    std::optional<QJsonObject> answer_;
    QString parseError_;
    // A JSON body, or a body kept whole.
    QByteArray kept_;
    // JSON: where the scan of the top-level value stands.
    int depth_ = 0;
    bool started_ = false;
    bool inString_ = false;
    bool escaped_ = false;
    bool scalar_ = false;
    // Events: the line not ended yet and the data lines of this event.
    QByteArray partial_;
    QByteArray data_;
    bool hasData_ = false;
    std::optional<QByteArray> lastEventID_;
    std::optional<double> retrySeconds_;
    QList<QJsonObject> requests_;
    // Payloads seen (for eventStreamData).
    QStringList* payloads_ = nullptr;
};

} // namespace brx
